/*
 * Drives the demo panel through a window: each test pushes it over a plain coloured stage, reads
 * pixels back or touches points, and waits for it to close. The fixture's open() advances the
 * clock 800 ms so that the opening is over before anything is sampled or touched, and the tests
 * wait the same time after a close request before they look at the result. CLOSED events are
 * counted in the fixture, so the counter runs on when one test opens the panel twice.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PanelTestSupport.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Window.hpp"
#include "toolkit/demo/DemoPanel.hpp"

using namespace quorvale;
using namespace quorvale::platform;
using quorvale::testing::PanelFixture;

namespace {

constexpr std::uint32_t kStageColor = 0x204060;

// Owns the captured surface and frees it at the end of the scope. SDL_FreeSurface accepts null, so
// a failed capture can be wrapped first and checked afterwards.
struct Frame {
    SDL_Surface* surface;
    explicit Frame(SDL_Surface* s) : surface(s) {}
    ~Frame() { SDL_FreeSurface(surface); }
    std::uint32_t at(int x, int y) const { return platform::testing::pixelAt(surface, x, y); }
};

struct DemoScreen : PanelFixture, ::testing::Test {
    std::unique_ptr<Window> window;
    int closed = 0;

    DemoScreen() {
        // The running game has no content yet: the demo draws its own look.
        assets.textures.clear();
        stage->setColor(kStageColor);
        WindowOptions options;
        options.width = static_cast<int>(kStageWidth);
        options.height = static_cast<int>(kStageHeight);
        std::string error;
        window = Window::create(stage, options, &error);
        EXPECT_NE(window, nullptr) << error;
        platform::testing::pinGraphicsDriver();
    }
    // Disposals still pending run here, while the window and the counter used by the CLOSED
    // listener exist; members go only after this body.
    ~DemoScreen() override { turn(); }

    std::shared_ptr<DemoPanel> open() {
        auto demo = pushDemoPanel(panels, "Demo");
        demo->addEventListener(KivPanelEvent::CLOSED, this, [this](Event&) { ++closed; });
        runtime.advance(800);
        return demo;
    }
    void escape() {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        runtime.handleSdlEvent(key);
    }
};

bool near(std::uint32_t a, std::uint32_t b) { return platform::testing::near(a, b, 3); }

}  // namespace

TEST_F(DemoScreen, RendersOverTheDimmedStageAndClosesWithEscape) {
    ASSERT_NE(window, nullptr);
    auto demo = open();
    ASSERT_TRUE(demo->state() == KivPanel::State::Open);
    EXPECT_EQ(demo->title()->text(), "Demo");

    // 640 × 400 on 400 × 300: scale 0.625, 400 × 250 at y = 25; the 48-point button becomes 30
    // points, 5 from the bottom-right corner.
    {
        Frame f(window->capture());
        ASSERT_NE(f.surface, nullptr);
        // Black at half alpha over 0x204060 halves each channel: 0x20 to 0x10, 0x40 to 0x20, 0x60
        // to 0x30. The point lies above the panel, whose top is at y = 25.
        EXPECT_TRUE(near(f.at(200, 10), 0xFF102030)) << std::hex << f.at(200, 10) << " (dimmed stage)";
        EXPECT_TRUE(near(f.at(200, 150), 0xFF000000 | DemoPanel::BACKGROUND_COLOR)) << std::hex << f.at(200, 150);
        EXPECT_TRUE(near(f.at(2, 150), 0xFF000000 | DemoPanel::FRAME_COLOR)) << std::hex << f.at(2, 150);
        // The middle of the button: 400 - 5 - 15 = 380 and 300 - 5 - 15 = 280.
        EXPECT_TRUE(near(f.at(380, 280), 0xFF000000 | DemoPanel::BUTTON_COLOR)) << std::hex << f.at(380, 280);
    }
    const auto png = std::filesystem::temp_directory_path() / "quorvale-demo-screen.png";
    std::string error;
    ASSERT_TRUE(window->saveScreenshot(png, &error)) << error;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, static_cast<int>(kStageWidth));
    EXPECT_EQ(loaded->h, static_cast<int>(kStageHeight));
    SDL_FreeSurface(loaded);
    std::filesystem::remove(png);

    escape();
    EXPECT_FALSE(runtime.exitRequested()) << "the demo took the back key";
    runtime.advance(800);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(demo->isDisposed());
    EXPECT_TRUE(panels.popUps().empty());
    Frame f(window->capture());
    EXPECT_TRUE(near(f.at(200, 150), 0xFF000000 | kStageColor))
        << std::hex << f.at(200, 150) << ": overlay and screen gone";

    escape();
    EXPECT_TRUE(runtime.exitRequested()) << "with no screen the back key leaves the game";
}

TEST_F(DemoScreen, ClosesWithItsButtonAndWithATouchOnTheOverlay) {
    ASSERT_NE(window, nullptr);
    auto demo = open();
    tap(380, 280);
    runtime.advance(800);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(demo->isDisposed());

    auto again = open();
    // Above the panel's top edge at y = 25, so the overlay gets this touch and not the panel.
    tap(200, 10);
    runtime.advance(800);
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(again->isDisposed());
    EXPECT_EQ(sounds.played.size(), 2u);
}
