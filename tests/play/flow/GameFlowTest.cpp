// The game flow on the whole game (our baked content, the manual clock, a storage folder of its own),
// with screens that close with the data a test gives them and levels run by a scripted engine: which
// screen follows which, the pause counter, the in-level store and leaving levels.
#include <gtest/gtest.h>

#include "app/api/ISocialManager.hpp"
#include "play/flow/GameFlowFixture.hpp"
#include "support/ShippedLevels.hpp"

namespace quorvale {
namespace {

using engine::EngineEvents;
using engine::VevadGameEvent;
using testing::GameFlow;
using testing::Scripted;

TEST_F(GameFlow, AFirstRunGoesFromTheCutScenesToAPlayedLevelAndOnToTheNext) {
    ASSERT_EQ(topKind(), "cutscenes");
    playLevel("001");
    EXPECT_EQ(root->globalLevelIndex(), 0);
    EXPECT_EQ(root->floorId(), "floor1");
    ASSERT_FALSE(screens->rage.empty());
    EXPECT_EQ(screens->rage.back().numObtainedRages, 0);
    EXPECT_TRUE(screens->rage.back().levelSucceed);
    EXPECT_TRUE(screens->rage.back().showPlayButton);

    completeLevel();
    ASSERT_EQ(topKind(), "complete");
    EXPECT_EQ(root->pauseCounter(), 1);
    EXPECT_TRUE(root->game()->paused());
    closeTop(ResultPanelCloseData{"PanelNames.level_complete", false, false, "001"});
    // The next level of the floor, with Play.
    EXPECT_EQ(root->game(), nullptr);
    EXPECT_EQ(root->pauseCounter(), 0);
    ASSERT_EQ(topKind(), "rage");
    EXPECT_EQ(root->globalLevelIndex(), 1);
    EXPECT_TRUE(screens->rage.back().showPlayButton);
    EXPECT_TRUE(inventory().isItemExist(CatalogItemKey::getLevelStarKeyFrom("001"))) << "progress is recorded";
    pressPlay();
    EXPECT_EQ(engines.made, 2);
    EXPECT_EQ(engines.destroyed, 1);
    // The first-use steps: the user record read, loaded, the first level's start and completion, the
    // second level's start.
    EXPECT_EQ(analytics->fueSteps, (std::vector<int>{1, 2, 5, 7, 8}));
}

TEST_F(GameFlow, AFailWithoutReviveReplaysTheLevelAndAReviveGoesOnPlaying) {
    playLevel();
    dieOnce();
    ASSERT_EQ(topKind(), "fail");
    const auto* input = std::any_cast<LevelFailPanelData>(&top()->input);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->failType, LevelFailType::KILLED_BY_FALLING);
    // Revive: the same controller goes on.
    auto* game = root->game().get();
    closeTop(ResultPanelCloseData{"PanelNames.level_fail", true, true, ""});
    EXPECT_EQ(root->game().get(), game);
    EXPECT_EQ(game->state(), VevadGame::State::Playing);
    EXPECT_EQ(engines.last->revives, 1);
    EXPECT_EQ(root->pauseCounter(), 0);
    // Fail again and give up: the rage screen for the same level, after a failure.
    dieOnce();
    closeTop(ResultPanelCloseData{"PanelNames.level_fail", false, true, ""});
    ASSERT_EQ(topKind(), "rage");
    EXPECT_EQ(root->globalLevelIndex(), 0);
    EXPECT_FALSE(screens->rage.back().levelSucceed);
    EXPECT_EQ(screens->rage.back().numObtainedRages, 0);
    pressPlay();
    // The rage screen after that one counts as after a success again.
    dieOnce();
    closeTop(ResultPanelCloseData{"PanelNames.level_fail", false, true, ""});
    EXPECT_FALSE(screens->rage.back().levelSucceed);
}

TEST_F(GameFlow, ThePauseMenuWithHelpAndTheQuitConfirmationKeepsTheCounterInStep) {
    playLevel();
    runtime->pressBackKey();
    settle();
    ASSERT_EQ(topKind(), "pause");
    EXPECT_EQ(root->pauseCounter(), 1);
    EXPECT_TRUE(root->game()->paused());
    // A second request while the menu is open changes nothing, not even what the menu's close does.
    runtime->pressBackKey();
    root->game()->deactivate();
    settle();
    EXPECT_EQ(root->pauseCounter(), 1);

    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_HELP);
    ASSERT_EQ(topKind(), "help");
    EXPECT_EQ(root->pauseCounter(), 1);
    closeTop();
    ASSERT_EQ(topKind(), "pause") << "help returns to the pause menu";
    EXPECT_EQ(root->pauseCounter(), 1);
    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE);
    EXPECT_EQ(root->pauseCounter(), 0);
    EXPECT_FALSE(root->game()->paused());
    EXPECT_EQ(root->game()->state(), VevadGame::State::Playing);

    runtime->pressBackKey();
    settle();
    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT);
    ASSERT_EQ(topKind(), "quit");
    // Cancelled: back to the menu.
    press("quit", KivPanelEvent::CONTINUE_GAME);
    ASSERT_EQ(topKind(), "pause");
    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT);
    // Confirmed: the level ends and the rage screen of the same level opens, after a failure.
    press("quit", KivPanelEvent::QUIT_GAME);
    EXPECT_EQ(root->game(), nullptr);
    ASSERT_EQ(topKind(), "rage");
    EXPECT_FALSE(screens->rage.back().levelSucceed);
    EXPECT_EQ(root->pauseCounter(), 0);
    pressPlay();
}

TEST_F(GameFlow, ASuspensionDuringPlayOpensThePauseMenuAndRepeatedReportsCountOnce) {
    playLevel();
    root->deactivateForSuspend();
    root->deactivateForSuspend();
    settle();
    ASSERT_EQ(topKind(), "pause");
    EXPECT_EQ(root->pauseCounter(), 2);
    root->activateFromSuspend();
    root->activateFromSuspend();
    EXPECT_EQ(root->pauseCounter(), 1);
    EXPECT_EQ(topKind(), "pause");
}

TEST_F(GameFlow, AViewReadyDuringASuspensionStartsTheLevelOnActivation) {
    pressPlayBeforeTheViewIsReady();
    ASSERT_NE(root->game(), nullptr);
    root->deactivateForSuspend();
    engines.send(EngineEvents::READY);
    settle();
    EXPECT_EQ(topKind(), "rage") << "nothing happens in the background";
    root->activateFromSuspend();
    settle();
    EXPECT_EQ(root->game()->state(), VevadGame::State::Playing);
    EXPECT_EQ(root->pauseCounter(), 0);
}

TEST_F(GameFlow, TheFlowsStepFollowsTheScreenOnTop) {
    EXPECT_EQ(root->flowStep(), FlowStep::CutScenes);
    closeTop(CutscenesCloseData{false});
    EXPECT_EQ(root->flowStep(), FlowStep::LevelSelect);
    closeTop(LevelSelectCloseData{false, "floor1", 0, "001"});
    EXPECT_EQ(root->flowStep(), FlowStep::RageScreen);
    pressPlay();
    EXPECT_EQ(root->flowStep(), FlowStep::Playing);
    engines.send(EngineEvents::SHOW_MONK_STORE);
    settle();
    EXPECT_EQ(root->flowStep(), FlowStep::InLevelStore);
    closeTop();
    EXPECT_EQ(root->flowStep(), FlowStep::Playing);
    dieOnce();
    EXPECT_EQ(root->flowStep(), FlowStep::LevelFailed);
    closeTop(ResultPanelCloseData{"PanelNames.level_fail", false, true, ""});
    EXPECT_EQ(root->flowStep(), FlowStep::RageScreen);
    EXPECT_EQ(root->pauseCounter(), 0);
}

TEST_F(GameFlow, AViewReadyInTheBackgroundIsHeldUntilTheActivation) {
    pressPlayBeforeTheViewIsReady();
    EXPECT_EQ(root->flowStep(), FlowStep::WaitingForView);
    root->deactivateForSuspend();
    root->deactivateForSuspend();
    EXPECT_EQ(root->pauseCounter(), 1) << "a suspension reported twice holds one pause";
    engines.send(EngineEvents::READY);
    settle();
    EXPECT_EQ(root->flowStep(), FlowStep::ViewHeld);
    root->activateFromSuspend();
    root->activateFromSuspend();
    settle();
    EXPECT_EQ(root->flowStep(), FlowStep::Playing);
    EXPECT_EQ(root->pauseCounter(), 0) << "an activation reported twice gives back one pause";
}

TEST_F(GameFlow, TheInLevelStoreChargesTheStorePriceAndGivesTheWeapon) {
    playLevel();
    auto& store = *CommonManager::instance().store();
    inventory().addQuantity(CatalogItemKey::CURRENCY_SOFT, 1000);
    int before = inventory().getQuantity(CatalogItemKey::CURRENCY_SOFT);
    engines.send(EngineEvents::SHOW_MONK_STORE);
    settle();
    ASSERT_EQ(topKind(), "store");
    EXPECT_EQ(root->pauseCounter(), 1);
    const auto* keys = std::any_cast<std::vector<std::string>>(&top()->input);
    ASSERT_NE(keys, nullptr);
    ASSERT_FALSE(keys->empty());
    std::string key = keys->front();
    std::int32_t price = store.getCost(key, CatalogItemKey::CURRENCY_SOFT);
    ASSERT_GT(price, 1);
    // The tile asks less than the store's price: the store's price is charged.
    top()->send(StoreItemRendererEvent::PRESS_PURCHASE, StoreItemPressData{key, price - 1, nullptr});
    settle();
    EXPECT_EQ(inventory().getQuantity(CatalogItemKey::CURRENCY_SOFT), before - price);
    EXPECT_NE(topKind(), "store") << "removed at once after the purchase";
    EXPECT_EQ(root->pauseCounter(), 0);
    EXPECT_EQ(engines.last->swords, std::vector<std::string>{key});
    EXPECT_EQ(engines.last->monksRemoved, 1);

    // Out of coins: the store stays open for another try, and a close resumes the level.
    inventory().removeQuantity(CatalogItemKey::CURRENCY_SOFT, inventory().getQuantity(CatalogItemKey::CURRENCY_SOFT));
    engines.send(EngineEvents::SHOW_MONK_STORE);
    settle();
    auto storePanel = CommonManager::instance().panelManager()->getPopUpWhere([](const platform::DisplayObject& p) {
        const auto* scripted = dynamic_cast<const Scripted*>(&p);
        return scripted && scripted->kind == "store";
    });
    ASSERT_NE(storePanel, nullptr);
    dynamic_cast<Scripted&>(*storePanel)
        .send(StoreItemRendererEvent::PRESS_PURCHASE, StoreItemPressData{key, price, nullptr});
    settle();
    EXPECT_EQ(engines.last->swords.size(), 1u);
    EXPECT_TRUE(CommonManager::instance().panelManager()->isPopUp(storePanel.get()));
    // Whatever the coin store did meanwhile, closing the weapon store resumes the level.
    while (CommonManager::instance().panelManager()->getTopPanel() != storePanel) {
        CommonManager::instance().panelManager()->removePopUp(CommonManager::instance().panelManager()->getTopPanel(),
                                                              true);
    }
    dynamic_cast<Scripted&>(*storePanel).closeWith();
    settle();
    EXPECT_EQ(root->pauseCounter(), 0);
    EXPECT_FALSE(root->game()->paused());
}

TEST_F(GameFlow, TheLastLevelEndsWithTheEndingCutScenesAndTheCredits) {
    auto* floors = CommonManager::instance().floorsManager();
    const std::string last = floors->lastLevel().value_or("");
    ASSERT_FALSE(last.empty());
    playLevel(last);
    EXPECT_EQ(root->globalLevelIndex(), floors->getGlobalLevelIndex(last));
    completeLevel();
    closeTop(ResultPanelCloseData{"PanelNames.level_complete", false, false, last});
    ASSERT_EQ(topKind(), "ending");
    closeTop(CutscenesCloseData{true});
    ASSERT_EQ(topKind(), "credits");
    closeTop();
    EXPECT_EQ(topKind(), "levelSelect");
}

TEST_F(GameFlow, ALevelThatCannotStartReturnsToTheLevelSelectWithAMessage) {
    if (topKind() == "cutscenes") closeTop(CutscenesCloseData{false});
    // A level the floors do not know stays on the level select.
    closeTop(LevelSelectCloseData{false, "floor1", 0, "nope"});
    ASSERT_EQ(topKind(), "levelSelect");
    root->setLevelEngineMaker([](auto&&...) { return LevelEngine{}; });  // no engine can be made
    closeTop(LevelSelectCloseData{false, "floor1", 0, "001"});
    top()->send(KivPanelEvent::PLAY_GAME);
    settle();
    EXPECT_EQ(root->game(), nullptr);
    ASSERT_EQ(screens->messages.size(), 1u);
    EXPECT_EQ(topKind(), "message");
    closeTop();
    EXPECT_EQ(topKind(), "levelSelect");
    EXPECT_EQ(root->pauseCounter(), 0);
}

TEST_F(GameFlow, EachLevelStartTakesBackOneRevive) {
    inventory().addQuantity(CatalogItemKey::SAVE_VEVAD, 2);
    int before = inventory().getQuantity(CatalogItemKey::SAVE_VEVAD);
    playLevel();
    EXPECT_EQ(inventory().getQuantity(CatalogItemKey::SAVE_VEVAD), before - 1);
}

// The first level played for real: its file, its textures, the engine and the level view, driven by
// the level's recorded run through the controller, to the level-complete screen and the saved stars.
// The level of levelId() played for real with its shipped run (opened directly: the flow does not
// check the level's lock).
class GameFlowWithRealLevels : public GameFlow, public ::testing::WithParamInterface<const char*> {
protected:
    void configure(MainClip& clip) override {
        const std::filesystem::path content = QUORVALE_BAKED_CONTENT;
        auto run = testing::shippedRun(content, testing::shippedLevelUrl(content, "floor1", GetParam()));
        ASSERT_TRUE(run) << "the level's run is not shipped";
        clip.setPlayOptions(PlayOptions{"", *run, 0});
    }
};

TEST_P(GameFlowWithRealLevels, IsPlayedToTheLevelCompleteScreen) {
    playLevel(GetParam());
    auto* game = root->game().get();
    EXPECT_GT(game->userData().gemsToCollect, 0);
    const std::uint64_t started = runtime->nowMs();
    for (int i = 0; i < 3000 && topKind() != "complete"; ++i) runtime->advance(16);
    ASSERT_EQ(topKind(), "complete") << "the run did not reach the gate; the level is at " << int(game->state());
    EXPECT_EQ(game->userData().gemsToCollect, 0);
    ASSERT_EQ(screens->completeScores.size(), 1u);
    EXPECT_GT(screens->completeScores.back(), 0);
    EXPECT_TRUE(inventory().isItemExist(CatalogItemKey::getLevelScoreKeyFrom(GetParam())));
    // The run plays at once: nothing waited for the view's watchdogs (the crate movies load in time).
    EXPECT_LT(runtime->nowMs() - started, 9000u);
}

// The first level, the shadow level and the crate level.
INSTANTIATE_TEST_SUITE_P(FirstLevels, GameFlowWithRealLevels, ::testing::Values("001", "002", "003"));

// A social manager that records what the game flow asks of it.
class RecordingSocial final : public ISocialManager {
public:
    int inits = 0;
    std::string rewardsElement;
    std::string rewardValue;
    bool logged = true, permission = true, disabled = false;
    std::vector<std::shared_ptr<const FacebookGraphObject>> stories;
    void init() override { ++inits; }
    void deserializeRewards(const pugi::xml_node& xml) override {
        rewardsElement = xml.name();
        rewardValue = xml.child("facebookLogin").child("item").attribute("value").value();
    }
    bool loggedIn() const override { return logged; }
    bool hasOGPermission() const override { return permission; }
    bool facebookDisabled() const override { return disabled; }
    void postGraghFacebook(std::shared_ptr<const FacebookGraphObject> story, bool) override {
        stories.push_back(story);
    }
};

class GameFlowWithSocial : public GameFlow {
protected:
    RecordingSocial* social = nullptr;
    void configure(MainClip& clip) override {
        GameFlow::configure(clip);
        clip.setSocialManagerMaker([this] {
            auto made = std::make_unique<RecordingSocial>();
            social = made.get();
            return made;
        });
    }
    // Buys the first weapon of the monk's store in the running level.
    void buyWeapon() {
        engines.send(EngineEvents::SHOW_MONK_STORE);
        settle();
        ASSERT_EQ(topKind(), "store");
        const auto* keys = std::any_cast<std::vector<std::string>>(&top()->input);
        ASSERT_TRUE(keys != nullptr && !keys->empty());
        const std::int32_t price =
            CommonManager::instance().store()->getCost(keys->front(), CatalogItemKey::CURRENCY_SOFT);
        top()->send(StoreItemRendererEvent::PRESS_PURCHASE, StoreItemPressData{keys->front(), price, nullptr});
        settle();
    }
};

TEST_F(GameFlowWithSocial, TheGameMakesTheSocialManagerAndPostsTheStoryOfABoughtWeapon) {
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(CommonManager::instance().socialManager(), social);
    EXPECT_EQ(social->inits, 1);
    EXPECT_EQ(social->rewardsElement, "socialRewards");
    EXPECT_EQ(social->rewardValue, "1000");

    playLevel();
    inventory().addQuantity(CatalogItemKey::CURRENCY_SOFT, 100000);
    buyWeapon();
    ASSERT_EQ(social->stories.size(), 1u);
    const auto* story = dynamic_cast<const FacebookWeaponGraphObject*>(social->stories[0].get());
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->graphRequest, "me/quorvale:wield");
    EXPECT_FALSE(story->graphObjectUrl.empty());

    // No story without the publishing permission, or once posting is off for the run.
    social->permission = false;
    buyWeapon();
    social->permission = true;
    social->disabled = true;
    buyWeapon();
    EXPECT_EQ(social->stories.size(), 1u);

    main.reset();
    EXPECT_EQ(CommonManager::instance().socialManager(), nullptr);
}

}  // namespace
}  // namespace quorvale
