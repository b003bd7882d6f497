// The whole desktop game, headless: from the logo through the cut-scenes and the level select to a
// played level, with real SDL mouse events on the window; the first level is played with its recorded
// run; its result is kept across a restart of the game.
#include "PlayThrough.hpp"

#include "app/storage/TEAEncryption.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale {
namespace {

using testing::PlayThrough;
namespace fs = std::filesystem;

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
    std::uint32_t open = pixelIn(*levelNode("001")->button(), 0.16, 0.4);  // beside the number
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
    closeDailyReward();  // a returning player is offered it on the first level select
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
    std::uint32_t paper =
        platform::testing::pixelAt(frame, int(scroll.x + scroll.width * 0.12), int(scroll.height * 0.5));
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
    std::uint32_t no =
        platform::testing::pixelAt(frame, int(noBox.x + noBox.width * 0.2), int(noBox.y + noBox.height * 0.45));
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
// The rage screen the desktop opens is given the registry's adverts and the rating prompt; the prompt
// opens over the game, and the back key declines it without leaving the game or storing a rating.
TEST_F(PlayThrough, TheRatingPromptOpensOverTheGameAndTheBackKeyDeclinesIt) {
    boot({});
    passStory();
    openLevel("001");
    auto rage = std::dynamic_pointer_cast<RagePanel>(CommonManager::instance().panelManager()->getTopPanel());
    ASSERT_NE(rage, nullptr) << topName();
    for (int i = 0; i < 600 && !rage->openingDone(); ++i) frames(1);
    ASSERT_TRUE(rage->openingDone());
    EXPECT_NE(rage->hooks().adverts, nullptr) << "the rage screen reaches the registry's adverts";
    ASSERT_TRUE(rage->hooks().openRatePrompt) << "the desktop wires the rating prompt";
    rage->hooks().openRatePrompt();
    frames(60);
    ASSERT_NE(dynamic_cast<RateThisGamePanel*>(topPanel()), nullptr) << topName();
    runtime->handleSdlEvent(testing::key(true, SDLK_ESCAPE));
    runtime->handleSdlEvent(testing::key(false, SDLK_ESCAPE));
    frames(60);
    EXPECT_EQ(topName(), "PanelNames.rage");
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
