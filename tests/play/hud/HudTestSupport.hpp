// The HUD and the hints on a manual clock: made-up pictures of known sizes and colours, a movie service
// that answers when the test says so, and a telemetry recorder, all in the registry.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "support/ScriptedFlump.hpp"
#include "toolkit/ToolkitTestSupport.hpp"
#include "toolkit/flump/Movie.hpp"

namespace hud_test {

using namespace quorvale;

// Movies of "fueClips" answered at once, later (answer()), or as missing. Withdrawn requests are never
// answered by answer(); stale() hands back a withdrawn callback so a test can play a late answer.
class FakeFlump final : public quorvale::testing::ScriptedFlump {
public:
    FakeFlump() : ScriptedFlump(library(), Mode::Later) {}

private:
    static std::shared_ptr<flump::Library> library();
};

// Every first-use step sent, with its game-play flag.
class FueRecorder : public quorvale::testing::RecordingAnalytics {
public:
    struct Step {
        FUEAnalyticsData data;
        bool withGamePlay;
    };
    std::vector<Step> steps;
    void trackFueEvent(const FUEAnalyticsData& data, bool withGamePlay) override {
        steps.push_back({data, withGamePlay});
    }
};

// The pictures the HUD and the hints ask for, at asset scale 1 on a 400 x 300 stage.
struct HudFixture : quorvale::testing::ToolkitFixture {
    FakeFlump flump;
    FueRecorder telemetry;
    double savedScreenScale = CommonConstants::SCREEN_SCALE_FACTOR;

    HudFixture();
    ~HudFixture();
    void add(const std::string& name, double w, double h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    }
    // The texture names of a digit field's images, in order.
    std::vector<std::string> namesOf(const std::vector<std::shared_ptr<platform::Image>>& images) const;
    // Seconds of the animation clock, in 16 ms frames.
    void seconds(double s) { runtime.advance(static_cast<std::uint64_t>(s * 1000 + 0.5)); }
};

}  // namespace hud_test
