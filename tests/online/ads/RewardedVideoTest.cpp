/*
 * Drives the rewarded video manager over a fake network and checks both sides of it: the loads and
 * shows that reach the network, and the events that reach listeners. A zone goes from load to
 * ready to show, and a closed video is loaded again. For the rescue zone the manager also orders
 * events, holding back a close until the reward, a failure or a grace period settles it. The
 * fixture tests send network events by hand, while the table of plays lets the fake run on its own
 * timing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/api/AdEvent.hpp"
#include "online/ads/video/AdParameterConstants.hpp"
#include "online/ads/video/AdsProviderMobileImpl.hpp"
#include "online/ads/video/FakeMediaBrixExtension.hpp"
#include "online/ads/video/ZIVAdsManager.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {
namespace {

const std::string kRescue = "Android_Rescue";
const std::string kEncourage = "Android_Encourage";
const std::string kRewards = "Android_Rewards";

// The manager over the fake network on the manual clock; what its listeners hear is logged as
// "type zone".
struct RewardedVideo : ::testing::Test {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    FakeMediaBrixExtension network;
    ZIVAdsManager ads{[this] { return &network; }};
    std::vector<std::string> heard;

    RewardedVideo() {
        // With automatic answers off, the fake reports only what a test sends through its send
        // calls, so a load or show causes no event by itself.
        network.automatic = false;
        ads.init();
        for (const std::string* type : {&AdEvent::EVENT_READY, &AdEvent::EVENT_AD_STARTED, &AdEvent::EVENT_AD_STOPPED,
                                        &AdEvent::EVENT_REWARD_CONFIRM, &AdEvent::EVENT_AD_FAILED,
                                        &AdEvent::EVENT_AD_CLICKED, &AdEvent::EVENT_ERROR}) {
            ads.addEventListener(*type, this, [this](platform::Event& e) {
                const auto* data = e.dataAs<AdEventData>();
                heard.push_back(e.type() + " " + (data != nullptr ? data->message : "?"));
            });
        }
    }
    // Looks up one variable of the load with the given index, counted from 0 in request order. An
    // index past the last load throws through at().
    std::string value(std::size_t load, const std::string& name) const {
        for (const auto& [n, v] : network.loads.at(load).variables) {
            if (n == name) return v;
        }
        // Marks a variable that was not sent at all, as distinct from one sent with an empty
        // value.
        return "(absent)";
    }
};

TEST_F(RewardedVideo, StartsTheNetworkWithTheSettingsAndPausesWithTheApplication) {
    // The fixture's own manager was initialised in the constructor, before these variables
    // existed, so a second manager is built to pick them up. They are removed again straight after
    // init() to keep them out of other tests.
    setenv("QUORVALE_VIDEO_ADS_MANIFEST_URL", "https://ads.example/v2/manifest", 1);
    setenv("QUORVALE_VIDEO_ADS_APP_ID", "AbCdE12345", 1);
    FakeMediaBrixExtension other;
    ZIVAdsManager configured{[&other] { return &other; }};
    configured.init();
    unsetenv("QUORVALE_VIDEO_ADS_MANIFEST_URL");
    unsetenv("QUORVALE_VIDEO_ADS_APP_ID");
    EXPECT_EQ(other.baseURL, "https://ads.example/v2/manifest");
    EXPECT_EQ(other.appId, "AbCdE12345");
    ASSERT_NE(configured.adsProvider(), nullptr);
    EXPECT_EQ(configured.adsProvider()->getProviderInfo(), "MediaBrix Mobile");

    ads.deactivate();
    ads.activate();
    // A second activate without a deactivate in between is still forwarded, hence two resumes
    // against one pause.
    ads.activate();
    EXPECT_EQ(network.pauses, 1);
    EXPECT_EQ(network.resumes, 2);
    ads.destroy();
    // The provider object can still be reached after destroy(); what is gone is the manager's
    // listener on it, so the ready sent next goes nowhere.
    EXPECT_FALSE(ads.adsProvider()->hasEventListener(AdEvent::EVENT_READY));
    network.sendReady(kRescue);
    EXPECT_TRUE(heard.empty()) << "destroyed: nothing passed on";
}

TEST_F(RewardedVideo, WithoutTheExtensionStartUpGoesOnAndNothingIsOffered) {
    // Three ways for the extension to be missing: an empty function, a function that returns null
    // and one that throws. init() has to absorb all three and leave the provider null.
    const MediaBrixObtainer missing[] = {
        {},
        [] { return static_cast<IMediaBrixExtension*>(nullptr); },
        []() -> IMediaBrixExtension* { throw std::runtime_error("no extension"); },
    };
    for (const auto& obtain : missing) {
        ZIVAdsManager none{obtain};
        EXPECT_NO_THROW(none.init());
        EXPECT_EQ(none.adsProvider(), nullptr);
        // These calls pass if they simply return: with no provider there is nothing to forward
        // them to.
        none.loadViews();
        none.loadFlex();
        none.showViewAd();
        none.activate();
        none.deactivate();
        EXPECT_FALSE(none.isViewAdLoaded());
        EXPECT_FALSE(none.isFlexAdLoaded());
        EXPECT_FALSE(none.isRewardAdLoaded());
    }
}

TEST_F(RewardedVideo, EachZoneIsLoadedFromItsReadyUntilItsShow) {
    // The three loaded flags are independent, one per zone, and start out false.
    EXPECT_FALSE(ads.isViewAdLoaded() || ads.isFlexAdLoaded() || ads.isRewardAdLoaded());
    network.sendReady(kRescue);
    EXPECT_TRUE(ads.isViewAdLoaded());
    EXPECT_FALSE(ads.isFlexAdLoaded() || ads.isRewardAdLoaded());
    ads.showViewAd();
    EXPECT_FALSE(ads.isViewAdLoaded()) << "cleared at the show, whatever follows";
    EXPECT_EQ(network.shows, std::vector<std::string>{kRescue});

    // Events of an unknown zone are still passed on to listeners, but they set no flag and cause
    // no preload.
    network.sendReady("Somewhere_Else");
    network.sendClosed("Somewhere_Else");
    EXPECT_FALSE(ads.isViewAdLoaded() || ads.isFlexAdLoaded() || ads.isRewardAdLoaded());
    EXPECT_TRUE(network.loads.empty()) << "a zone nobody knows loads nothing";
    // The show adds no entry here, because the fake does not report a start unless it is told to.
    EXPECT_EQ(heard, (std::vector<std::string>{"event.ready Android_Rescue", "event.ready Somewhere_Else",
                                               "event.ad.stopped Somewhere_Else"}));

    network.sendReady(kEncourage);
    ads.showFlexAd();
    network.sendClosed(kEncourage);
    // No load was requested before this point, so the single one on record can only come from the
    // close.
    ASSERT_EQ(network.loads.size(), 1u) << "a closed video preloads its zone again, once";
    EXPECT_EQ(network.loads[0].zone, kEncourage);
    EXPECT_EQ(value(0, "loadingText"), "Preparing Level");
    EXPECT_EQ(heard.back(), "event.ad.stopped Android_Encourage") << "passed on before the new preload";

    ads.loadViews();
    ads.loadViews();
    // One preload after the close plus two explicit requests makes three; a repeated request for
    // the same zone is neither merged nor dropped.
    EXPECT_EQ(network.loads.size(), 3u) << "every request goes out";
}

TEST_F(RewardedVideo, EveryPreloadSendsTheThirteenVariablesOfItsZone) {
    // The manager already exists at this point, so the icon address has to be read when the load
    // is made and not at construction.
    setenv("QUORVALE_VIDEO_ADS_REWARD_ICON_URL", "https://assets.example/doubleblade.png", 1);
    ads.loadViews();
    unsetenv("QUORVALE_VIDEO_ADS_REWARD_ICON_URL");
    ads.loadFlex();
    ads.loadRewards();
    const std::vector<std::string>& names = AdsProviderMobileImpl::variableNames();
    ASSERT_EQ(names.size(), 13u);
    // One row per zone in the order of the three load calls, one column per name in the order of
    // variableNames(). A new or moved variable therefore shifts the columns of all three rows.
    const std::vector<std::string> expected[] = {
        {"true", "Tap for your free sword!", "Watch a short message and get", "Want a sword?", "is here to help!", "",
         "UID", "a free sword!", "https://assets.example/doubleblade.png", "", "", "", ""},
        {"true", "Optin Button text", "Entice text", "Rescue title", "Rescue text", "Preparing Level", "UID",
         "Reward text", "", "", "", "", ""},
        {"true", "", "", "", "", "Preparing Level", "UID", "Reward text", "", "Achievment text", "", "", ""},
    };
    const std::string zones[] = {kRescue, kEncourage, kRewards};
    ASSERT_EQ(network.loads.size(), 3u);
    for (std::size_t z = 0; z < 3; ++z) {
        EXPECT_EQ(network.loads[z].zone, zones[z]);
        ASSERT_EQ(network.loads[z].variables.size(), 13u) << zones[z];
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(network.loads[z].variables[i].first, names[i]);
            EXPECT_EQ(network.loads[z].variables[i].second, expected[z][i]) << zones[z] << " " << names[i];
        }
    }

    IAdsProvider& provider = *ads.adsProvider();
    // A parameter of the custom type is refused, and the next load still sends gameName empty.
    EXPECT_FALSE(provider.addParameter(AdParameterConstants::AD_PARAM_TYPE_CUSTOM, "gameName", "Quorvale"));
    ads.loadFlex();
    EXPECT_EQ(value(3, "gameName"), "");
    // A parameter of the misc type is accepted as a default for later loads. It fills gameName,
    // which the manager leaves empty, but cannot replace rescueTitle, for which the manager has
    // its own text.
    EXPECT_TRUE(provider.addParameter(AdParameterConstants::AD_PARAM_TYPE_MISC, "gameName", "Quorvale"));
    EXPECT_TRUE(provider.addParameter(AdParameterConstants::AD_PARAM_TYPE_MISC, "rescueTitle", "Default title"));
    ads.loadFlex();
    EXPECT_EQ(value(4, "gameName"), "Quorvale");
    EXPECT_EQ(value(4, "rescueTitle"), "Rescue title") << "the manager's own text wins over a default";
    // Clearing removes the names along with the values: gameName is now missing from the load,
    // where it was an empty string before. The rescue title survives because the manager supplies
    // it with each flex load.
    provider.clearParameters();
    ads.loadFlex();
    EXPECT_EQ(value(5, "gameName"), "(absent)");
    EXPECT_EQ(value(5, "rescueTitle"), "Rescue title");
}

// What the listeners of a rescue video hear, and when: a reward only with its own zone's confirmation;
// a close ahead of the confirmation is held back until the confirmation, a failure or the grace time.
TEST(RewardedVideoPlays, ListenersHearTheRewardBeforeTheCloseOrNoRewardAtAll) {
    using Play = FakeMediaBrixExtension::Play;
    // The test reads this length and the extra 300 ms below from nowhere, so both have to agree
    // with the fake's own timing.
    const std::uint64_t play = 3000;
    const struct Case {
        const char* name;
        bool fill;
        Play outcome;
        std::uint64_t afterMs;  // from the show
        std::vector<std::string> heard;
        // Whether a second load follows the first. Cases that end in a close preload the zone
        // again; a failure or a missing fill does not.
        bool reloaded;
    } cases[] = {
        {"reward",
         true,
         Play::Reward,
         play,
         {"event.ad.started Android_Rescue", "event.reward.confirm Android_Rescue", "event.ad.stopped Android_Rescue"},
         true},
        {"close before reward",
         true,
         Play::CloseBeforeReward,
         play + 300,
         {"event.ad.started Android_Rescue", "event.reward.confirm Android_Rescue", "event.ad.stopped Android_Rescue"},
         true},
        {"close, the reward never comes",
         true,
         Play::Skip,
         play + ZIVAdsManager::REWARD_GRACE_MS,
         {"event.ad.started Android_Rescue", "event.ad.stopped Android_Rescue"},
         true},
        {"fail", true, Play::Fail, 0, {"event.ad.failed Android_Rescue"}, false},
        {"no fill", false, Play::Reward, 0, {"event.ad.failed Android_Rescue"}, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own clock, network and manager, so no held close, timer or loaded
        // flag carries over.
        auto clock = std::make_shared<platform::ManualClock>();
        platform::Runtime runtime{clock};
        FakeMediaBrixExtension network;
        network.play = c.outcome;
        if (!c.fill) network.noFill.insert(kRescue);
        ZIVAdsManager ads{[&network] { return &network; }};
        ads.init();
        std::vector<std::string> heard;
        // The ready event is left out on purpose: it would otherwise appear in the log after the
        // first load and again after the reload.
        for (const std::string* type : {&AdEvent::EVENT_AD_STARTED, &AdEvent::EVENT_AD_STOPPED,
                                        &AdEvent::EVENT_REWARD_CONFIRM, &AdEvent::EVENT_AD_FAILED}) {
            // There is no fixture object here, so the address of the log serves as the listener's
            // owner.
            ads.addEventListener(*type, &heard, [&heard](platform::Event& e) {
                heard.push_back(e.type() + " " + e.dataAs<AdEventData>()->message);
            });
        }
        ads.loadViews();
        runtime.advance(network.readyMs);
        EXPECT_EQ(ads.isViewAdLoaded(), c.fill) << c.name;
        if (!c.fill) {
            // Without fill the failure arrives during the load, so there is no show to time and
            // the case ends here.
            EXPECT_EQ(heard, c.heard) << c.name << ": nothing to show; the store sells at its price";
            EXPECT_EQ(network.loads.size(), 1u) << c.name << ": no retry";
            continue;
        }
        ads.showViewAd();
        if (c.afterMs > 0) {
            // For a close ahead of its reward the time is 3000 + 300 = 3300 ms: at 3299 the log
            // must still be short of its three entries, and one millisecond later it must be
            // complete.
            runtime.advance(c.afterMs - 1);
            EXPECT_NE(heard.size(), c.heard.size()) << c.name << ": not complete before its time";
            runtime.advance(1);
        }
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_EQ(network.loads.size(), c.reloaded ? 2u : 1u) << c.name;
        // Twice the grace time is enough for a leftover grace timer to fire, which would add a
        // second close to the log.
        runtime.advance(ZIVAdsManager::REWARD_GRACE_MS * 2);
        EXPECT_EQ(heard, c.heard) << c.name << ": nothing more";
    }
}

TEST_F(RewardedVideo, AnotherZonesEventsNeitherConfirmNorHoldTheRescueVideo) {
    network.sendReady(kRescue);
    ads.showViewAd();
    // A reward and a close for the encourage zone arrive while the rescue video is still open.
    // Both are passed on under their own zone and leave the rescue state alone.
    network.sendReward(kEncourage);
    network.sendClosed(kEncourage);
    network.sendClosed(kRescue);
    // Four events were sent and three were heard; the missing one is the rescue close, now held by
    // the manager.
    EXPECT_EQ(heard, (std::vector<std::string>{"event.ready Android_Rescue", "event.reward.confirm Android_Encourage",
                                               "event.ad.stopped Android_Encourage"}))
        << "the rescue close waits for its own confirmation";
    // The failure is passed on first and the held close follows it, so a listener learns the cause
    // before the end.
    network.sendUnavailable(kRescue);
    EXPECT_EQ(heard.back(), "event.ad.stopped Android_Rescue") << "a failure ends the wait at once";
    EXPECT_EQ(heard[heard.size() - 2], "event.ad.failed Android_Rescue");

    // The encourage video gives no reward: its close is never held.
    heard.clear();
    network.sendReady(kEncourage);
    ads.showFlexAd();
    // The clock does not move in this test, so a close that is heard at this point was passed on
    // directly and not released by the grace timer.
    network.sendClosed(kEncourage);
    EXPECT_EQ(heard.back(), "event.ad.stopped Android_Encourage");
}

}  // namespace
}  // namespace quorvale
