/*
 * Drives the interstitial manager through a real network object over a scripted extension, with
 * time moved by hand. A request passes from the manager to the network, which counts it and asks
 * the extension to cache or show; the extension's answers return as events, and the manager takes
 * its cover off the stage before passing an end on to listeners. A purchase time in local storage
 * switches all of this off. The extension stays silent until a test sends an answer, so each test
 * sets the cached flag before it asks for a show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/api/AdsEvent.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "online/ads/interstitial/AdsManager.hpp"
#include "online/ads/interstitial/ChartBoost.hpp"
#include "online/ads/interstitial/FakeChartboostExtension.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "support/MemoryLocalStorage.hpp"

namespace quorvale::interstitial {
namespace {

const std::string kNetwork = "ChartBoost";
using Extension = FakeChartboostExtension;

// The manager with the Chartboost network over the fake extension, on the manual clock, over a stage
// of 800 by 480; the manager's events are logged with whether the cover was up when they came.
struct Interstitials : ::testing::Test {
    // Members are built in the order written and destroyed in reverse. The clock has to precede
    // the runtime that takes it, and the extension has to precede the manager, whose network keeps
    // a pointer to it.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    testing::MemoryLocalStorage storage;
    std::shared_ptr<platform::Sprite> stage = std::make_shared<platform::Sprite>();
    Extension extension;
    AdsManager ads{[this] { return std::make_unique<ChartBoost>(&extension, "id", "signature"); }};
    std::vector<std::string> heard;

    Interstitials() {
        CommonConstants::STAGE_WIDTH = 800;
        CommonConstants::STAGE_HEIGHT = 480;
        CommonManager::instance().setLocalStorage(&storage);
        // With automatic answers off, the cover stays up until a test sends an event or the
        // time-out runs, so the state in between can be checked.
        extension.automatic = false;
        ads.initialize(stage.get());
        for (const std::string* type : {&AdsEvent::LOADING_FAIL, &AdsEvent::CLICK_AD, &AdsEvent::CLOSE_AD,
                                        &AdsEvent::DISMISS_AD, &AdsEvent::CACHE_AD, &AdsEvent::LOCK_GAME}) {
            ads.addEventListener(*type, this, [this](platform::Event& e) {
                // The suffix makes the order of steps testable: a plain "AdsEvent.closeAd" in the
                // log proves that the cover was already gone when the event came. LOCK_GAME is
                // listened for as well, so a lock that leaked out would show up as an extra entry.
                heard.push_back(e.type() + (ads.cover() ? " covered" : ""));
            });
        }
    }
    // The registry outlives the fixture and holds a plain pointer to the storage member, so it is
    // cleared before that member is destroyed.
    ~Interstitials() override { CommonManager::instance().setLocalStorage(nullptr); }

    // The cast holds because the factory above makes a ChartBoost. It needs initialize() to have
    // run, which the constructor sees to.
    ChartBoost& network() { return *static_cast<ChartBoost*>(ads.network(kNetwork)); }
    bool covered() const { return ads.cover() != nullptr && ads.cover()->parent() == stage.get(); }
};

TEST_F(Interstitials, ACoinPurchaseOnRecordSwitchesEverythingOffAtOnce) {
    EXPECT_EQ(extension.sessions, (std::vector<std::pair<std::string, std::string>>{{"id", "signature"}}));
    // A missing value, 0 and "0" all mean that nothing was bought. Any other time has to count
    // both as a number and as text.
    const struct Case {
        LocalValue stored;
        bool supported;
    } cases[] = {
        {LocalValue(), true},
        {LocalValue(0), true},
        {LocalValue("0"), true},
        {LocalValue(1766800000000.0), false},
        {LocalValue("1766800000000"), false},  // as read back after a restart
    };
    for (const Case& c : cases) {
        storage.values.clear();
        if (!c.stored.isNull()) storage.values["lastPurchasedTime"] = c.stored;
        extension.cacheRequests = 0;
        extension.cached = true;
        EXPECT_EQ(ads.isSupported(kNetwork), c.supported) << c.stored.textForm();
        EXPECT_FALSE(ads.cacheInterstitial(kNetwork));
        if (!c.supported) {
            // With an advert already cached no request would be made anyway. Clearing the flag
            // makes the purchase the one reason for the count of 0.
            extension.cached = false;
            ads.cacheInterstitial(kNetwork);
            EXPECT_EQ(extension.cacheRequests, 0) << "a paying player's game caches nothing";
            extension.cached = true;
            EXPECT_FALSE(ads.preloadInterstitialAd(kNetwork, true));
            // Three tries, because without a purchase the third show in a row is the one that gets
            // through.
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads.showInterstitialAd(kNetwork));
            EXPECT_EQ(extension.shows, 0);
            EXPECT_FALSE(covered());
        }
    }
    extension.supported = false;
    storage.values.clear();
    EXPECT_FALSE(ads.isSupported(kNetwork));
    EXPECT_FALSE(ads.preloadInterstitialAd(kNetwork, true));
    EXPECT_FALSE(ads.isSupported("Elsewhere"));
}

TEST_F(Interstitials, AnInstantRequestShowsACachedOneUnderTheCoverOrAsksForOne) {
    EXPECT_FALSE(ads.preloadInterstitialAd(kNetwork, true));
    EXPECT_EQ(extension.cacheRequests, 1);
    EXPECT_EQ(network().requestCount(), 0) << "an instant request does not count";
    EXPECT_FALSE(covered());

    // The event and the flag are set separately: the event is what listeners hear as
    // "AdsEvent.cashAd", and the flag is what the next request finds.
    extension.send(Extension::DID_CACHE_INTERSTITIAL);
    extension.cached = true;
    EXPECT_TRUE(ads.preloadInterstitialAd(kNetwork, true));
    EXPECT_EQ(extension.shows, 1);
    ASSERT_TRUE(covered());
    EXPECT_EQ(ads.cover()->color(), 0x000000u);
    EXPECT_DOUBLE_EQ(ads.cover()->alpha(), AdsManager::COVER_ALPHA);
    EXPECT_DOUBLE_EQ(ads.cover()->width(), 800);
    EXPECT_DOUBLE_EQ(ads.cover()->height(), 480);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1).get(), ads.cover().get()) << "on top";

    extension.send(Extension::DID_CLOSE_INTERSTITIAL);
    EXPECT_FALSE(covered());
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"AdsEvent.cashAd", "AdsEvent.closeAd"}))
        << "the cover is gone before the end is heard; the lock itself stays inside";
}

TEST_F(Interstitials, ShowsAndPreloadsCountTowardsTheSameLimits) {
    extension.cached = true;
    // One counter serves both calls: a show gets through when it reaches 3, a preload when it
    // reaches 2, and success sets it back to 0. The steps run 1, 2, 3 shown; 1 (preload), 2, 3
    // shown; then preloads 1, 2 shown.
    const struct Step {
        bool show;  // else a preload that counts
        bool shown;
    } steps[] = {
        {true, false},  {true, false}, {true, true},  // the third show
        {false, false}, {true, false}, {true, true},  // a preload counts towards it
        {false, false}, {false, true},                // the second preload reaches the cache
    };
    int shows = 0;
    for (const Step& s : steps) {
        const bool answer = s.show ? ads.showInterstitialAd(kNetwork) : ads.preloadInterstitialAd(kNetwork, false);
        EXPECT_EQ(answer, s.shown);
        if (answer) {
            ++shows;
            EXPECT_EQ(network().requestCount(), 0) << "a show starts the count again";
            extension.send(Extension::DID_DISMISS_INTERSTITIAL);
            extension.cached = true;
        }
    }
    // The extension's own total has to match the answers of true, so no advert appeared on a call
    // that returned false.
    EXPECT_EQ(extension.shows, shows);

    // Nothing cached: from the second counted preload on, each one asks again.
    extension.cached = false;
    extension.cacheRequests = 0;
    // The count starts at 0 after the last show. Call 1 stays below the limit, and calls 2, 3 and
    // 4 each ask, which makes 3 requests. With no show to reset it, the count ends at 4.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(ads.preloadInterstitialAd(kNetwork, false));
    EXPECT_EQ(extension.cacheRequests, 3);
    EXPECT_EQ(network().requestCount(), 4);

    // The level select's request asks only when nothing is cached, and answers false either way.
    extension.cacheRequests = 0;
    EXPECT_FALSE(ads.cacheInterstitial(kNetwork));
    extension.cached = true;
    EXPECT_FALSE(ads.cacheInterstitial(kNetwork));
    EXPECT_EQ(extension.cacheRequests, 1);
}

TEST_F(Interstitials, EveryEndTakesTheCoverAwayBeforeItIsHeard) {
    const std::pair<const std::string*, std::string> ends[] = {
        {&Extension::DID_DISMISS_INTERSTITIAL, "AdsEvent.dismissAd"},
        {&Extension::DID_CLOSE_INTERSTITIAL, "AdsEvent.closeAd"},
        {&Extension::DID_CLICK_INTERSTITIAL, "AdsEvent.clickAd"},
        {&Extension::DID_FAIL_TO_LOAD_INTERSTITIAL, "AdsEvent.loadingFail"},
    };
    for (const auto& [event, type] : ends) {
        heard.clear();
        extension.cached = true;
        // An instant request skips the counting, so each pass of the loop starts with a show and a
        // cover whatever came before.
        ASSERT_TRUE(ads.preloadInterstitialAd(kNetwork, true));
        ASSERT_TRUE(covered());
        extension.send(*event);
        EXPECT_FALSE(covered()) << type;
        EXPECT_EQ(heard, std::vector<std::string>{type});
    }

    // Two locks make one cover; an unlock without a cover does nothing.
    network().dispatchEventWith(AdsEvent::LOCK_GAME, false, AdsLockData{true});
    // Keeping the first cover alive means that a replacement could not reuse its address and pass
    // for the same object.
    auto first = ads.cover();
    network().dispatchEventWith(AdsEvent::LOCK_GAME, false, AdsLockData{true});
    EXPECT_EQ(ads.cover(), first);
    EXPECT_EQ(stage->numChildren(), 1);
    network().dispatchEventWith(AdsEvent::LOCK_GAME, false, AdsLockData{false});
    network().dispatchEventWith(AdsEvent::LOCK_GAME, false, AdsLockData{false});
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(Interstitials, ANetworkThatNeverAnswersCannotLeaveTheCoverUp) {
    extension.cached = true;
    ASSERT_TRUE(ads.preloadInterstitialAd(kNetwork, true));
    // One millisecond short of the limit nothing may have happened; the next one has to bring both
    // the uncovering and the failure event.
    runtime.advance(AdsManager::ANSWER_TIMEOUT_MS - 1);
    EXPECT_TRUE(covered());
    EXPECT_TRUE(heard.empty());
    runtime.advance(1);
    EXPECT_FALSE(covered());
    EXPECT_EQ(heard, std::vector<std::string>{"AdsEvent.loadingFail"}) << "callers hear that it is over";

    // An answer after the time-out is still passed on, so listeners can hear two ends for one show
    // and have to cope with the second.
    extension.send(Extension::DID_CLOSE_INTERSTITIAL);
    EXPECT_FALSE(covered());
    EXPECT_EQ(heard.back(), "AdsEvent.closeAd");

    // An answer in time leaves no time-out behind.
    heard.clear();
    extension.cached = true;
    ASSERT_TRUE(ads.preloadInterstitialAd(kNetwork, true));
    extension.send(Extension::DID_CLOSE_INTERSTITIAL);
    // Twice the limit gives a time-out left running ample time to fire; it would add a
    // "AdsEvent.loadingFail" to the log.
    runtime.advance(AdsManager::ANSWER_TIMEOUT_MS * 2);
    EXPECT_EQ(heard, std::vector<std::string>{"AdsEvent.closeAd"});
}

TEST(InterstitialNetwork, TakesItsIdsFromTheSettingsAndWithoutAnExtensionOffersNothing) {
    setenv("QUORVALE_INTERSTITIAL_APP_ID", "0123456789abcdef01234567", 1);
    setenv("QUORVALE_INTERSTITIAL_APP_SIGNATURE", "0123456789abcdef0123456789abcdef01234567", 1);
    FakeChartboostExtension extension;
    ChartBoost network(&extension);
    // The variables belong to the whole process, so they are removed for the tests that follow.
    // The network has to have read them in its constructor, as they are gone before the first
    // check.
    unsetenv("QUORVALE_INTERSTITIAL_APP_ID");
    unsetenv("QUORVALE_INTERSTITIAL_APP_SIGNATURE");
    EXPECT_EQ(extension.sessions, (std::vector<std::pair<std::string, std::string>>{
                                      {"0123456789abcdef01234567", "0123456789abcdef0123456789abcdef01234567"}}));
    EXPECT_TRUE(network.isSupported());
    network.destroy();
    EXPECT_FALSE(network.isSupported());
    extension.cached = true;
    // After destroy() even a cached advert and an instant request lead to no show.
    EXPECT_FALSE(network.preloadInterstitialAd(true));
    EXPECT_EQ(extension.shows, 0);

    ChartBoost none(nullptr, "", "");
    EXPECT_FALSE(none.isSupported());
    // The third call would reach the show limit, so it is the one that would have to touch the
    // absent extension.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(none.showInterstitialAd());
    AdsManager withoutNetworks;
    withoutNetworks.initialize(nullptr);
    EXPECT_FALSE(withoutNetworks.isSupported(kNetwork));
    EXPECT_FALSE(withoutNetworks.preloadInterstitialAd(kNetwork, true));
}

}  // namespace
}  // namespace quorvale::interstitial
