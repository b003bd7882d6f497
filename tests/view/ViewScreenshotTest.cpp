#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "ViewTestSupport.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Window.hpp"
#include "view/LevelDisplay.hpp"

using namespace view_test;
using namespace quorvale;
using quorvale::platform::testing::near;
using quorvale::platform::testing::pixelAt;

// A made-up level drawn through the real view into an offscreen window: the camera shows the ninja's
// start, the platform and the gem where the level puts them, over the tiled background.
TEST(ViewScreenshot, CameraShowsTheNinjaStartPlatformsAndGems) {
    const auto empty = std::filesystem::temp_directory_path() / "quorvale-view-screenshot";
    std::filesystem::create_directories(empty);
    view::LevelDisplay display;
    std::string error;
    ASSERT_TRUE(display.open(empty, 2, 1280, 720, error)) << error;
    platform::testing::pinGraphicsDriver();
    EXPECT_TRUE(display.loadedFolders().empty());

    BuiltModel level(physics(R"(<platform id="4" x="200" y="450"/><gem x="300" y="380"/>)"), 2);
    ASSERT_TRUE(level.ok) << level.issues.summary();
    KivAssetManager& assets = display.assets();
    auto add = [&](const std::string& name, double w, double h, std::uint32_t argb) {
        assets.addTexture(name, platform::Texture::fromColor(w, h, argb));
    };
    add("background_01", 128, 128, 0xFF203040);
    add("1platform4", 240, 60, 0xFFFF0000);
    add("gem0000", 32, 32, 0xFF00FF00);
    add("vevadRun0000", 40, 40, 0xFF0000FF);

    auto context = display.context(level.seams.clock);
    view::WorldView view(level.model, display.container(), context);
    view.initialize(0);
    view.runWorld();
    view.render();

    // The ninja stands at (100, 800) in world units; the level is 2000 x 1200: the camera holds the left
    // edge and centres him vertically (viewport y 440).
    EXPECT_DOUBLE_EQ(display.container()->x(), 0);
    EXPECT_DOUBLE_EQ(display.container()->y(), -440);
    SDL_Surface* shot = display.window().capture();
    ASSERT_NE(shot, nullptr);
    const std::string file = std::string(QUORVALE_BAKED_CONTENT) + "/../view-screenshot.png";
    IMG_SavePNG(shot, file.c_str());
    // The ninja's run clip sits at (-20, -30) in his view, less the pivot of half its width.
    EXPECT_TRUE(near(pixelAt(shot, 80, 350), 0xFF0000FF));
    EXPECT_TRUE(near(pixelAt(shot, 520, 490), 0xFFFF0000));   // the platform (400..640, 460..520)
    EXPECT_TRUE(near(pixelAt(shot, 630, 348), 0xFF00FF00));   // the gem, its clip 14, 12 inside
    EXPECT_TRUE(near(pixelAt(shot, 900, 100), 0xFF203040));   // the background tiles
    EXPECT_TRUE(near(pixelAt(shot, 380, 490), 0xFF203040));
    SDL_FreeSurface(shot);
    view.destroy();
}
