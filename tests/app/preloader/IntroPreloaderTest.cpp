/*
 * Checks the loading screen in two ways: by the numbers of its layout and progress bar with plain
 * coloured textures, and by the pixels of a captured window with the baked pictures. The scale
 * comes from the tighter screen side, and progress widens a clip rectangle on the bar without
 * moving the bar. The drawing test needs the application folder set while the pictures load and a
 * window made on the same stage.
 */
#include <gtest/gtest.h>

#include "app/preloader/IntroPreloader.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {
namespace {

using platform::Texture;

struct Layout {
    double screenW, screenH;
    double scale, bgX, barX, barY;
};

// Background 800x400 and bar 400x40: s = min(W/800, H/400).
TEST(IntroPreloader, LayoutScalesByTheTighterSideAndCentres) {
    // For 1280x720 the scale is min(1280/800, 720/400) = min(1.6, 1.8) = 1.6. The background fills
    // the width, so its x is 0. The bar is 400 * 1.6 = 640 wide and starts at (1280 - 640) / 2 =
    // 320. Its y is 0.63 of the screen height, 453.6.
    const Layout cases[] = {
        {800, 400, 1.0, 0, 200, 252},     // exact fit
        {1600, 400, 1.0, 400, 600, 252},  // wide screen: height limits, centred
        {400, 800, 0.5, 0, 100, 504},     // tall screen: width limits
        {1280, 720, 1.6, 0, 320, 453.6},  // 16:9
    };
    for (const auto& c : cases) {
        IntroPreloader p(Texture::fromColor(800, 400), Texture::fromColor(400, 40), c.screenW, c.screenH);
        ASSERT_EQ(p.numChildren(), 2);
        auto bg = p.getChildAt(0);
        EXPECT_DOUBLE_EQ(bg->scaleX(), c.scale) << c.screenW << "x" << c.screenH;
        EXPECT_DOUBLE_EQ(bg->x(), c.bgX);
        EXPECT_DOUBLE_EQ(bg->y(), 0.0);
        EXPECT_DOUBLE_EQ(p.bar()->scaleX(), c.scale);
        EXPECT_NEAR(p.bar()->x(), c.barX, 1e-9);
        EXPECT_NEAR(p.bar()->y(), c.barY, 1e-9);
    }
}

TEST(IntroPreloader, ProgressRevealsTheBarFromTheLeftAndClamps) {
    IntroPreloader p(Texture::fromColor(800, 400), Texture::fromColor(400, 40), 800, 400);
    // A quarter of the 400 wide bar is 100; 1.7 counts as 1 and -1 as 0.
    const std::pair<double, double> cases[] = {{0.0, 0.0}, {0.25, 100.0}, {1.0, 400.0}, {1.7, 400.0}, {-1.0, 0.0}};
    for (auto [ratio, width] : cases) {
        p.progress(ratio);
        ASSERT_TRUE(p.bar()->clipRect().has_value());
        EXPECT_DOUBLE_EQ(p.bar()->clipRect()->width, width) << ratio;
        EXPECT_DOUBLE_EQ(p.bar()->clipRect()->height, 40.0);
    }
}

TEST(IntroPreloader, MissingPicturesStillTrackProgressAndDestroyTwiceIsHarmless) {
    IntroPreloader p(nullptr, nullptr, 800, 400);
    p.progress(0.5);
    EXPECT_DOUBLE_EQ(p.currentProgress(), 0.5);
    p.destroy();
    p.destroy();
    EXPECT_EQ(p.numChildren(), 0);
}

}  // namespace
}  // namespace quorvale

#include <SDL.h>

#include "platform/Files.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"

namespace quorvale {
namespace {

SDL_Color pixel(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long. This holds
    // for surfaces with 32 bits per pixel.
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The baked loading screen, drawn offscreen: the night sky at the top, the bar orange where revealed.
TEST(IntroPreloader, BakedPicturesDrawTheLoadingScreen) {
    platform::Files::setApplicationFolder(QUORVALE_BAKED_CONTENT);
    auto stage = std::make_shared<platform::Stage>(1280, 720);
    std::string error;
    auto window = platform::Window::create(stage, {}, &error);
    ASSERT_NE(window, nullptr) << error;
    platform::testing::pinGraphicsDriver();
    auto preloader = IntroPreloader::create(1280, 720);
    // The folder setting is process-wide, so it is reset as soon as the pictures are loaded,
    // before the checks that may leave the test.
    platform::Files::setApplicationFolder({});
    ASSERT_EQ(preloader->numChildren(), 2) << "both built-in pictures load";
    stage->addChild(preloader);
    preloader->progress(0.5);

    SDL_Surface* shot = window->capture();
    ASSERT_NE(shot, nullptr);
    SDL_Color sky = pixel(shot, 20, 20);
    EXPECT_LT(sky.r, 60);
    EXPECT_LT(sky.g, 60);
    EXPECT_GT(sky.b, sky.r);
    // Inside the bar: revealed on the left half, the background on the right.
    const int barY = static_cast<int>(0.63 * 720) + static_cast<int>(preloader->bar()->barHeight() / 2);
    const double barX = preloader->bar()->x();
    const double barW = preloader->bar()->barWidth();
    // With half the bar revealed, a quarter and three quarters of its width lie well away from the
    // edge between the two halves.
    SDL_Color left = pixel(shot, static_cast<int>(barX + barW * 0.25), barY);
    SDL_Color right = pixel(shot, static_cast<int>(barX + barW * 0.75), barY);
    EXPECT_GT(left.r, 200);
    EXPECT_GT(left.r, left.b + 100) << "lantern orange";
    EXPECT_LT(right.r, 150) << "not revealed yet";
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace quorvale
