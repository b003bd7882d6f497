/*
 * Opens the level select panel three times against fake advert networks and counts the requests
 * each opening adds. The first finds nothing loaded, the second finds everything ready, and the
 * third runs with a coin purchase on record. The fakes keep their counts for the whole test, so an
 * unchanged total means that an opening asked for nothing.
 */
#include <gtest/gtest.h>

#include "AdvertsOnFakes.hpp"
#include "screens/levelselect/LevelSelectTestSupport.hpp"

namespace quorvale {
namespace {

struct LevelSelectAdverts : testing::LevelSelectFixture, ::testing::Test {
    testing::AdvertsOnFakes adverts{stage.get()};

    std::vector<std::string> videoLoads() const {
        std::vector<std::string> zones;
        for (const auto& load : adverts.videoNetwork.loads) zones.push_back(load.zone);
        return zones;
    }
};

TEST_F(LevelSelectAdverts, EachOpeningAsksOnlyForWhatIsNotReadyYet) {
    auto first = openSelect();
    EXPECT_EQ(videoLoads(), (std::vector<std::string>{"Android_Rescue", "Android_Encourage"}));
    EXPECT_EQ(adverts.interstitialNetwork.cacheRequests, 1);
    // The videos count as loaded only once this time has passed, and the second opening depends on
    // that.
    runtime.advance(adverts.videoNetwork.readyMs);
    EXPECT_TRUE(adverts.video.isViewAdLoaded());
    EXPECT_TRUE(adverts.video.isFlexAdLoaded());
    panels.removePopUp(first, true);
    turn();

    openSelect();
    EXPECT_EQ(videoLoads().size(), 2u) << "both videos are ready";
    EXPECT_EQ(adverts.interstitialNetwork.cacheRequests, 1) << "an interstitial is cached";
    panels.removePopUpByClass<LevelSelectPanel>();
    turn();

    // Once a coin pack was bought, the interstitials are asked for nothing any more.
    adverts.interstitialNetwork.cached = false;
    // The cache was emptied just before, so only the stored purchase can explain why the count
    // stays at 1.
    storage.saveValue("lastPurchasedTime", 1766800000000.0);
    openSelect();
    EXPECT_EQ(adverts.interstitialNetwork.cacheRequests, 1);
}

}  // namespace
}  // namespace quorvale
