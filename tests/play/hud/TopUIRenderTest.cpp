#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "app/assets/KivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "play/hints/GestureHintAnimation.hpp"
#include "play/hints/GestureHintUI.hpp"
#include "play/hud/HudAssets.hpp"
#include "play/hud/TopUI.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"

using namespace quorvale;
using quorvale::platform::testing::pixelAt;

namespace {

bool near(std::uint32_t argb, std::uint32_t expected, int tolerance = 12) {
    return platform::testing::near(argb, expected, tolerance);
}

}  // namespace

// The HUD drawn with the baked art over an empty 1280 x 720 stage at asset scale 2: the clock and its
// hourglass at the top left, the weapon under it, the gems at the centre and the pause button at the
// top right, with the tapping-finger hint at the bottom centre.
TEST(TopUIRender, HudOverAnEmptyStage) {
    auto clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime(clock);
    auto stage = std::make_shared<platform::Stage>(1280, 720);
    stage->setColor(0x0b0820);
    std::string error;
    auto window = platform::Window::create(stage, {}, &error);
    ASSERT_NE(window, nullptr) << error;
    platform::testing::pinGraphicsDriver();

    const double savedScale = CommonConstants::ASSETS_SCALE_FACTOR;
    const double savedWidth = CommonConstants::STAGE_WIDTH;
    const double savedHeight = CommonConstants::STAGE_HEIGHT;
    const double savedScreen = CommonConstants::SCREEN_SCALE_FACTOR;
    CommonConstants::ASSETS_SCALE_FACTOR = 2;
    CommonConstants::STAGE_WIDTH = 1280;
    CommonConstants::STAGE_HEIGHT = 720;
    CommonConstants::SCREEN_SCALE_FACTOR = 1;

    // The atlas comes in on its own, as a level after a quit asks for it again.
    KivAssetManager assets(1.0);
    CommonManager::instance().setAssetManager(&assets);
    const std::string content = QUORVALE_BAKED_CONTENT;
    bool loaded = false;
    std::vector<std::string> files;
    for (const auto& file : HudAssets::files(2)) files.push_back(content + "/" + file);
    files.push_back(content + "/assets/2x/common/fueClips.zip");
    assets.enqueue(files);
    assets.loadQueue([&](double ratio) { loaded = loaded || ratio >= 1; });
    for (int i = 0; i < 1000 && !loaded; ++i) runtime.advance(1);
    ASSERT_TRUE(assets.hasAtlas(HudAssets::ATLAS));
    bool again = false;
    HudAssets::load(assets, 2, [&] { again = true; });
    EXPECT_TRUE(again);

    KivFlumpAnimationMaster flump(&assets);
    CommonManager::instance().setFlumpAnimation(&flump);

    auto hud = std::make_shared<TopUI>();
    stage->addChild(hud);
    hud->initialize();
    hud->updateGems(5);
    hud->updateGems(3);
    hud->updateTime(75);
    hud->updateRegularSword(7, "sword_hit_axe");
    engine::FueStepData step;
    step.stepId = "fueStepTap";
    hud->showFUEStep(step);
    runtime.advance(400);
    auto* hint = hud->hint()->current().get();
    ASSERT_NE(hint, nullptr);
    ASSERT_GT(hint->numChildren(), 0) << "the tap movie has arrived";

    SDL_Surface* shot = window->capture();
    ASSERT_NE(shot, nullptr);
    const std::string file = content + "/../hud-screenshot.png";
    IMG_SavePNG(shot, file.c_str());

    // The pause button: its left bar and its face between the bars (x 1190..1270, y 10..90).
    EXPECT_TRUE(near(pixelAt(shot, 1221, 50), 0xFF2A1D5C));
    EXPECT_TRUE(near(pixelAt(shot, 1230, 72), 0xFFE9C98F));
    // The hourglass's top bar (x 10..50 from the clock's origin at 10, 10).
    EXPECT_TRUE(near(pixelAt(shot, 30, 15), 0xFFD9823B));
    // The gem icon, its anchor at 30% of its width on the centre line: drawn from x 625.6 over 48.
    EXPECT_TRUE(near(pixelAt(shot, 650, 32), 0xFF3FD8B0));
    EXPECT_TRUE(near(pixelAt(shot, 620, 32), 0xFF0B0820, 3));
    // The tap hint stands on the stage at the bottom centre.
    const auto tap = hint->getBounds(stage.get());
    EXPECT_GE(tap.y, 500);
    EXPECT_LE(tap.y + tap.height, 720.5);
    EXPECT_NEAR(tap.x + tap.width / 2, 640, 40);
    // Nothing over the middle of the stage.
    EXPECT_TRUE(near(pixelAt(shot, 640, 360), 0xFF0B0820, 3));
    SDL_FreeSurface(shot);

    hud->destroy();
    hud->removeFromParent(true);
    flump.destroy();
    CommonManager::instance().setFlumpAnimation(nullptr);
    CommonManager::instance().setAssetManager(nullptr);
    CommonConstants::ASSETS_SCALE_FACTOR = savedScale;
    CommonConstants::STAGE_WIDTH = savedWidth;
    CommonConstants::STAGE_HEIGHT = savedHeight;
    CommonConstants::SCREEN_SCALE_FACTOR = savedScreen;
}
