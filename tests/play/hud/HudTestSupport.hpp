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
#include "toolkit/flump/FlumpTestSupport.hpp"
#include "toolkit/flump/Movie.hpp"

namespace hud_test {

using namespace quorvale;

// Movies of "fueClips" answered at once, later (answer()), or as missing. Withdrawn requests are never
// answered by answer(); stale() hands back a withdrawn callback so a test can play a late answer.
class FakeFlump final : public quorvale::testing::ScriptedFlump {
public:
    FakeFlump() : ScriptedFlump(library(), Mode::Later) {}

private:
    static std::shared_ptr<flump::Library> library() {
        using namespace quorvale::flumptest;
        return makeLibrary({{"ring", 0xFFFFD27A}},
                           {movie("FUE_tap", {layer("ring", {key(0, 17, {{"ref", "ring"}})})})});
    }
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

    HudFixture() {
        CommonConstants::SCREEN_SCALE_FACTOR = 1;
        auto& registry = CommonManager::instance();
        registry.setFlumpAnimation(&flump);
        registry.setAnalyticsManager(&telemetry);
        add("btn_pause_ingame_normal", 40, 40, 0xFFE9C98F);
        add("top-ui-diamond", 24, 22, 0xFF3FD8B0);
        add("top-ui-time", 20, 24, 0xFFD9823B);
        add("top-ui-regular-sword", 60, 40, 0xFFE8F4FF);
        add("top-ui-regular-sword_b", 10, 10, 0xFF000000);
        add("top-ui-sword", 96, 22, 0xFF261A4D);
        add("top-ui-sword-maskable-part", 96, 22, 0xFF7FE8FF);
        for (int d = 0; d <= 9; ++d) {
            add("DomCasualStd_ingameGem_" + std::to_string(d), 15, 21, 0xFF7FF5D0);
            add("DomCasualStd_ingameTime_" + std::to_string(d), 15, 21, 0xFFFFE7A8);
            add("weaponHitsNumberFont/000" + std::to_string(d), 11, 15, 0xFFFF9D4A);
        }
        add("DomCasualStd_ingameGem_slash", 15, 21, 0xFF7FF5D0);
        add("DomCasualStd_ingameTime_two_points", 9, 21, 0xFFFFE7A8);
        add("ui-gesture-finger-hint", 36, 47, 0xFFFFF4E6);
        add("ui-gesture-arrow-hint", 110, 34, 0xFFFFFFFF);
        add("ui-gesture-wall-jump-hint", 100, 90, 0xFF4A3A7A);
    }
    ~HudFixture() {
        auto& registry = CommonManager::instance();
        registry.setFlumpAnimation(nullptr);
        registry.setAnalyticsManager(nullptr);
        CommonConstants::SCREEN_SCALE_FACTOR = savedScreenScale;
    }
    void add(const std::string& name, double w, double h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    }
    // The texture names of a digit field's images, in order.
    std::vector<std::string> namesOf(const std::vector<std::shared_ptr<platform::Image>>& images) const {
        std::vector<std::string> out;
        for (const auto& image : images) {
            for (const auto& [name, texture] : assets.textures) {
                if (texture == image->texture()) out.push_back(name);
            }
        }
        return out;
    }
    // Seconds of the animation clock, in 16 ms frames.
    void seconds(double s) { runtime.advance(static_cast<std::uint64_t>(s * 1000 + 0.5)); }
};

}  // namespace hud_test
