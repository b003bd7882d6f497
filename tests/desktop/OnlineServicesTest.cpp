// The desktop's advert services: no network by default, the scripted ones with the setting
// "ad_extensions" = "fake".
#include <gtest/gtest.h>

#include <cstdlib>

#include "DesktopSetup.hpp"
#include "app/api/AdsManager.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "screens/rage/RagePanel.hpp"

namespace quorvale {
namespace {

TEST(DesktopOnlineServices, OfferAdvertsOnlyWithTheFakeNetworks) {
    for (const bool fake : {false, true}) {
        auto clock = std::make_shared<platform::ManualClock>();
        platform::Runtime runtime(clock);
        auto stage = std::make_shared<platform::Stage>(1280, 720);
        if (fake) setenv("QUORVALE_AD_EXTENSIONS", "fake", 1);
        MainSetup setup = desktopSetup(runtime, stage, nullptr);
        unsetenv("QUORVALE_AD_EXTENSIONS");
        EXPECT_NE(setup.crashReporting, nullptr);
        ASSERT_NE(RagePanel::hooks().adverts, nullptr) << "the rage screen reaches the registry's adverts";

        std::unique_ptr<IMBXAdsManager> video = setup.createRewardedVideo();
        video->init();
        video->loadViews();
        std::unique_ptr<AdsManager> interstitials = setup.createInterstitials();
        interstitials->initialize(stage.get());
        interstitials->cacheInterstitial("ChartBoost");
        runtime.advance(1000);
        EXPECT_EQ(video->isViewAdLoaded(), fake);
        EXPECT_EQ(interstitials->isSupported("ChartBoost"), fake);
        EXPECT_EQ(interstitials->preloadInterstitialAd("ChartBoost", true), fake) << "a cached one shows";
    }
}

}  // namespace
}  // namespace quorvale
