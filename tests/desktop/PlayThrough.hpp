#pragma once
// The desktop game, headless, as a player drives it: the window, the runtime on a manual clock, and the
// steps through each screen with real SDL mouse events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DesktopSetup.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/main/StartUpFolders.hpp"
#include "platform/Files.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "play/MainClip.hpp"
#include "play/game/VevadGame.hpp"
#include "play/hud/ButtonWithCallback.hpp"
#include "play/hud/TopUI.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/cutscenes/CutscenesPanel.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectPanel.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "screens/pause/HelpPanel.hpp"
#include "screens/pause/OptionsPanel.hpp"
#include "screens/prompts/RateThisGamePanel.hpp"
#include "screens/rage/RagePanel.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "support/MouseEvents.hpp"
#include "support/ShippedLevels.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale::testing {

namespace fs = std::filesystem;

class PlayThrough : public ::testing::Test {
protected:
    StartUpFolders folders{"quorvale-playthrough"};
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<platform::Stage> stage;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::NullAudioBackend> audio;
    std::unique_ptr<Main> main;
    std::string shots = std::string(QUORVALE_BUILD_FOLDER) + "/playthrough-";
    // Changes a test makes to the desktop's set-up before each boot.
    std::function<void(MainSetup&)> adjustSetup;
    // The window's size at the next boot (below 480 wide the game takes the 1x assets).
    int windowWidth = 1280;
    int windowHeight = 720;
    // The frames boot() runs once the game is made (0: the test steps the start-up itself).
    int bootFrames = 400;

    void boot(PlayOptions play) {
        runtime = std::make_unique<platform::Runtime>(clock);
        stage = std::make_shared<platform::Stage>(windowWidth, windowHeight);
        std::string error;
        platform::WindowOptions options;
        options.width = windowWidth;
        options.height = windowHeight;
        window = platform::Window::create(stage, options, &error);
        ASSERT_NE(window, nullptr) << error;
        platform::testing::pinGraphicsDriver();
        window->attach(*runtime);
        audio = std::make_unique<platform::NullAudioBackend>(*runtime, 16);
        MainSetup setup = desktopSetup(*runtime, stage, audio.get(), std::move(play));
        if (adjustSetup) adjustSetup(setup);
        main = std::make_unique<Main>(std::move(setup));
        frames(bootFrames);
    }
    void shutDown() {
        main.reset();
        audio.reset();
        window.reset();
        runtime.reset();
    }
    void TearDown() override {
        if (frame) SDL_FreeSurface(frame);
        shutDown();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->advance(17);
    }
    // Frames that are run but not drawn, for long waits with nothing to look at; true once `done`.
    bool framesUntil(int limit, const std::function<bool()>& done) {
        runtime->setRenderHook({});
        bool reached = done();
        for (int i = 0; i < limit && !reached; ++i) {
            runtime->advance(17);
            reached = done();
        }
        window->attach(*runtime);
        return reached;
    }
    KivPanel* topPanel() {
        auto panel = CommonManager::instance().panelManager()->getTopPanel();
        return dynamic_cast<KivPanel*>(panel.get());
    }
    std::string topName() { return topPanel() ? topPanel()->panelName() : "(none)"; }
    // A click of the mouse on the middle of an object, as SDL delivers it to the window.
    void click(const platform::DisplayObject& object) {
        auto bounds = object.getBounds(stage.get());
        click(static_cast<int>(bounds.x + bounds.width / 2), static_cast<int>(bounds.y + bounds.height / 2));
    }
    void click(int x, int y) {
        runtime->handleSdlEvent(mouseMotion(x, y));
        runtime->handleSdlEvent(mouseButton(true, x, y));
        frames(2);
        runtime->handleSdlEvent(mouseButton(false, x, y));
        frames(60);
    }
    // The steps through each screen, as a player takes them with the mouse.
    // The story on a first run: the intro's idle loop waits for a touch, then the ninja breaks out and
    // the screen closes by itself.
    void passStory() {
        for (int i = 0; i < 300 && topName() == "PanelNames.cutscenes" && !storyIntroShown(); ++i) frames(1);
        EXPECT_TRUE(storyIntroShown()) << "the first run shows the intro, on " << topName();
        click(640, 360);
        for (int i = 0; i < 600 && topName() == "PanelNames.cutscenes"; ++i) frames(1);
        frames(60);  // the level select opens
    }
    bool storyIntroShown() {
        auto* story = dynamic_cast<CutscenesPanel*>(topPanel());
        return story != nullptr && story->introMovie() != nullptr;
    }
    // The level select: the node of a level on the floor map, and a click on it.
    const LevelNode* levelNode(const std::string& levelId) {
        auto* select = dynamic_cast<LevelSelectPanel*>(topPanel());
        if (select == nullptr) return nullptr;
        return select->levelNode(levelId).get();
    }
    void openLevel(const std::string& levelId) {
        auto* node = levelNode(levelId);
        ASSERT_NE(node, nullptr) << levelId << " on " << topName();
        lastNodeLocked = !node->opened();
        click(*node);
        closeDailyReward();
    }
    // The daily reward shows over the screen it was due on when a reward was granted: its close button.
    void closeDailyReward() {
        for (int i = 0; i < 120 && topName() != "PanelNames.dailyRewards"; ++i) frames(1);
        if (topName() != "PanelNames.dailyRewards") return;
        for (int i = 0; i < 300 && !(topPanel()->closeButton() && topPanel()->closeButton()->visible()); ++i) frames(1);
        ASSERT_NE(topPanel()->closeButton(), nullptr);
        auto reward = CommonManager::instance().panelManager()->getTopPanel();  // held through the click
        frames(30);
        click(*topPanel()->closeButton());
        frames(60);
        EXPECT_NE(topName(), "PanelNames.dailyRewards");
    }
    // Whether the level select kept the player on it after a click on a locked node.
    bool levelSelectRefused() { return lastNodeLocked && dynamic_cast<LevelSelectPanel*>(topPanel()) != nullptr; }
    bool lastNodeLocked = false;
    // The rage screen's Play, clicked once the opening has brought it in.
    void pressPlay() {
        // Held: the level may be ready, and the screen closed, before the click's frames are over.
        auto rage = std::dynamic_pointer_cast<RagePanel>(CommonManager::instance().panelManager()->getTopPanel());
        ASSERT_NE(rage, nullptr) << topName();
        for (int i = 0; i < 600 && !rage->openingDone(); ++i) frames(1);
        ASSERT_TRUE(rage->openingDone());
        frames(30);  // the button's rise
        ASSERT_NE(rage->playButton(), nullptr);
        click(*rage->playButton());
        EXPECT_TRUE(rage->playPressed());
    }
    // The level-complete screen's next button, once it has come in.
    void pressNext() {
        auto* complete = dynamic_cast<LevelCompletePanel*>(topPanel());
        ASSERT_NE(complete, nullptr) << topName();
        auto next = complete->closeButton();
        ASSERT_NE(next, nullptr);
        for (int i = 0; i < 400 && !next->visible(); ++i) frames(1);
        ASSERT_TRUE(next->visible()) << "the next button comes in";
        frames(20);  // its rise
        click(*next);
    }
    // Saves the frame for people to look at, and hands it to the test to check.
    SDL_Surface* screenshot(const std::string& name) {
        window->renderFrame();
        std::string error;
        EXPECT_TRUE(window->saveScreenshot(shots + name + ".png", &error)) << error;
        if (frame) SDL_FreeSurface(frame);
        frame = window->capture();
        return frame;
    }
    // The share of pixels in a box of the frame that are light (channels above 150 on average).
    double brightShare(int x, int y, int w, int h) const {
        int bright = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                std::uint32_t p = platform::testing::pixelAt(frame, i, j);
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 150) ++bright;
            }
        }
        return static_cast<double>(bright) / (w * h);
    }
    // The frame's pixel at that share of the object's width and height.
    std::uint32_t pixelIn(const platform::DisplayObject& object, double fx, double fy) const {
        auto bounds = object.getBounds(stage.get());
        return platform::testing::pixelAt(frame, static_cast<int>(bounds.x + bounds.width * fx),
                                          static_cast<int>(bounds.y + bounds.height * fy));
    }
    SDL_Surface* frame = nullptr;
};

}  // namespace quorvale::testing
