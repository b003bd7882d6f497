/*
 * Taps Play on the rage screen under six combinations of play count, purchase record and network
 * behaviour, and measures when the level begins. Each case loads both kinds of advert first, so
 * the choice between interstitial, video and no advert depends on the rules and not on what
 * happens to be available. The manual clock lets the start be pinned to the millisecond.
 */
#include <gtest/gtest.h>

#include "AdvertsOnFakes.hpp"
#include "screens/rage/RageTestSupport.hpp"

namespace quorvale {
namespace {

using Ending = interstitial::FakeChartboostExtension::Ending;

// The rage screen's advert after Play, against the fake networks through the registry.
struct RageAdvert : testing::RageFixture, ::testing::Test {
    testing::AdvertsOnFakes adverts{stage.get()};

    RageAdvert() {
        hooks.adverts = adverts.rageAdverts;
        openTenLevels();
    }
    // The cover belongs to the interstitials alone: the cases that play a video expect none.
    bool covered() const { return adverts.interstitials.cover() != nullptr; }
};

TEST_F(RageAdvert, PlayWaitsForTheAdvertItsRulesPickAndNeverForEver) {
    ASSERT_GT(floors.numOpenedLevels(), 8);
    const std::uint64_t show = adverts.interstitialNetwork.showMs;
    const std::uint64_t play = adverts.videoNetwork.playMs;
    const struct Case {
        const char* name;
        int plays;
        bool purchased;
        Ending ending;
        bool covers;
        // Zero means that the level begins with the tap itself, with no time passing.
        std::uint64_t beginsAfterMs;
    } cases[] = {
        {"interstitial closed", 3, false, Ending::Close, true, show},
        {"interstitial clicked", 15, false, Ending::Click, true, show},
        {"interstitial never answers", 3, false, Ending::Silent, true, interstitial::AdsManager::ANSWER_TIMEOUT_MS},
        {"a coin purchase on record: the video instead", 3, true, Ending::Close, false, play},
        {"the video's turn", 6, false, Ending::Close, false, play},
        {"no advert's turn", 4, false, Ending::Close, false, 0},
    };
    for (const Case& c : cases) {
        // Settings outlive a case, so the purchase record of the fourth case would otherwise also
        // switch off interstitials in later ones.
        settings.values.erase("lastPurchasedTime");
        if (c.purchased) settings.saveValue("lastPurchasedTime", 1766800000000.0);
        adverts.interstitialNetwork.ending = c.ending;
        depot.setData(DepotKey::NUM_PLAYS, c.plays);
        // What the level select asks for each time it opens.
        adverts.video.loadFlex();
        adverts.interstitials.cacheInterstitial("ChartBoost");
        runtime.advance(1000);
        auto rage = openRage(0, true, 2);
        settle();
        tapOn(*rage->playButton());
        EXPECT_EQ(covered(), c.covers) << c.name;
        if (c.beginsAfterMs > 0) {
            EXPECT_EQ(rage->beginsRecorded(), 0) << c.name;
            // Stops one millisecond short, where nothing may have begun, then takes the last step.
            runtime.advance(c.beginsAfterMs - 1);
            EXPECT_EQ(rage->beginsRecorded(), 0) << c.name;
            runtime.advance(1);
        }
        EXPECT_FALSE(covered()) << c.name;
        EXPECT_EQ(rage->beginsRecorded(), 1) << c.name;
        // Waits out a further full answer timeout, so that a timer left running after the advert
        // ended would show up as a second begin.
        runtime.advance(interstitial::AdsManager::ANSWER_TIMEOUT_MS);
        EXPECT_EQ(rage->beginsRecorded(), 1) << c.name << ": once";
        rage->hidePanel();
        settle();
    }
    // Only the first three cases show an interstitial; the one that never answers still counts as
    // shown.
    EXPECT_EQ(adverts.interstitialNetwork.shows, 3);
}

}  // namespace
}  // namespace quorvale
