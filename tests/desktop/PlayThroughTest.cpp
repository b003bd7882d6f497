// The whole desktop game, headless: from the logo through the cut-scenes and the level select to a
// played level, with real SDL mouse events on the window; the first level is played with its recorded
// run; its result is kept across a restart of the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "DesktopSetup.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/main/StartUpFolders.hpp"
#include "platform/Files.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "play/MainClip.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "screens/rage/RagePanel.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "play/game/VevadGame.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/cutscenes/CutscenesPanel.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectPanel.hpp"
#include "screens/prompts/RateThisGamePanel.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "screens/pause/HelpPanel.hpp"
#include "screens/pause/OptionsPanel.hpp"
#include "play/hud/ButtonWithCallback.hpp"
#include "play/hud/TopUI.hpp"
#include "support/MouseEvents.hpp"
#include "support/ShippedLevels.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;

class PlayThrough : public ::testing::Test {
protected:
    testing::StartUpFolders folders{"quorvale-playthrough"};
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<platform::Stage> stage;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::NullAudioBackend> audio;
    std::unique_ptr<Main> main;
    std::string shots = std::string(QUORVALE_BUILD_FOLDER) + "/playthrough-";

    void boot(PlayOptions play) {
        runtime = std::make_unique<platform::Runtime>(clock);
        stage = std::make_shared<platform::Stage>(1280, 720);
        std::string error;
        window = platform::Window::create(stage, {}, &error);
        ASSERT_NE(window, nullptr) << error;
        platform::testing::pinGraphicsDriver();
        window->attach(*runtime);
        audio = std::make_unique<platform::NullAudioBackend>(*runtime, 16);
        main = std::make_unique<Main>(desktopSetup(*runtime, stage, audio.get(), std::move(play)));
        frames(400);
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
        runtime->handleSdlEvent(testing::mouseMotion(x, y));
        runtime->handleSdlEvent(testing::mouseButton(true, x, y));
        frames(2);
        runtime->handleSdlEvent(testing::mouseButton(false, x, y));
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

TEST_F(PlayThrough, TheFirstLevelIsPlayedWithTheMouseToItsResultAndTheResultIsKept) {
    const fs::path content = QUORVALE_BAKED_CONTENT;
    auto run = testing::shippedRun(content, testing::shippedLevelUrl(content, "floor1", "001"));
    ASSERT_TRUE(run) << "the first level's run is not shipped";
    boot(PlayOptions{"", *run, 0});
    ASSERT_EQ(topName(), "PanelNames.cutscenes") << "a first run opens with the story";
    passStory();
    ASSERT_EQ(topName(), "PanelNames.level_select");
    ASSERT_NE(screenshot("level-select"), nullptr);
    // The open node is the indigo stone plate, the locked one carries its gold padlock.
    ASSERT_NE(levelNode("001"), nullptr);
    ASSERT_NE(levelNode("002"), nullptr);
    std::uint32_t open = pixelIn(*levelNode("001")->button(), 0.5, 0.2);
    std::uint32_t locked = pixelIn(*levelNode("002")->lockImage(), 0.5, 0.58);
    EXPECT_GT(open & 0xFF, ((open >> 16) & 0xFF) + 30) << std::hex << open;
    EXPECT_GT((locked >> 16) & 0xFF, (locked & 0xFF) + 60) << std::hex << locked;
    // A locked level refuses.
    openLevel("002");
    EXPECT_EQ(topName(), "PanelNames.level_select");
    EXPECT_TRUE(levelSelectRefused());
    openLevel("001");
    ASSERT_EQ(topName(), "PanelNames.rage");
    pressPlay();
    auto root = std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < 200 && !(root->game() && root->game()->state() == VevadGame::State::Playing); ++i) frames(1);
    ASSERT_NE(root->game(), nullptr);
    frames(120);
    ASSERT_NE(screenshot("level"), nullptr);
    // The level under its HUD: the clock's digits at the top left and the pause button at the top right
    // are light over the dark level.
    EXPECT_GT(brightShare(50, 10, 100, 40), 0.1);
    EXPECT_GT(brightShare(1200, 20, 50, 50), 0.3);
    EXPECT_LT(brightShare(300, 100, 600, 300), 0.05) << "the level's backdrop is dark";
    for (int i = 0; i < 1200 && topName() != "PanelNames.level_complete"; ++i) frames(1);
    ASSERT_EQ(topName(), "PanelNames.level_complete");
    frames(60);
    ASSERT_NE(screenshot("complete"), nullptr);
    EXPECT_GT(brightShare(400, 220, 480, 60), 0.05) << "the score line";
    pressNext();
    ASSERT_EQ(topName(), "PanelNames.rage") << "on to the next level";
    auto& inventory = *CommonManager::instance().inventory();
    int score = inventory.getQuantity(CatalogItemKey::getLevelScoreKeyFrom("001"));
    EXPECT_GT(score, 0);

    // The game starts again: the result and the open level are still there.
    shutDown();
    boot({});
    ASSERT_EQ(topName(), "PanelNames.level_select") << "a later run opens on the level select";
    EXPECT_EQ(CommonManager::instance().inventory()->getQuantity(CatalogItemKey::getLevelScoreKeyFrom("001")), score);
    openLevel("002");
    EXPECT_EQ(topName(), "PanelNames.rage") << "the second level is open now";
}

// The pause menu over a running level, with the mouse: resume, help and back, the quit question
// declined and confirmed.
TEST_F(PlayThrough, ThePauseMenuResumesShowsHelpAndLeavesTheLevelOnlyWhenConfirmed) {
    const fs::path content = QUORVALE_BAKED_CONTENT;
    auto run = testing::shippedRun(content, testing::shippedLevelUrl(content, "floor1", "001"));
    ASSERT_TRUE(run);
    boot(PlayOptions{"", *run, 0});
    passStory();
    openLevel("001");
    pressPlay();
    auto root = std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < 200 && !(root->game() && root->game()->state() == VevadGame::State::Playing); ++i) frames(1);
    ASSERT_NE(root->game(), nullptr);
    auto pause = [&] {
        ASSERT_NE(root->game()->hud(), nullptr);
        click(*root->game()->hud()->pauseButton());
        ASSERT_EQ(topName(), "PanelNames.options");
    };
    auto menu = [&] { return dynamic_cast<OptionsPanel*>(topPanel()); };
    pause();
    ASSERT_NE(screenshot("pause"), nullptr);
    // The paper scroll against the right edge of the stage, its resume button green.
    auto scroll = menu()->group()->getBounds(stage.get());
    EXPECT_NEAR(scroll.x + scroll.width, 1280, 1);
    std::uint32_t paper = platform::testing::pixelAt(frame, int(scroll.x + scroll.width * 0.12), int(scroll.height * 0.5));
    EXPECT_GT(paper & 0xFF, 0x90u) << std::hex << paper;
    EXPECT_GT((paper >> 16) & 0xFF, 0xD0u) << std::hex << paper;
    std::uint32_t resume = pixelIn(*menu()->closeButton(), 0.5, 0.1);
    EXPECT_GT((resume >> 8) & 0xFF, ((resume >> 16) & 0xFF) + 60) << std::hex << resume;
    click(*menu()->closeButton());
    EXPECT_NE(topName(), "PanelNames.options");
    EXPECT_EQ(root->game()->state(), VevadGame::State::Playing);

    // Help, a page turned, and back to the menu.
    pause();
    click(*menu()->helpButton());
    frames(60);
    ASSERT_EQ(topName(), "PanelNames.help");
    auto* help = dynamic_cast<HelpPanel*>(topPanel());
    ASSERT_NE(help->page(), nullptr) << "the first page of the shipped library";
    ASSERT_NE(screenshot("help"), nullptr);
    EXPECT_GT(brightShare(int(help->backContainer()->x()) + 40, 200, 400, 300), 0.2) << "the paper panel";
    click(*help->rightArrow());
    EXPECT_EQ(help->index(), 1);
    EXPECT_FALSE(help->isScrollLocked()) << "the second page came from the shipped library";
    click(*help->closeButton());
    ASSERT_EQ(topName(), "PanelNames.options") << "the menu again after help";

    // The quit question declined, then confirmed.
    click(*menu()->levelSelectButton());
    ASSERT_EQ(topName(), "PanelNames.areYouSure");
    auto* question = dynamic_cast<AreYouSureQuitPanel*>(topPanel());
    ASSERT_NE(screenshot("quit"), nullptr);
    auto noBox = question->noButton()->getBounds(stage.get());
    std::uint32_t no = platform::testing::pixelAt(frame, int(noBox.x + noBox.width * 0.2), int(noBox.y + noBox.height * 0.45));
    EXPECT_GT((no >> 16) & 0xFF, ((no >> 8) & 0xFF) + 60) << std::hex << no;
    click(*question->noButton());
    ASSERT_EQ(topName(), "PanelNames.options") << "declined: the menu again";
    click(*menu()->levelSelectButton());
    ASSERT_EQ(topName(), "PanelNames.areYouSure");
    click(*dynamic_cast<AreYouSureQuitPanel*>(topPanel())->yesButton());
    frames(120);
    EXPECT_EQ(topName(), "PanelNames.rage") << "confirmed: the level ends";
}

// A play recorded with the developer option replays in the simulator to the same place, step for step.
// The rating prompt the rage screen asks for opens over the game, and the back key declines it without
// leaving the game or storing a rating.
TEST_F(PlayThrough, TheRatingPromptOpensOverTheGameAndTheBackKeyDeclinesIt) {
    boot({});
    passStory();
    ASSERT_EQ(topName(), "PanelNames.level_select");
    ASSERT_TRUE(RagePanel::hooks().openRatePrompt) << "the desktop wires the rating prompt";
    RagePanel::hooks().openRatePrompt();
    frames(60);
    ASSERT_NE(dynamic_cast<RateThisGamePanel*>(topPanel()), nullptr) << topName();
    runtime->handleSdlEvent(testing::key(true, SDLK_ESCAPE));
    runtime->handleSdlEvent(testing::key(false, SDLK_ESCAPE));
    frames(60);
    EXPECT_EQ(topName(), "PanelNames.level_select");
    EXPECT_TRUE(CommonManager::instance().localStorage()->getValue("ratedVersion").isNull());
}

TEST_F(PlayThrough, APlayRecordedInTheGameReplaysTheSameInTheSimulator) {
    const fs::path record = folders.storage() / "recorded.run";
    boot(PlayOptions{record.string(), std::nullopt, 7});
    passStory();
    openLevel("001");
    pressPlay();
    auto root = std::dynamic_pointer_cast<MainClip>(CommonManager::instance().panelManager()->root());
    for (int i = 0; i < 200 && !(root->game() && root->game()->state() == VevadGame::State::Playing); ++i) frames(1);
    ASSERT_NE(root->game(), nullptr);
    frames(60);
    // A drag to the right and up: the ninja runs, then jumps.
    runtime->handleSdlEvent(testing::mouseButton(true, 300, 500));
    for (int x = 300; x <= 700; x += 20) {
        runtime->handleSdlEvent(testing::mouseMotion(x, 500, 20, 0, SDL_BUTTON_LMASK));
        frames(1);
    }
    runtime->handleSdlEvent(testing::mouseButton(false, 700, 500));
    frames(40);
    runtime->handleSdlEvent(testing::mouseButton(true, 700, 500));
    for (int i = 0; i < 8; ++i) {
        runtime->handleSdlEvent(testing::mouseMotion(700 + 10 * i, 500 - 25 * i, 10, -25, SDL_BUTTON_LMASK));
        frames(1);
    }
    runtime->handleSdlEvent(testing::mouseButton(false, 780, 300));
    frames(90);
    auto* played = dynamic_cast<engine::PlatformerEngine*>(root->game()->engine());
    ASSERT_NE(played, nullptr);
    const engine::Vec2 where = played->model()->vevad()->position();
    const long ticks = root->game()->ticks();
    EXPECT_GT(where.x, 100) << "the ninja moved";
    shutDown();  // the level ends with the game; the run is written

    auto text = platform::Files::read(record);
    ASSERT_TRUE(text) << "no run was recorded";
    std::string error;
    auto run = engine::RunFile::parse(*text, error);
    ASSERT_TRUE(run) << error;
    const std::string url = testing::shippedLevelUrl(QUORVALE_BAKED_CONTENT, "floor1", "001");
    EXPECT_EQ("assets/levels/" + run->level + ".xml", url);
    EXPECT_EQ(run->seed, 7u);
    EXPECT_GE(run->events.size(), 4u);
    auto config = platform::Files::read(fs::path(QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml");
    auto level = platform::Files::read(fs::path(QUORVALE_BAKED_CONTENT) / url);
    ASSERT_TRUE(config && level);
    pugi::xml_document gameConfig;
    ASSERT_TRUE(gameConfig.load_string(TEAEncryption::inflateXml(*config).c_str()));
    engine::Simulation simulation;
    engine::Simulation::Options options;
    options.timeLimit = 60;
    ASSERT_TRUE(simulation.load(gameConfig.document_element(), *level, *run, error, options)) << error;
    while (simulation.tick() < ticks && simulation.step()) {
    }
    ASSERT_EQ(simulation.tick(), ticks);
    const engine::Vec2 replayed = simulation.engine().model()->vevad()->position();
    EXPECT_DOUBLE_EQ(replayed.x, where.x);
    EXPECT_DOUBLE_EQ(replayed.y, where.y);
}

}  // namespace
}  // namespace quorvale
