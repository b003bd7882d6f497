// Shared pieces of the engine tests: a small object catalogue, the seams of one level (clock, random,
// recording sound and telemetry) and XML helpers.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/api/IAnalyticsManager.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Random.hpp"
#include "platform/Juggler.hpp"
#include "support/NullServices.hpp"

namespace engine_test {

using namespace quorvale::engine;

// A catalogue with one entry of every kind, in level units.
inline const char* kGameConfig = R"(<gameConfig>
  <levelObjects>
    <platform id="1" texture="platform1" box="0,0,30,90"/>
    <platform id="3" texture="platform3a0" box="0,0,90,30"/>
    <platform id="4" texture="platform4" box="0,0,120,30"/>
    <platform id="o1" texture="oneWay" box="0,0,120,15" type="1"/>
    <platform id="boxed" texture="boxed" box="10,5,20,30"/>
    <monster type="0" texture="monster1" box="4,4,32,36"/>
    <monster type="1" texture="spikes" box="0,0,40,14" killable="false"/>
    <monster type="3" texture="teleporter" box="0,0,32,46" killable="true"/>
    <door texture="door" box="0,0,30,120"/>
    <switcher texture="switcher" box="0,0,30,40"/>
    <shadow texture="shadow" box="10,10,60,80"/>
    <gem texture="gem" box="0,0,24,24"/>
    <scroll texture="scroll" box="0,0,24,24"/>
    <hourglass texture="hourglass" box="0,0,24,28"/>
    <crate texture="crate" box="0,0,40,40"/>
    <monk texture="monk" box="0,0,40,56"/>
    <gate texture="gate" box="10,0,50,90"/>
    <lantern texture="lantern" box="0,0,30,36">
      <params speedMax="0.05" angleMax="45" accel="0.002" length="60"/>
    </lantern>
    <vevad texture="vevadRun" box="6,4,28,44">
      <params speedJump="10" gravity="0.5" velocityYMax="12" speedSide="5" speedSideRageFaster="6"
              velocityYSwipeDown="11" walkSpeed="2" gravityWall="0.25" velocityYMaxWall="3"
              speedDash="9" speedDashRageFaster="10" maxWalkGestureDistance="12"/>
    </vevad>
  </levelObjects>
  <swords>
    <sword key="sword_hit_club" texture="club" hit="1"/>
    <sword key="sword_hit_axe" texture="axe" hit="3"/>
    <sword key="sword_time_laserbeam" texture="laser" time="12"/>
  </swords>
</gameConfig>)";

// Answers the given values in turn, over and over.
class ScriptedRandom final : public IRandom {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double random() override {
        const double value = values_[next_ % values_.size()];
        ++next_;
        return value;
    }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

// Remembers every sound played and stopped.
class RecordingSound final : public quorvale::testing::NullSoundManager {
public:
    std::shared_ptr<quorvale::ISoundClipChannel> playSound(const std::string& name, double = 1, int = -2, double = 0,
                                                           quorvale::SoundCallback = {},
                                                           quorvale::SoundCallback = {}) override {
        played.push_back(name);
        return nullptr;
    }
    void stopSound(const std::string& name) override { stopped.push_back(name); }

    std::vector<std::string> played;
    std::vector<std::string> stopped;
};

class RecordingTelemetry final : public quorvale::IPlatformAnalyticsManager {
public:
    // One custom event as sent; TelemetryCall.hpp has its fields, for the tests that read them.
    struct Call;
    RecordingTelemetry();
    ~RecordingTelemetry() override;
    using quorvale::IPlatformAnalyticsManager::trackCustomEvent;
    void trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool addGamePlayId) override;
    void trackFueEvent(const quorvale::FUEAnalyticsData&, bool) override {}
    bool takesEvents() const override { return taking; }

    std::vector<Call> calls;
    bool taking = true;
};

// The seams of one level, on a clock the test advances.
struct Seams {
    quorvale::platform::Juggler clock;
    SeededRandom random{7};
    RecordingSound sound;
    RecordingTelemetry telemetry;
    EngineContext context;

    Seams() {
        context.clock = &clock;
        context.random = &random;
        context.sound = &sound;
        context.telemetry = &telemetry;
    }
};

inline std::unique_ptr<pugi::xml_document> parseXml(const std::string& text) {
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_string(text.c_str());
    EXPECT_TRUE(result) << result.description() << "\n" << text;
    return document;
}

// A location's physics element around the given entity elements (with the gate and the ninja unless
// the test leaves them out).
inline std::string physics(const std::string& children,
                           const std::string& attributes = R"(width="1000" height="600")") {
    return "<physics " + attributes + ">" + children + "</physics>";
}
inline const char* kGateAndVevad = R"(<gate x="900" y="400"/><vevad x="50" y="400"/>)";

}  // namespace engine_test
