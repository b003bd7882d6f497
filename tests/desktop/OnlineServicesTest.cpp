// The desktop's advert services and mobile analytics: no network by default, the scripted ones with
// the setting "ad_extensions" = "fake".
#include <gtest/gtest.h>

#include <cstdlib>

#include "DesktopSetup.hpp"
#include "analytics/AnalyticsManager.hpp"
#include "app/api/AdsManager.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "online/crash/Crittercism.hpp"
#include "online/mobileanalytics/MobileAnalytics.hpp"
#include "online/notifications/LocalNotifications.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Stage.hpp"

namespace quorvale {
namespace {

// Runs the same calls twice, first without the setting and then with it, and compares the answers
// with the loop's flag, so one set of expectations covers both cases. Without it no advert loads,
// is supported or is cached; with it the scripted networks answer yes to all three.
TEST(DesktopOnlineServices, OfferAdvertsOnlyWithTheFakeNetworks) {
    for (const bool fake : {false, true}) {
        auto clock = std::make_shared<platform::ManualClock>();
        platform::Runtime runtime(clock);
        auto stage = std::make_shared<platform::Stage>(1280, 720);
        if (fake) setenv("QUORVALE_AD_EXTENSIONS", "fake", 1);
        MainSetup setup = desktopSetup(runtime, stage, nullptr);
        // The variable is set only around desktopSetup and removed before a service is made, so
        // the choice has to be taken in that call and kept by the makers. Removing it here also
        // keeps it from tests that run later in this process.
        unsetenv("QUORVALE_AD_EXTENSIONS");
        EXPECT_NE(setup.crashReporting, nullptr);

        std::unique_ptr<IMBXAdsManager> video = setup.createRewardedVideo();
        video->init();
        video->loadViews();
        std::unique_ptr<AdsManager> interstitials = setup.createInterstitials();
        interstitials->initialize(stage.get());
        interstitials->cacheInterstitial("ChartBoost");
        // Time stands still on the manual clock until it is advanced; this second gives the loads
        // requested above time to finish before they are asked about.
        runtime.advance(1000);
        EXPECT_EQ(video->isViewAdLoaded(), fake);
        EXPECT_EQ(interstitials->isSupported("ChartBoost"), fake);
        EXPECT_EQ(interstitials->preloadInterstitialAd("ChartBoost", true), fake) << "a cached one shows";

        std::unique_ptr<IAnalyticsManager> analytics = setup.createAnalytics();
        auto* facade = dynamic_cast<AnalyticsManager*>(analytics.get());
        ASSERT_NE(facade, nullptr);
        auto* mobile = dynamic_cast<MobileAnalytics*>(facade->mobileAnalytics());
        ASSERT_NE(mobile, nullptr) << "the facade is given the mobile analytics service";
        EXPECT_EQ(mobile->isSupported(), fake) << "only the fake extension is opened";
    }
}

// The desktop's services belong to one boot: while its setup lives they are the single instances,
// and they go with it, so that the next boot in the same process makes its own.
TEST(DesktopOnlineServices, GoWithTheirBootSoTheNextBootMakesItsOwn) {
    for (int boot = 1; boot <= 2; ++boot) {
        auto clock = std::make_shared<platform::ManualClock>();
        platform::Runtime runtime(clock);
        auto stage = std::make_shared<platform::Stage>(1280, 720);
        {
            // The inner block ends the setup's life while the runtime and the stage still exist,
            // so the checks after it show that dropping the setup alone releases the single
            // instances.
            MainSetup setup = desktopSetup(runtime, stage, nullptr);
            ASSERT_NE(Crittercism::existing(), nullptr) << "boot " << boot;
            EXPECT_EQ(setup.crashReporting, Crittercism::existing()) << "boot " << boot;
            EXPECT_NE(LocalNotifications::existing(), nullptr) << "boot " << boot;
            EXPECT_NE(setup.services, nullptr) << "the setup holds what its makers hand out";
        }
        EXPECT_EQ(Crittercism::existing(), nullptr) << "the crash reporter outlived boot " << boot;
        EXPECT_EQ(LocalNotifications::existing(), nullptr) << "local notifications outlived boot " << boot;
    }
}

}  // namespace
}  // namespace quorvale
