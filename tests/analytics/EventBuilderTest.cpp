/*
 * Drives the platform analytics calls and checks the payloads that reach the recording client:
 * which fields are there, which are left out, and which events go only once. Tests start on the
 * initialized facade of AnalyticsFixture, so sent already holds BeginSession and UserIdentity.
 * First-use steps and stage results are remembered in storage as comma-joined text, and for the
 * steps a restart shows that they stay remembered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "analytics/AnalyticsFixture.hpp"

namespace quorvale {
namespace {

using testing::AnalyticsFixture;

// Reduces a payload to its keys so that a test can compare them exactly: an extra field fails as
// surely as a missing one.
std::set<std::string> keysOf(const nlohmann::json& payload) {
    std::set<std::string> keys;
    for (const auto& [key, value] : payload.items()) keys.insert(key);
    return keys;
}

TEST_F(AnalyticsFixture, StartQueuesSessionAndIdentityAndNothingGoesBeforeIt) {
    // Builds the facade without initializing it, so the three calls below come before the session
    // starts.
    restart(false);
    platform().trackPageView("GameStart");
    platform().trackFueEvent({1, "LoadStart"});
    platform().trackUserIdentity("someone", "Android");
    EXPECT_TRUE(client->sent.empty());
    // Were the step remembered here, it would be taken as already sent once the session runs.
    EXPECT_FALSE(storage.values.count("trackedFueStep"));
    EXPECT_FALSE(platform().takesEvents());

    analytics->initialize();
    // takesEvents needs both an accepting client and an active platform manager. Each is switched
    // off in turn while the other stays on.
    EXPECT_TRUE(platform().takesEvents());
    client->accepting = false;
    EXPECT_FALSE(platform().takesEvents());
    client->accepting = true;
    platform().deactivated();
    EXPECT_FALSE(platform().takesEvents());
    platform().activate();
    // Only the two start events are there: the three early calls were dropped, not held back for
    // later.
    ASSERT_EQ(client->names(), (std::vector<std::string>{"BeginSession", "UserIdentity"}));
    const nlohmann::json& begin = client->sent[0].payload;
    EXPECT_EQ(begin["AppTitle"], "Quorvale-Android");
    // The fixture's frame coefficient of 1.0 stands for 60 frames a second.
    EXPECT_EQ(begin["FPS"], 60);
    EXPECT_TRUE(begin["screenresolution"].get<std::string>().starts_with("width:"));
    EXPECT_EQ(client->sent[1].payload["Identity"], analytics->builder().gamePlayId());
    // A GUID in text form has 32 hex digits and 4 dashes, 36 characters in all.
    EXPECT_EQ(analytics->builder().gamePlayId().size(), 36u);

    analytics->setGamePlayId("play-2");
    // With true as the second argument the payload also carries the GamePlayId. Steps count from
    // 0, so GameStart gets 0 and RagePanel 1; the view dropped before the start used up no number.
    platform().trackPageView("GameStart", true);
    platform().trackPageView("RagePanel");
    EXPECT_EQ(payload("Pageview")["Step"], 1);
    EXPECT_EQ(client->sent[2].payload["Step"], 0);
    EXPECT_EQ(client->sent[2].payload["GamePlayId"], "play-2");
    EXPECT_FALSE(payload("Pageview").contains("GamePlayId"));
}

TEST_F(AnalyticsFixture, FirstUseStepsGoOncePerInstallationOnceTheClientTookThem) {
    // The session is already running, so the client's refusal alone keeps the step from being
    // sent.
    client->accepting = false;
    platform().trackFueEvent({1, "LoadStart"});
    EXPECT_FALSE(storage.values.count("trackedFueStep")) << "a refused step is not remembered";

    client->accepting = true;
    platform().trackFueEvent({1, "LoadStart"});
    // Neither a plain repeat nor one with the second argument set may put 1 into the list again.
    platform().trackFueEvent({1, "LoadStart"}, true);
    EXPECT_EQ(storage.values["trackedFueStep"].text(), "1");
    platform().trackFueEvent({4, "LevelSelect1", "FUE"});
    EXPECT_EQ(storage.values["trackedFueStep"].text(), "1,4");
    const nlohmann::json& step = payload("FUE");
    EXPECT_EQ(step["StepName"], "LevelSelect1");
    EXPECT_EQ(step["StepNumber"], 4);

    // The new client has an empty list while storage still holds "1,4", so step 1 stays silent and
    // only step 2 goes out. The stored text keeps the order of sending, not of the numbers, hence
    // "1,4,2".
    restart();
    platform().trackFueEvent({1, "LoadStart"});
    platform().trackFueEvent({2, "LoadComplete"});
    EXPECT_EQ(storage.values["trackedFueStep"].text(), "1,4,2");
    EXPECT_EQ(payload("FUE")["StepNumber"], 2);
    const std::vector<std::string> names = client->names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "FUE"), 1);
}

TEST_F(AnalyticsFixture, StageChecksGoOncePerStageAndResult) {
    // With 9 as the mark, 3 and 5 fail while 9 and 12 pass, so reaching the mark exactly is
    // enough. The second call of each pair repeats a result already sent for f1 and sends nothing.
    platform().trackStageCheckEvent("f1", 3, 9);
    platform().trackStageCheckEvent("f1", 5, 9);
    platform().trackStageCheckEvent("f1", 9, 9);
    platform().trackStageCheckEvent("f1", 12, 9);
    std::vector<std::string> actions;
    for (const auto& s : client->sent)
        if (s.name == "StageCheck") actions.push_back(s.payload["Action"]);
    EXPECT_EQ(actions, (std::vector<std::string>{"StageFailed", "StagePassed"}));
    EXPECT_EQ(storage.values["trackedStagesStep"].text(), "f1StageFailed,f1StagePassed");
    EXPECT_EQ(payload("StageCheck")["TotalStarsEarned"], 9);
    EXPECT_FALSE(payload("StageCheck").contains("StageNumber")) << "the floors do not know f1";
}

TEST_F(AnalyticsFixture, GamePlayEventsCarryLevelTryAndReplay) {
    // Global index 2 is level l2 on floor f1 and is reported as Level3, because the event counts
    // levels from one. The text passed to trackBeginGamePlay has no say in it.
    floors.current = 2;
    inventory.addQuantity("rage-level", 2);
    // Two stored tries make the coming one number 3. The record must lie under f1 and l2, the ids
    // the floors give for index 2, or it would not be found.
    analytics->collector()->storeLevelAnalyticsValue("f1", "l2", "tries", 2);
    // A coefficient of 1.5 gives 60 / 1.5 = 40 frames a second.
    frames.coef = 1.5;
    platform().trackBeginGamePlay("ignored", true, IAnalyticsManager::GAME_MODE);
    const nlohmann::json& begin = payload("BeginGamePlay");
    EXPECT_EQ(begin["Level"], "Level3");
    EXPECT_EQ(begin["TryNumber"], 3);
    EXPECT_EQ(begin["RageLevel"], 2);
    EXPECT_EQ(begin["IsReplay"], true);
    EXPECT_EQ(begin["FPS"], 40);
    EXPECT_EQ(begin["GamePlayId"], analytics->builder().gamePlayId());

    EndGamePlayAnalyticsData end;
    end.endState = "Succeeded";
    // A score of 0 still counts as set, so Score has to be among the keys below.
    end.score = 0;
    platform().trackEndGamePlay(end);
    EXPECT_EQ(keysOf(payload("EndGamePlay")),
              (std::set<std::string>{"Level", "EndState", "Score", "GamePlayId", "IsReplay", "AppTitle", "FPS"}));
    // The test sets no replay flag on end: it comes from the begin event above, and the first end
    // event uses it up.
    EXPECT_EQ(payload("EndGamePlay")["IsReplay"], true);
    platform().trackEndGamePlay(end);
    EXPECT_EQ(payload("EndGamePlay")["IsReplay"], false) << "an end without a new begin is no replay";

    // The extra map is merged into the payload beside the level, which again comes from the floors
    // and not from "x".
    platform().trackPauseGamePlay("x", 10, {{"Reason", "menu"}});
    EXPECT_EQ(payload("PauseGamePlay")["Reason"], "menu");
    EXPECT_EQ(payload("PauseGamePlay")["Level"], "Level3");
}

TEST_F(AnalyticsFixture, CoinPricedPurchaseSendsOnlySetFields) {
    PurchaseVirtualAnalyticsData record;
    record.location = "RagePanel";
    record.itemKey = "rage_1";
    record.paymentItemKey = "currency-soft";
    platform().trackPurchaseVirtual(record, true);
    const nlohmann::json& p = payload("PurchaseVirtual");
    // Unset fields are not all treated alike: ItemQuantity and ItemName are left out, while
    // PaymentItemQuantity is sent as 0.
    EXPECT_FALSE(p.contains("ItemQuantity"));
    EXPECT_FALSE(p.contains("ItemName"));
    EXPECT_EQ(p["PaymentItemQuantity"], 0);
    EXPECT_EQ(p["TransactionProvider"], "app");
    EXPECT_EQ(p["TransactionResult"], "Success");
    // The record brings no transaction id, so one of GUID length is filled in.
    EXPECT_EQ(p["TransactionId"].get<std::string>().size(), 36u);
    EXPECT_EQ(p["Location"], "RagePanel");
}

TEST_F(AnalyticsFixture, CoinPackPricesReadGroupedNumbers) {
    struct Case {
        const char* amount;
        double price;
        const char* currency;
    };
    // A sign in front of the amount wins over currencyCode: "$0.99" gives 0.99 and "$" although
    // the record says USD. The grouping comma is skipped, so "$1,299.00" is 1299 and not 1. With
    // an empty amount the price is 0 and the record's USD stands.
    const Case cases[] = {{"$0.99", 0.99, "$"}, {"$1,299.00", 1299.0, "$"}, {"", 0.0, "USD"}};
    for (const Case& c : cases) {
        PurchaseAnalyticsData record;
        record.amount = c.amount;
        record.currencyCode = "USD";
        record.location = "LevelSelect";
        record.itemQuantity = "500";
        platform().trackPurchase(record);
        const nlohmann::json& p = payload("Purchase");
        EXPECT_DOUBLE_EQ(p["Amount"].get<double>(), c.price) << c.amount;
        EXPECT_DOUBLE_EQ(p["Price"].get<double>(), c.price) << c.amount;
        EXPECT_EQ(p["CurrencyCode"], c.currency) << c.amount;
        // The quantity stays text on its way through and does not become the number 500.
        EXPECT_EQ(p["ItemQuantity"], "500");
    }
}

TEST_F(AnalyticsFixture, OverlongTextsAreCutNotDropped) {
    const std::string longName(300, 'n');
    // Values are cut at 100 characters and keys at 50, so the name keeps 100 of its 300 and the
    // long key has to be looked up by its first 50.
    platform().trackCustomEvent("UserInfo", {{"Name", longName}, {std::string(80, 'k'), "v"}});
    const nlohmann::json& p = payload("UserInfo");
    EXPECT_EQ(p["Name"], std::string(100, 'n'));
    EXPECT_EQ(p[std::string(50, 'k')], "v");
}

TEST_F(AnalyticsFixture, InventoryChangesAndLostRage) {
    InventoryUpdateAnalyticsData data;
    data.itemQuantity = -3;
    data.type = "Use";
    platform().trackInventoryUpdate(data, true);
    // ItemKey was not set, yet it is sent as null, while the unset Location is left out
    // altogether.
    EXPECT_TRUE(payload("InventoryUpdate")["ItemKey"].is_null());
    EXPECT_EQ(payload("InventoryUpdate")["ItemQuantity"], -3);
    EXPECT_FALSE(payload("InventoryUpdate").contains("Location"));

    // The call takes no data: key, type, place and the quantity of -1 are filled in behind it. The
    // fixture registers no rage manager, so the key falls back to rage-level.
    platform().trackInventoryRageLost();
    const nlohmann::json& lost = payload("InventoryUpdate");
    EXPECT_EQ(lost["ItemKey"], "rage-level") << "no rage manager";
    EXPECT_EQ(lost["Type"], "Lose");
    EXPECT_EQ(lost["Location"], "EndGame");
    EXPECT_EQ(lost["ItemQuantity"], -1);
    EXPECT_FALSE(lost.contains("GamePlayId"));
}

TEST_F(AnalyticsFixture, InactiveBuilderDropsAllButIdentity) {
    platform().deactivated();
    platform().trackPageView("Help");
    platform().trackUserIdentity("id", "Android");
    platform().activate();
    platform().trackPageView("Help");
    // One UserIdentity comes from the start, the other was sent while inactive. The first Help
    // view is gone for good and did not move the step counter, so the second one still gets 0.
    EXPECT_EQ(client->names(), (std::vector<std::string>{"BeginSession", "UserIdentity", "UserIdentity", "Pageview"}));
    EXPECT_EQ(payload("Pageview")["Step"], 0);
}

}  // namespace
}  // namespace quorvale
