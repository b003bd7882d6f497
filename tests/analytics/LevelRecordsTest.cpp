/*
 * Follows the summaries gathered during play from the collector to the tag sink and, for level
 * tries, into the records stored under "Analytics". A test fills a summary object of the
 * collector, calls tagEventFromSummary with its name and reads the newest tag. Sending also resets
 * part of the summary, and the tests pin down which part. The stored records survive a restart and
 * give begin events their try number. The last two tests need no fixture and check bucket texts,
 * fail texts and ids.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsFixture.hpp"
#include "analytics/PlatformAnalyticsUtils.hpp"
#include "app/utils/SummaryUtil.hpp"

namespace quorvale {
namespace {

using testing::AnalyticsFixture;

// One finished try of level l1 on floor f0.
void finishTry(AnalyticsManager& analytics, int elapsed, const std::string& result = "Success") {
    // A reference into the collector, so the writes below change the very object that the tag call
    // reads.
    ILevelCompleteSummary& level = analytics.collector()->levelCompleteSummury();
    level.floorId = "f0";
    level.levelId = "l1";
    level.result = result;
    level.timeElapsedInLevel = elapsed;
    // This one call both writes the tag and counts the try in the stored record, so the ids and
    // the time have to be set before it.
    analytics.tagEventFromSummary("Level - Summary");
}

TEST_F(AnalyticsFixture, FinishedTriesCountOnAcrossRestarts) {
    finishTry(*analytics, 40);
    finishTry(*analytics, 50, "Fail");
    restart();
    finishTry(*analytics, 30);
    // The total is 40 + 50 + 30 = 120 over three tries. The failed try counts like the others, and
    // the first two can only come from storage, as the facade that counted them is gone.
    const auto record = analytics->collector()->getLevelAnalytics("f0", "l1");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tries, 3);
    EXPECT_EQ(record->totalTime, 120);
    const auto& tag = analytics->tagSink().recent().back();
    EXPECT_EQ(tag.name, "Level - Summary");
    EXPECT_EQ(tag.data["Try #"], 3);
    // 120 lies on a boundary and so opens the bucket 120-180.
    EXPECT_EQ(tag.data["Time in Level - Total"], "120-180");
    EXPECT_EQ(tag.data["Stage #"], "f0");

    // Global index 1 is l1 on f0, the level just finished three times, so the next try is number
    // 4.
    floors.current = 1;
    analytics->platform().trackBeginGamePlay("", false);
    EXPECT_EQ(payload("BeginGamePlay")["TryNumber"], 4);
}

TEST_F(AnalyticsFixture, LevelSummaryWithoutIdsSavesButAddsNoTry) {
    // Removes whatever the start may have stored, so that the "[]" below can only come from the
    // summary call.
    storage.values.erase("Analytics");
    analytics->tagEventFromSummary("Level - Summary");
    EXPECT_EQ(storage.values["Analytics"].text(), "[]");
    EXPECT_TRUE(analytics->tagSink().recent().empty());
    // A summary name that is not known adds no tag.
    analytics->tagEventFromSummary("Nothing - Summary");
    EXPECT_TRUE(analytics->tagSink().recent().empty());
}

TEST_F(AnalyticsFixture, LevelSummaryReportsFrameRateAndResetsPerLevelFlags) {
    ILevelCompleteSummary& level = analytics->collector()->levelCompleteSummury();
    level.isLevelPaused = level.isHelpViewed = level.isVolumeChanged = true;
    // Reported as 45-50: the value lies on a boundary and opens a bucket five wide.
    level.timeOfLevelLoading = 45;
    // Three ticks of 1.5 average 1.5, which is reported as 60 / 1.5 = 40, here as text and not as
    // a number.
    for (int i = 0; i < 3; ++i) level.addFPS(1.5);
    finishTry(*analytics, 10);
    // Copied rather than referred to, because the next summary adds another tag to the sink's
    // list.
    nlohmann::json first = analytics->tagSink().recent().back().data;
    EXPECT_EQ(first["FPS"], "40");
    EXPECT_EQ(first["Level Paused"], true);
    EXPECT_EQ(first["Time to Load Level"], "45-50");

    finishTry(*analytics, 10);
    nlohmann::json second = analytics->tagSink().recent().back().data;
    // The first summary used up the ticks. Without any, the field is left out instead of being
    // sent as 0.
    EXPECT_FALSE(second.contains("FPS")) << "no tick rendered";
    EXPECT_EQ(second["Level Paused"], false);
    EXPECT_EQ(second["Help Viewed"], false);
    EXPECT_EQ(second["Volume Changed"], false);
    EXPECT_EQ(second["Result"], "Success") << "the result stays";
}

TEST_F(AnalyticsFixture, DamagedStoredRecordsNeverStopTheStart) {
    // Three kinds of damage: text that is no JSON, JSON that is no list, and a list holding a
    // number, a text and a record whose tries are a word.
    const char* damaged[] = {"not json", "{\"id\":1}",
                             "[1, \"x\", {\"id\":\"l1\",\"floorId\":\"f0\",\"tries\":\"many\"}]"};
    for (const char* text : damaged) {
        storage.values["Analytics"] = LocalValue(text);
        restart();
        EXPECT_EQ(client->names().front(), "BeginSession") << text;
        // The third text holds a record for this very level. Its "many" must count for nothing, so
        // adding 1 gives 1, and the same holds where no record could be read.
        analytics->collector()->storeLevelAnalyticsValue("f0", "l1", "tries", 1, "add");
        EXPECT_EQ(analytics->collector()->getLevelAnalytics("f0", "l1")->tries, 1) << text;
    }
    // A stored number instead of text means no records: the start goes through and the lookup
    // comes back empty.
    storage.values["Analytics"] = LocalValue(12.0);
    restart();
    EXPECT_FALSE(analytics->collector()->getLevelAnalytics("f0", "l1"));
}

TEST_F(AnalyticsFixture, RecordChangesByMode) {
    IAnalyticsCollector& records = *analytics->collector();
    // The mode "add" sums up, 5 + 7 = 12. A mode that is not known leaves the value alone, so
    // tries stays 9 and becomes neither 1 nor 10; for l3, which has no record yet, it still
    // creates one with 0 tries.
    records.storeLevelAnalyticsValue("f0", "l0", "totalTime", 5, "add");
    records.storeLevelAnalyticsValue("f0", "l0", "totalTime", 7, "add");
    records.storeLevelAnalyticsValue("f0", "l0", "tries", 9);
    records.storeLevelAnalyticsValue("f0", "l0", "tries", 1, "other");
    records.storeLevelAnalyticsValue("f0", "l3", "tries", 1, "other");
    EXPECT_EQ(records.getLevelAnalytics("f0", "l0")->totalTime, 12);
    EXPECT_EQ(records.getLevelAnalytics("f0", "l0")->tries, 9);
    EXPECT_EQ(records.getLevelAnalytics("f0", "l3")->tries, 0) << "created, unchanged";
}

TEST_F(AnalyticsFixture, ScreenSummariesNeedTheirIdsAndReset) {
    IAnalyticsCollector& c = *analytics->collector();
    IInGameStorePanelSummary& store = c.inGameStorePanelSummary();
    // 130 lies between 120 and 180, and the tag carries that range instead of the exact time.
    store.timeInStore = 130;
    analytics->tagEventFromSummary("Item Store - Summary");  // ids "Not Applicable" count as set
    const auto& tag = analytics->tagSink().recent().back();
    EXPECT_EQ(tag.data["Time in Store"], "120-180");
    EXPECT_EQ(tag.data["Cost in Coins"], "Not Applicable");
    // store refers to the collector's own object, so the reset done by sending shows up here.
    EXPECT_EQ(store.timeInStore, 0u);

    IInAppStorePanelSummary& coins = c.inAppStorePanelSummary();
    analytics->tagEventFromSummary("Coins Store - Summary");
    EXPECT_EQ(analytics->tagSink().recent().back().data["Originating Location"], "Not Applicable");
    // A known origin is turned into a readable text, while the unset one above was reported as Not
    // Applicable.
    coins.originatingLocation = "out_of_coins";
    analytics->tagEventFromSummary("Coins Store - Summary");
    EXPECT_EQ(analytics->tagSink().recent().back().data["Originating Location"], "Out of Coins Popup");
    EXPECT_EQ(analytics->tagSink().recent().back().data["Coins Purchased"], "No");

    // Unlike the two stores, these panels need a floor id and a level id that the test has to set.
    // Without them no tag is added, so the size must not change.
    const std::size_t before = analytics->tagSink().recent().size();
    analytics->tagEventFromSummary("Level Select - Summary");
    analytics->tagEventFromSummary("Rage Panel - Summary");
    EXPECT_EQ(analytics->tagSink().recent().size(), before) << "no ids, no map";

    // Stars are held in the inventory under "star-" and the level id. Having some for l1 marks the
    // level as completed, which decides the action text.
    inventory.addQuantity("star-l1", 2);
    c.levelSelectPanelSummary().floorId = "f0";
    c.levelSelectPanelSummary().levelId = "l1";
    analytics->tagEventFromSummary("Level Select - Summary");
    EXPECT_EQ(analytics->tagSink().recent().back().data["Action Taken"], "Play Completed Level");

    IRagePanelSummary& rage = c.ragePanelSummary();
    rage.floorId = "f0";
    rage.levelId = "l1";
    // The list is joined with commas into one text, "rage_1,rage_2", and sending empties it.
    rage.abilities = {"rage_1", "rage_2"};
    rage.numPurchasedAbilities = 2;
    analytics->tagEventFromSummary("Rage Panel - Summary");
    EXPECT_EQ(analytics->tagSink().recent().back().data["Ability Name"], "rage_1,rage_2");
    EXPECT_EQ(analytics->tagSink().recent().back().data["Rage Level - New"], 2);
    EXPECT_TRUE(rage.abilities.empty());
    EXPECT_EQ(rage.numPurchasedAbilities, 2) << "kept across visits";
}

TEST(SummaryBuckets, LoadAndStoreTimesUseTheirSizes) {
    // The size sets the width, and the lower end is a multiple of it: 45 gives 45-50 with size 5
    // but 45-60 with size 15. 14 lies below the first boundary of size 15 and gives 0-15.
    const std::tuple<int, double, const char*> cases[] = {{5, 0.5, "5-5.5"}, {20, 1, "20-21"}, {30, 1, "30-31"},
                                                          {45, 5, "45-50"},  {10, 1, "10-11"}, {45, 15, "45-60"},
                                                          {3, 0.5, "3-3.5"}, {14, 15, "0-15"}};
    for (auto [value, size, text] : cases) EXPECT_EQ(SummaryUtil::getBucketFrom(value, size), text) << value;
}

TEST(PlatformAnalyticsUtils, FailTextsAndFreshIds) {
    // For killed_by_monster the second value decides: "1" means spikes, while "0" and an empty
    // text both mean an enemy. time_is_over keeps its own text even with "1", and a kind that is
    // not known becomes Not Applicable.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"time_is_over", "1", "Out Of Time"},           {"killed_by_monster", "1", "Killed By Spikes"},
        {"killed_by_monster", "0", "Killed By Enemy"},  {"killed_by_monster", "", "Killed By Enemy"},
        {"killed_by_falling", "", "Killed By Falling"}, {"drowned", "", "Not Applicable"}};
    for (auto [kind, monster, text] : cases)
        EXPECT_EQ(PlatformAnalyticsUtils::getAnalyticsLevelFailTypeFrom(kind, monster), text) << kind;
    EXPECT_NE(PlatformAnalyticsUtils::generateGUID(), PlatformAnalyticsUtils::generateGUID());
}

}  // namespace
}  // namespace quorvale
