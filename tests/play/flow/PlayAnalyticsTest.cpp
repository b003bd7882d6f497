// What the game flow reports of the plays of a level, through the real analytics facade to a recording
// telemetry client: the order of one play's events, the values of its end, revives, quits, suspensions,
// the in-level store purchase, the level result summary and the start-up's own events.
#include <gtest/gtest.h>

#include "analytics/AnalyticsManager.hpp"
#include "analytics/RecordingTelemetryClient.hpp"
#include "play/flow/GameFlowFixture.hpp"
#include "play/stats/LevelStatisticCollector.hpp"

namespace quorvale {
namespace {

using engine::EngineEvents;
using testing::GameFlow;

// The two answers of the fail panel differ in the second field: false accepts the failure as a
// finished try, true asks for a revive and plays on.
const ResultPanelCloseData kGiveUp{"PanelNames.level_fail", false, true, ""};
const ResultPanelCloseData kRevive{"PanelNames.level_fail", true, true, ""};

// The tests drive the flow through panels and engine events, then read what the recording client
// kept. Both raw pointers look into objects owned elsewhere, so they are good for one run of the
// game and must be set anew when another is booted.
class PlayAnalytics : public GameFlow {
protected:
    testing::RecordingTelemetryClient* client = nullptr;
    AnalyticsManager* facade = nullptr;

    // Each raw pointer is taken before its owner is moved on, because the moved unique_ptr is
    // empty afterwards. The facade owns the client and the caller owns the facade.
    std::unique_ptr<IAnalyticsManager> makeAnalytics() override {
        auto recording = std::make_unique<testing::RecordingTelemetryClient>();
        client = recording.get();
        auto made = std::make_unique<AnalyticsManager>(std::move(recording));
        facade = made.get();
        return made;
    }
    // A later run of the game on the same storage.
    void restart() {
        main.reset();
        root.reset();
        boot();
    }

    // A position in the log and not a pointer, so it stays good while the log grows. It means
    // nothing after restart(), which begins a new log.
    std::size_t mark() const { return client->sent.size(); }
    // The events sent since the mark, page views and first-use steps with their names; the inventory's
    // own reports (the star rewards) are left out.
    std::vector<std::string> sentSince(std::size_t from) const {
        std::vector<std::string> names;
        for (std::size_t i = from; i < client->sent.size(); ++i) {
            // The entry is const, so reading its payload with square brackets requires the key to
            // exist: a Pageview must carry PageName and a FUE must carry StepName.
            const auto& sent = client->sent[i];
            if (sent.name == "InventoryUpdate") continue;
            if (sent.name == "Pageview")
                names.push_back("Pageview:" + sent.payload["PageName"].get<std::string>());
            else if (sent.name == "FUE")
                names.push_back("FUE:" + sent.payload["StepName"].get<std::string>());
            else
                names.push_back(sent.name);
        }
        return names;
    }
    // Returns a copy, so a payload taken here keeps its values when later events of the same name
    // arrive. A missing event fails the test and gives an empty object, on which a comparison
    // fails too, while turning the absent field into a string throws.
    nlohmann::json last(const std::string& name) const {
        const auto* sent = client->last(name);
        EXPECT_NE(sent, nullptr) << name;
        return sent ? sent->payload : nlohmann::json::object();
    }
    // Searches the whole log from the start of the run, not from a mark. An event without the key
    // reads as an empty string and so does not match a non-empty value; a key holding something
    // other than a string would throw.
    int count(const std::string& name, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const auto& sent : client->sent) n += sent.name == name && sent.payload.value(key, "") == value;
        return n;
    }
    // The last map of the level result summary that reached the tag sink.
    nlohmann::json levelSummary() const {
        // The walk goes from the back, so after two plays the second one's summary is found first.
        const auto& tags = facade->tagSink().recent();
        for (auto it = tags.rbegin(); it != tags.rend(); ++it)
            if (it->name == "Level - Summary") return it->data;
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a function that returns one.
        ADD_FAILURE() << "the level result summary was never tagged";
        return nlohmann::json::object();
    }
};

TEST_F(PlayAnalytics, OnePlayPausesResumesAndFailsInOrderAndTheAcceptedFailureIsATry) {
    playLevel();
    // The mark comes after the level has started, which keeps the start's own events out of the
    // expected list.
    const std::size_t from = mark();
    runtime->pressBackKey();
    settle();
    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_CONTINUE);
    dieOnce();
    ASSERT_EQ(topKind(), "fail");
    closeTop(kGiveUp);
    EXPECT_EQ(sentSince(from), (std::vector<std::string>{"Pageview:PauseScreen", "PauseGamePlay", "ResumeGamePlay",
                                                         "Pageview:GameContinue", "EndGamePlay"}));
    // The pause, the resume and the end must share this one id, since that is what ties the events
    // to a single play.
    const std::string id = last("EndGamePlay")["GamePlayId"];
    EXPECT_FALSE(id.empty());
    for (const char* name : {"PauseGamePlay", "ResumeGamePlay"}) {
        EXPECT_EQ(last(name)["GamePlayId"], id) << name;
        EXPECT_EQ(last(name)["Level"], "Level1") << name;
    }
    nlohmann::json end = last("EndGamePlay");
    EXPECT_EQ(end["EndState"], "Failed");
    EXPECT_EQ(end["FailType"], "Killed By Falling");
    EXPECT_EQ(end["StarsEarned"], 0);
    // TryNumber counts the play under way: no finished try gives 1 here, and once this failure is
    // accepted the next play says 2.
    EXPECT_EQ(end["TryNumber"], 1);
    EXPECT_EQ(end["IsReplay"], false);
    nlohmann::json summary = levelSummary();
    EXPECT_EQ(summary["Result"], "Fail");
    EXPECT_EQ(summary["Level Paused"], true);
    EXPECT_EQ(summary["Help Viewed"], false);
    EXPECT_EQ(summary["Stage #"], "floor1");
    EXPECT_EQ(summary["Level #"], "001");
    // Asserted first because the next line dereferences the record.
    ASSERT_TRUE(facade->records().getLevelAnalytics("floor1", "001"));
    EXPECT_EQ(facade->records().getLevelAnalytics("floor1", "001")->tries, 1);

    // The next play of the level is its second try, and its summary no longer says paused.
    pressPlay();
    // The end of this play is read before its panel is closed, so the 2 comes from the first
    // accepted failure plus the running play, not from this failure being accepted.
    dieOnce();
    EXPECT_EQ(last("EndGamePlay")["TryNumber"], 2);
    closeTop(kGiveUp);
    EXPECT_EQ(levelSummary()["Level Paused"], false);
    EXPECT_EQ(levelSummary()["Try #"], 2);
}

TEST_F(PlayAnalytics, AFailedPlayNamesHowTheLevelWasLost) {
    // The kind alone does not settle the text: the same monster kind gives spikes for monster 1
    // and an enemy for monster 3, while a fall carries no monster.
    const struct {
        std::string kind, monster, text;
    } cases[] = {{engine::VevadDeadData::KILLED_BY_FALLING, "", "Killed By Falling"},
                 {engine::VevadDeadData::KILLED_BY_MONSTER, "1", "Killed By Spikes"},
                 {engine::VevadDeadData::KILLED_BY_MONSTER, "3", "Killed By Enemy"}};
    playLevel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The first round starts inside the level. After a give-up the flow is back at the rage
        // panel, so later rounds must press play or the death would be sent with no play running.
        if (topKind() == "rage") pressPlay();
        engines.send(EngineEvents::VEVAD_DEAD, engine::VevadDeadData{c.kind, c.monster});
        settle();
        EXPECT_EQ(last("EndGamePlay")["FailType"], c.text);
        closeTop(kGiveUp);
    }
}

TEST_F(PlayAnalytics, TheEndOfACompletedPlayCountsTheRageAndHourglassSecondsAndSummarisesTheLevel) {
    // The first rage power adds 10 s to the level's 90 s.
    inventory().addQuantity("rage-increase-time-10", 1);
    inventory().addQuantity(CatalogItemKey::RAGE_LEVEL, 1);
    // Both balances are read after the gifts and before the play, because the summary sets the
    // state before the level against the one after it.
    const int coins = inventory().getQuantity(CatalogItemKey::CURRENCY_SOFT);
    const int rage = inventory().getQuantity(CatalogItemKey::RAGE_LEVEL);
    playLevel();
    engines.send(EngineEvents::HOURGLASS_COLLECTED);
    runtime->advance(5000);
    completeLevel();
    ASSERT_EQ(topKind(), "complete");
    // The expected score and stars come from the game's own collector, so the test checks that the
    // reports agree with the game and leaves the scoring rules to other tests.
    const auto& statistics = *root->game()->statistics();
    nlohmann::json end = last("EndGamePlay");
    EXPECT_EQ(end["EndState"], "Succeeded");
    EXPECT_EQ(end["Score"], statistics.totalScore());
    EXPECT_EQ(end["StarsEarned"], statistics.numStars());
    // A completed play leaves the field out altogether instead of sending an empty text.
    EXPECT_FALSE(end.contains("FailType"));
    // Just the hourglass counts as earned time; the 10 s of the rage power do not.
    EXPECT_EQ(end["TimeEarned"], 10);
    // The level's 90 s, 10 s of rage and 10 s of hourglass make 110 s, and 5 s of play leave 105.
    EXPECT_EQ(end["TimeLeft"], 105);
    // Spent time is 90 + 10 + 10 - 105 = 5. Without the rage seconds the same sum would give -5.
    // The tolerance covers a clock that moves in steps.
    EXPECT_NEAR(end["TimeSpent"].get<double>(), 5.0, 0.1) << "the rage seconds belong to the level's time";
    nlohmann::json summary = levelSummary();
    EXPECT_EQ(summary["Result"], "Success");
    EXPECT_EQ(summary["Score"], statistics.totalScore());
    EXPECT_EQ(summary["Stars Earned - This Level"], statistics.numStars());
    EXPECT_EQ(summary["Coins - Overall - Old"], coins);
    EXPECT_EQ(summary["Coins - Overall - New"], inventory().getQuantity(CatalogItemKey::CURRENCY_SOFT));
    EXPECT_EQ(summary["Rage Level - Old"], rage);
    EXPECT_EQ(summary["Stage - Last Level"], false);
    EXPECT_EQ(summary["Stage - Completed"], false) << "the floor's other levels are still to be played";
}

TEST_F(PlayAnalytics, AReviveIsANewReplayedPlayAndTheFirstUseStepsOfLevelOneGoOnce) {
    playLevel();
    dieOnce();
    // Taken now, because the end of the revived play becomes the last EndGamePlay further down.
    const std::string failed = last("EndGamePlay")["GamePlayId"];
    const std::size_t from = mark();
    closeTop(kRevive);
    nlohmann::json begin = last("BeginGamePlay");
    EXPECT_EQ(begin["IsReplay"], true);
    EXPECT_EQ(begin["TryNumber"], 1) << "a revived failure is not a finished try";
    const std::string revived = begin["GamePlayId"];
    EXPECT_NE(revived, failed);
    completeLevel();
    // The first-use step goes out before the end of the play, and a revive sends no GameContinue
    // page view, unlike a give-up.
    EXPECT_EQ(sentSince(from), (std::vector<std::string>{"BeginGamePlay", "FUE:LevelComplete1", "EndGamePlay"}));
    nlohmann::json end = last("EndGamePlay");
    EXPECT_EQ(end["GamePlayId"], revived);
    EXPECT_EQ(end["IsReplay"], true);

    // The same level again: its start and completion steps are not sent again.
    closeTop(ResultPanelCloseData{"PanelNames.level_complete", false, true, "001"});
    // Needed because closing the complete panel does not start the level by itself.
    pressPlay();
    completeLevel();
    EXPECT_EQ(count("FUE", "StepName", "LevelStart1"), 1);
    EXPECT_EQ(count("FUE", "StepName", "LevelComplete1"), 1);
    // The failure and the revived play that completed the level count together as one finished
    // try, which makes this play the second.
    EXPECT_EQ(last("EndGamePlay")["TryNumber"], 2);
}

TEST_F(PlayAnalytics, QuittingResumesThenEndsThePlayAndTheMenuMarksHelpInTheSummary) {
    playLevel();
    runtime->pressBackKey();
    settle();
    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_HELP);
    closeTop();
    ASSERT_EQ(topKind(), "pause");
    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT);
    // This answer is the No of the confirmation and leads back to the pause menu, so the way to
    // the quit question has to be taken again.
    press("quit", KivPanelEvent::CONTINUE_GAME);
    ASSERT_EQ(topKind(), "pause");
    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT);
    // Marked with the confirmation already open for the second time, so the list holds what the
    // Yes alone sends.
    const std::size_t from = mark();
    press("quit", KivPanelEvent::QUIT_GAME);
    // One pause for the whole visit: the menu coming back after help and after No only shows itself.
    EXPECT_EQ(count("Pageview", "PageName", "PauseScreen"), 3);
    // The menu's three page views come from the back key, the return from help and the return from
    // No, yet they belong to a single pause.
    EXPECT_EQ(count("PauseGamePlay", "Level", "Level1"), 1);
    EXPECT_EQ(count("Pageview", "PageName", "GameContinue"), 1) << "the No of the quit confirmation";
    // The resume comes first, so the pause is closed before its play ends.
    EXPECT_EQ(sentSince(from), (std::vector<std::string>{"ResumeGamePlay", "EndGamePlay"}));
    nlohmann::json end = last("EndGamePlay");
    EXPECT_EQ(end["EndState"], "Quit");
    EXPECT_EQ(end["Score"], 0);
    EXPECT_EQ(end["StarsEarned"], 0);
    // The amount depends on the time the panels took, so the test asks just for the field.
    EXPECT_TRUE(end.contains("TimeLeft"));
    nlohmann::json summary = levelSummary();
    // The two reports use different words for the same quit: Quit in the end event, Restart in the
    // summary.
    EXPECT_EQ(summary["Result"], "Restart");
    EXPECT_EQ(summary["Help Viewed"], true);
    EXPECT_EQ(summary["Level Paused"], true);
}

TEST_F(PlayAnalytics, ASuspensionPausesAPlayOnceAndOutsideALevelGoesWithoutAPlay) {
    playLevel();
    std::size_t from = mark();
    root->deactivateForSuspend();
    settle();
    root->activateFromSuspend();
    root->deactivateForSuspend();  // with the menu open
    root->activateFromSuspend();
    // Here the pause is sent before the menu's page view, the reverse of the back key's order.
    // There is no resume, because the menu is still open after both returns.
    EXPECT_EQ(sentSince(from), (std::vector<std::string>{"PauseGamePlay", "Pageview:PauseScreen"}));
    EXPECT_TRUE(last("PauseGamePlay").contains("GamePlayId"));

    press("pause", KivPanelEvent::OPTIONS_PANEL_PRESS_LEVEL_SELECT);
    press("quit", KivPanelEvent::QUIT_GAME);
    ASSERT_EQ(topKind(), "rage");
    // A new mark is needed, since the quit has added its own resume and end.
    from = mark();
    root->deactivateForSuspend();
    root->activateFromSuspend();
    // Outside a level no menu holds the pause, so coming back resumes at once.
    EXPECT_EQ(sentSince(from), (std::vector<std::string>{"PauseGamePlay", "ResumeGamePlay"}));
    EXPECT_FALSE(last("PauseGamePlay").contains("GamePlayId"));
    EXPECT_FALSE(last("ResumeGamePlay").contains("GamePlayId"));
}

TEST_F(PlayAnalytics, AnInLevelStorePurchaseCarriesTheTilesTransactionAndCountsInTheSummary) {
    playLevel();
    inventory().addQuantity(CatalogItemKey::CURRENCY_SOFT, 1000);
    engines.send(EngineEvents::SHOW_MONK_STORE);
    settle();
    ASSERT_EQ(topKind(), "store");
    // The cast needs exactly this type and throws on another. The result refers into the open
    // panel's input, so the key is copied out below.
    const auto& keys = std::any_cast<const std::vector<std::string>&>(top()->input);
    ASSERT_FALSE(keys.empty());
    const std::string key = keys.front();
    // The price is asked of the store and not written as a number, so the test holds when the
    // catalogue changes.
    const int price = CommonManager::instance().store()->getCost(key, CatalogItemKey::CURRENCY_SOFT);
    // Stands for what a store tile hands over with a press; the purchase report must carry these
    // fields on unchanged.
    auto tile = std::make_shared<IAnalyticsObject>();
    tile->location = "InGameStore";
    tile->type = "PurchaseVirtual";
    tile->transactionId = "tile-transaction-7";
    tile->sku = tile->itemName = key;
    tile->quantity = 1;
    tile->itemType = "Consumable";
    // This flag asks for the play's id, which is checked below.
    tile->addGamePlayId = true;
    top()->send(StoreItemRendererEvent::PRESS_PURCHASE, StoreItemPressData{key, price, tile});
    settle();
    nlohmann::json bought = last("PurchaseVirtual");
    EXPECT_EQ(bought["Location"], "InGameStore");
    EXPECT_EQ(bought["ItemKey"], key);
    EXPECT_EQ(bought["ItemName"], key);
    EXPECT_EQ(bought["ItemType"], "Consumable");
    EXPECT_EQ(bought["ItemQuantity"], 1);
    for (const char* payment : {"PaymentItemKey", "PaymentItemName", "PaymentItemType"})
        EXPECT_EQ(bought[payment], "currency-soft") << payment;
    EXPECT_EQ(bought["PaymentItemQuantity"], price);
    EXPECT_EQ(bought["TransactionId"], "tile-transaction-7");
    EXPECT_EQ(bought["TransactionResult"], "Success");
    EXPECT_TRUE(bought.contains("GamePlayId"));
    // The stock change carries the same id as the purchase, so the two reports can be joined.
    // Reading the last one matters, since earlier gifts also touch the inventory.
    EXPECT_EQ(last("InventoryUpdate")["TransactionId"], "tile-transaction-7");
    completeLevel();
    EXPECT_EQ(levelSummary()["# of Item Purchased"], 1);
}

TEST_F(PlayAnalytics, AFirstRunReportsTheInstallOnceAndTheStoryButtonItsPageView) {
    // No level has been started, so this comes from the start-up alone and has no play to name.
    nlohmann::json install = last("InstallRTB");
    EXPECT_EQ(install["EventId"], MainClip::INSTALL_TOKEN_DEFAULT);
    EXPECT_EQ(MainClip::INSTALL_TOKEN_DEFAULT.size(), 22u);
    EXPECT_FALSE(install.contains("GamePlayId"));
    closeTop(CutscenesCloseData{false});
    ASSERT_EQ(topKind(), "levelSelect");
    const std::size_t from = mark();
    // The true in the first field is the story button; no level is chosen, so the other fields
    // stay empty or zero.
    closeTop(LevelSelectCloseData{true, "", 0, ""});
    EXPECT_EQ(sentSince(from), std::vector<std::string>{"Pageview:StoryStart"});
    EXPECT_FALSE(last("Pageview").contains("GamePlayId"));
    EXPECT_EQ(topKind(), "cutscenes");

    restart();
    EXPECT_EQ(topKind(), "levelSelect") << "a later run";
    // The client now belongs to the second run and its log began empty, so finding nothing means
    // this run sent no install.
    EXPECT_EQ(client->last("InstallRTB"), nullptr);
}

}  // namespace
}  // namespace quorvale
