/*
 * Checks three small rules without the full fixture: how values fall into buckets, how the
 * installed update version gets into tag events, and which stored purchase times stop
 * interstitials. The two storage tests put their values into a memory storage registered in
 * CommonManager, and TearDown takes it out again so that no later test reaches a destroyed one.
 */
#include <gtest/gtest.h>

#include <map>

#include "analytics/AnalyticsManager.hpp"
#include "app/api/AdsManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/SummaryUtil.hpp"
#include "support/MemoryLocalStorage.hpp"

namespace quorvale {
namespace {

using MemoryStorage = testing::MemoryLocalStorage;

struct WithStorage : ::testing::Test {
    MemoryStorage storage;
    void SetUp() override { CommonManager::instance().setLocalStorage(&storage); }
    void TearDown() override { CommonManager::instance().setLocalStorage(nullptr); }
};

TEST(SummaryUtil, BucketsOfSixtySeconds) {
    // A value on a boundary opens the next bucket: 59 stays in 0-60, while 60 starts 60-120.
    const std::pair<int, const char*> cases[] = {
        {0, "0-60"}, {59, "0-60"}, {60, "60-120"}, {75, "60-120"}, {3600, "3600-3660"}};
    for (auto [seconds, bucket] : cases) EXPECT_EQ(SummaryUtil::getBucketFrom(seconds, 60), bucket) << seconds;
    // 7 / 2.5 rounded down is 2, so the bucket runs from 2 * 2.5 = 5 to 7.5, and the whole bound
    // prints without decimals.
    EXPECT_EQ(SummaryUtil::getBucketFrom(7, 2.5), "5-7.5");
}

TEST_F(WithStorage, TagsCarryTheInstalledUpdateVersionAsANumber) {
    AnalyticsManager analytics;
    // No version is stored yet, so this event has to carry 0 rather than lack the field.
    analytics.onTagEvent("loading", {{"1_managersInitialized", "1"}});
    storage.values["assetsUpdateVersion"] = "12";  // text, as after a restart
    analytics.onTagEvent("loading", {{"2_localStorageReady", "1"}});
    analytics.onTagEvent("plain");
    const auto& tags = analytics.tagSink().recent();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].data["Version"], 0.0);
    EXPECT_EQ(tags[1].data["Version"], 12.0);
    EXPECT_EQ(tags[1].data["2_localStorageReady"], "1");
    EXPECT_TRUE(tags[2].data.is_null()) << "no data, nothing added";
}

TEST_F(WithStorage, AnyNonZeroPurchaseTimeStopsInterstitials) {
    // Numbers and texts must agree: "0" and a text that holds no number count as no purchase, just
    // like a missing value.
    const std::pair<LocalValue, bool> cases[] = {{LocalValue(), false},
                                                 {LocalValue(0), false},
                                                 {LocalValue(1766800000000.0), true},
                                                 {LocalValue("1766800000000"), true},
                                                 {LocalValue("0"), false},
                                                 {LocalValue("garbage"), false}};
    for (const auto& [stored, stopped] : cases) {
        storage.values["lastPurchasedTime"] = stored;
        AdsManager ads;
        ads.initialize(nullptr);
        EXPECT_EQ(ads.interstitialsStopped(), stopped) << stored.textForm();
    }
}

}  // namespace
}  // namespace quorvale
