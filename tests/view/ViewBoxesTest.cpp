#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <set>

#include "ViewTestSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/vevad/Vevad.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "view/BaseViewObject.hpp"
#include "view/DynamicViewObject.hpp"
#include "view/GateViewObject.hpp"
#include "view/LevelDisplay.hpp"
#include "view/StaticAnimatedViewObject.hpp"

using namespace view_test;
using namespace quorvale;
using quorvale::platform::testing::near;
using quorvale::platform::testing::pixelAt;

namespace {

constexpr std::uint32_t kClear = 0xFFFF00FF;

struct Shown {
    platform::DisplayObject* object;
    bool visible;
};

// Hides everything under node but the targets and the containers that lead to them; true when a
// target lies under node.
bool soloUnder(platform::DisplayObject& node, const std::set<const platform::DisplayObject*>& targets,
               std::vector<Shown>& changed) {
    if (targets.count(&node) != 0) return true;
    auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&node);
    bool any = false;
    if (container != nullptr) {
        std::vector<platform::DisplayObject*> keep;
        for (int i = 0; i < container->numChildren(); ++i) {
            platform::DisplayObject* child = container->getChildAt(i).get();
            if (soloUnder(*child, targets, changed)) {
                any = true;
            } else {
                changed.push_back({child, child->visible()});
                child->setVisible(false);
            }
        }
    }
    return any;
}

// The drawn picture's bounds in world units: the objects rendered alone over a flat colour, every pixel
// that is plainly not that colour counted (faint glows and soft edges are not).
struct Drawn {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
};

Drawn drawnAlone(view::LevelDisplay& display, const std::set<const platform::DisplayObject*>& targets) {
    std::vector<Shown> changed;
    soloUnder(*display.container(), targets, changed);
    display.renderFrame();
    SDL_Surface* shot = display.window().capture();
    for (auto it = changed.rbegin(); it != changed.rend(); ++it) it->object->setVisible(it->visible);
    Drawn d;
    if (shot == nullptr) return d;
    int x0 = shot->w, y0 = shot->h, x1 = -1, y1 = -1;
    for (int y = 0; y < shot->h; ++y) {
        for (int x = 0; x < shot->w; ++x) {
            if (near(pixelAt(shot, x, y), kClear, 64)) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    SDL_FreeSurface(shot);
    if (x1 < 0) return d;
    const auto& world = *display.container();
    const double s = world.scaleX();
    d = {(x0 - world.x()) / s, (y0 - world.y()) / s, (x1 - world.x()) / s, (y1 - world.y()) / s, false};
    return d;
}

// Every kind of level object, each alone in a small level.
const char* kLevel = R"(<physics width="640" height="360">
  <platform id="4" x="20" y="320"/>
  <door color="red" x="160" y="200"/>
  <switcher color="blue" x="200" y="280"/>
  <crate x="240" y="280"/>
  <gem x="300" y="296"/>
  <scroll x="330" y="296"/>
  <hourglass x="360" y="292"/>
  <shadow x="390" y="230"/>
  <lantern x="100" y="40"/>
  <monk x="470" y="264"/>
  <decoranimation id="decor_bell0000" x="300" y="20"/>
  <decoration id="decor_stone_lantern" position="1" x="580" y="20"/>
  <monster type="0" x="20" y="100"><movement>20,100|20,100</movement></monster>
  <monster type="1" x="80" y="100"><movement>80,100|80,100</movement></monster>
  <monster type="2" x="140" y="100"><movement>140,100|140,100</movement></monster>
  <monster type="3" x="200" y="100"><movement>200,100|200,100</movement></monster>
  <monster type="4" x="260" y="100"><movement>260,100|260,100</movement></monster>
  <monster type="5" x="330" y="100"><movement>330,100|330,100</movement></monster>
  <gate x="540" y="230"/>
  <vevad x="50" y="272"/>
</physics>)";

}  // namespace

// Every object is drawn on its entity's box, at both asset scales, on our baked art: the picture covers
// the box's middle and its bottom edge sits on the box's bottom within the art's own margin (in level
// units). Objects without a box (decorations) have the top-left corner of their picture at their place.
TEST(ViewBoxes, EveryObjectIsDrawnOnItsBox) {
    const std::filesystem::path content = QUORVALE_BAKED_CONTENT;
    const std::string configText = TEAEncryption::inflateXml(
        platform::Files::read(content / "assets/config/gameConfig.xml").value_or(std::string()));
    for (double scale : {2.0, 1.0}) {
        SCOPED_TRACE(scale);
        view::LevelDisplay display;
        std::string error;
        ASSERT_TRUE(display.open(content, scale, static_cast<int>(640 * scale), static_cast<int>(360 * scale), error))
            << error;
        platform::testing::pinGraphicsDriver();
        BuiltModel built(kLevel, scale, configText);
        ASSERT_TRUE(built.ok) << built.issues.summary();
        engine::WorldModel& m = built.model;
        view::WorldView view(m, display.container(), display.context(built.seams.clock));
        view.initialize(0);
        view.runWorld();
        view.render();
        for (int i = 0; i < 1000 && !view.readySent(); ++i) platform::Runtime::get().advance(16);
        ASSERT_TRUE(view.readySent()) << "the crate movies arrive";
        built.seams.clock.advanceTime(1.5);  // clips that play once (the teleporter's arrival) end
        display.container()->stage()->setColor(kClear & 0xFFFFFF);
        auto back = view.layer(view::ViewConstants::LAYER_STATIC_BACK);
        back->unflatten();  // platforms and decorations are pictures of the static batch

        auto viewOf = [&](const engine::IWorldEntity* e) -> const platform::DisplayObject* {
            for (const auto& v : view.dynamicViews())
                if (v->model() == e) return v->view().get();
            for (const auto& v : view.shadowViews())
                if (v->model() == e) return v->view().get();
            if (view.gateView() && view.gateView()->model() == e) return view.gateView()->view().get();
            if (view.vevadView() && view.vevadView()->model() == e) return view.vevadView()->view().get();
            return nullptr;
        };
        auto pictureAt = [&](const engine::IWorldEntity* e) -> const platform::DisplayObject* {
            for (int i = 0; i < back->numChildren(); ++i) {
                auto child = back->getChildAt(i);
                if (child->x() == e->position().x && child->y() == e->position().y) return child.get();
            }
            return nullptr;
        };
        engine::Lantern* lantern = m.lanterns().at(0);
        struct Case {
            std::string name;
            const engine::IWorldEntity* entity;
            const platform::DisplayObject* drawn;
            double margin;  // how far the bottom edge may stray, level units
            std::function<void()> before;
        };
        std::vector<Case> cases = {
            {"platform", m.platforms().at(0), pictureAt(m.platforms().at(0)), 1, {}},
            {"door", m.doors().at(0), viewOf(m.doors().at(0)), 1, {}},
            {"switch", m.switchers().at(0), viewOf(m.switchers().at(0)), 3, {}},
            {"crate", m.crates().at(0), viewOf(m.crates().at(0)), 3, {}},
            // the clip stands 7, 6 inside the gem's box
            {"gem", m.gems().at(0), viewOf(m.gems().at(0)), 6, {}},
            {"scroll", m.scrolls().at(0), viewOf(m.scrolls().at(0)), 3, {}},
            {"hourglass", m.hourglasses().at(0), viewOf(m.hourglasses().at(0)), 3, {}},
            // a soft cloud that spills a little over the floor
            {"shadow", m.shadows().at(0), viewOf(m.shadows().at(0)), 6, {}},
            // its floor shadow
            {"monk", m.monks().at(0), viewOf(m.monks().at(0)), 4, {}},
            {"gate", m.gate(), viewOf(m.gate()), 3, {}},
            // his rim and the toe of his running foot
            {"ninja", m.vevad(), viewOf(m.vevad()), 5, {}},
        };
        for (const engine::Monster* monster : m.monsters())
            cases.push_back({"monster " + monster->type(), monster, viewOf(monster), 3, {}});
        // The lantern's box is where the ninja hangs, once it swings: the lantern with him, either way.
        for (auto facing : {engine::Direction::Left, engine::Direction::Right}) {
            cases.push_back(
                {facing == engine::Direction::Left ? "lantern, ninja facing left" : "lantern, ninja facing right",
                 lantern, viewOf(lantern), 3, [&, facing] {
                     lantern->attachVevad(0, true, facing);
                     lantern->rotate(0.01);
                     view.render();
                 }});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_NE(c.drawn, nullptr);
            if (c.before) c.before();
            const Drawn d = drawnAlone(display, {c.drawn});
            ASSERT_FALSE(d.empty) << "nothing drawn";
            const engine::Rect& box = c.entity->bounds();
            const double middleX = box.x + box.width / 2, middleY = box.y + box.height / 2;
            EXPECT_TRUE(d.left <= middleX && middleX <= d.right && d.top <= middleY && middleY <= d.bottom)
                << "the picture (" << d.left << ", " << d.top << ") - (" << d.right << ", " << d.bottom
                << ") misses the middle of the box (" << middleX << ", " << middleY << ")";
            EXPECT_NEAR(d.bottom, box.bottom(), c.margin * scale) << "its bottom edge on the box's bottom";
            if (c.before) {
                lantern->attachVevad(0, false);
                view.render();
            }
        }
        for (const auto* decoration : {static_cast<const engine::IWorldEntity*>(m.decorAnimations().at(0)),
                                       static_cast<const engine::IWorldEntity*>(m.decorations().at(0))}) {
            SCOPED_TRACE(decoration->textureName());
            const auto* drawn = decoration == m.decorations().at(0) ? pictureAt(decoration) : viewOf(decoration);
            ASSERT_NE(drawn, nullptr);
            const Drawn d = drawnAlone(display, {drawn});
            ASSERT_FALSE(d.empty);
            EXPECT_NEAR(d.left, decoration->position().x, 3 * scale);
            EXPECT_NEAR(d.top, decoration->position().y, 3 * scale);
        }
        view.destroy();
    }
}
