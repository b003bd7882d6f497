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

    void boot(PlayOptions play);
    void shutDown();
    void TearDown() override;

    void frames(int n);
    // Frames that are run but not drawn, for long waits with nothing to look at; true once `done`.
    bool framesUntil(int limit, const std::function<bool()>& done);
    KivPanel* topPanel();
    std::string topName();
    // A click of the mouse on the middle of an object, as SDL delivers it to the window.
    void click(const platform::DisplayObject& object);
    void click(int x, int y);
    // The steps through each screen, as a player takes them with the mouse.
    // The story on a first run: the intro's idle loop waits for a touch, then the ninja breaks out and
    // the screen closes by itself.
    void passStory();
    bool storyIntroShown();
    // The level select: the node of a level on the floor map, and a click on it.
    const LevelNode* levelNode(const std::string& levelId);
    void openLevel(const std::string& levelId);
    // The daily reward shows over the screen it was due on when a reward was granted: its close button.
    void closeDailyReward();
    // Whether the level select kept the player on it after a click on a locked node.
    bool levelSelectRefused() { return lastNodeLocked && dynamic_cast<LevelSelectPanel*>(topPanel()) != nullptr; }
    bool lastNodeLocked = false;
    // The rage screen's Play, clicked once the opening has brought it in.
    void pressPlay();
    // The level-complete screen's next button, once it has come in.
    void pressNext();
    // Saves the frame for people to look at, and hands it to the test to check.
    SDL_Surface* screenshot(const std::string& name);
    // The share of pixels in a box of the frame that are light (channels above 150 on average).
    double brightShare(int x, int y, int w, int h) const;
    // The frame's pixel at that share of the object's width and height.
    std::uint32_t pixelIn(const platform::DisplayObject& object, double fx, double fy) const;
    SDL_Surface* frame = nullptr;
};

}  // namespace quorvale::testing
