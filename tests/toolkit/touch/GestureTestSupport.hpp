#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/api/IDeviceUtils.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchPhase.hpp"
#include "support/NullServices.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/LiftGestureEventData.hpp"
#include "toolkit/touch/PressGestureEventData.hpp"
#include "toolkit/touch/ScreenDensity.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"
#include "toolkit/touch/SwipeSchemesStorage.hpp"
#include "toolkit/touch/TapGestureEventData.hpp"

namespace quorvale::testing {

// Frame timing with a fixed coefficient.
class FixedDeviceUtils final : public IDeviceUtils {
public:
    double coef = 1.0;
    double fpsCoef() override { return coef; }
    int targetTimeSpan() const override { return 16; }
};

// An asset manager that holds configuration documents and nothing else.
class ConfigOnlyAssets final : public NullAssetManager {
public:
    std::map<std::string, pugi::xml_document> docs;

    const pugi::xml_document* getConfigXML(const std::string& name) const override {
        auto it = docs.find(name);
        return it == docs.end() ? nullptr : &it->second;
    }
};

// One event a controller sent, with its payload flattened.
struct Seen {
    std::string type;
    std::string phase;  // tap phase or swipe touchPhase
    platform::Point position;
    Vector3D velocity;
    std::string direction;
};

// Records every gesture event of a controller, in order.
struct EventLog {
    std::vector<Seen> seen;

    void listen(GestureController& controller) {
        for (const std::string* type :
             {&GestureControllerEvent::TAP, &GestureControllerEvent::SCROLL_OUT, &GestureControllerEvent::SCROLL_IN,
              &GestureControllerEvent::SWIPE, &GestureControllerEvent::PRESS, &GestureControllerEvent::LIFT,
              &GestureControllerEvent::SWIPE_LEFT, &GestureControllerEvent::SWIPE_RIGHT,
              &GestureControllerEvent::SWIPE_TOP, &GestureControllerEvent::SWIPE_BOTTOM,
              &GestureControllerEvent::SWIPE_BOTTOM_LEFT, &GestureControllerEvent::SWIPE_BOTTOM_RIGHT,
              &GestureControllerEvent::SWIPE_TOP_RIGHT, &GestureControllerEvent::SWIPE_TOP_LEFT}) {
            controller.addEventListener(*type, this, [this](platform::Event& e) { record(e); });
        }
    }

    void record(platform::Event& e) {
        Seen s;
        s.type = e.type();
        if (const auto* tap = e.dataAs<TapGestureEventData>()) {
            s.phase = tap->phase;
            s.position = tap->position;
        } else if (const auto* press = e.dataAs<PressGestureEventData>()) {
            s.position = press->position;
        } else if (const auto* lift = e.dataAs<LiftGestureEventData>()) {
            s.position = lift->position;
        } else if (const auto* swipe = e.dataAs<SwipeGestureEventData>()) {
            s.phase = swipe->touchPhase;
            s.velocity = swipe->velocity;
            s.direction = swipe->direction;
        } else {
            ADD_FAILURE() << "event " << e.type() << " without a gesture payload";
        }
        seen.push_back(s);
    }

    std::vector<Seen> ofType(const std::string& type) const {
        std::vector<Seen> out;
        for (const auto& s : seen) {
            if (s.type == type) out.push_back(s);
        }
        return out;
    }
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.type);
        return out;
    }
    void clear() { seen.clear(); }
};

// A runtime on the manual clock, a stage fed by it, a target area on the stage, and the device facts
// the gestures read (density 160 unless a test says otherwise, frame factor 1). Everything global is
// put back at the end.
struct GestureFixture : ::testing::Test {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(400, 300);
    std::shared_ptr<platform::Sprite> area = stage->addChild(std::make_shared<platform::Sprite>());
    FixedDeviceUtils device;
    std::vector<std::unique_ptr<pugi::xml_document>> docs;

    GestureFixture() {
        SwipeSchemesStorage::resetCatalogue();
        area->addChild(std::make_shared<platform::Quad>(100, 100));
        area->setPosition(50, 50);
        stage->connectInput(runtime);
        ScreenDensity::setDpi(160);
        CommonManager::instance().setDeviceUtils(&device);
    }
    ~GestureFixture() override {
        CommonManager::instance().setDeviceUtils(nullptr);
        ScreenDensity::setDpi(0);
        SwipeSchemesStorage::resetCatalogue();
    }

    // Parses XML text kept for the whole test; answers its root element.
    pugi::xml_node xml(const std::string& text) {
        docs.push_back(std::make_unique<pugi::xml_document>());
        auto result = docs.back()->load_string(text.c_str());
        EXPECT_TRUE(result) << result.description();
        return docs.back()->document_element();
    }

    // A gestures element with the given swipe elements and reference density.
    pugi::xml_node gestures(const std::string& swipes, const std::string& dpi = "160") {
        return xml("<gestures><swipes dpi=\"" + dpi + "\">" + swipes + "</swipes></gestures>");
    }

    // A touch of the mouse at a point of the area's space.
    void touch(const std::string& phase, double x, double y) {
        platform::Point at = area->localToGlobal(platform::Point(x, y));
        stage->touchProcessor().processTouch(0, phase, at.x, at.y);
    }
    void down(double x, double y) { touch(platform::TouchPhase::BEGAN, x, y); }
    void move(double x, double y) { touch(platform::TouchPhase::MOVED, x, y); }
    void up(double x, double y) { touch(platform::TouchPhase::ENDED, x, y); }
    // One display frame.
    void frame() { runtime.runFrame(); }
};

// A swipe element from (from, to, key, distance) entries.
struct Sector {
    int from;
    int to;
    std::string key;
    double distance;
};
inline std::string swipeXml(const std::string& id, const std::vector<Sector>& sectors) {
    std::string json = "{\"json\":[";
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        const auto& s = sectors[i];
        if (i > 0) json += ",";
        json += "{\"from\":" + std::to_string(s.from) + ",\"to\":" + std::to_string(s.to) + ",\"key\":\"" + s.key +
                "\",\"distance\":" + std::to_string(s.distance) + ",\"velocity\":0}";
    }
    json += "]}";
    return "<swipe id=\"" + id + "\" scheme='" + json + "'/>";
}

}  // namespace quorvale::testing
