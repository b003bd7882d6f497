/*
 * Buys the one item of the in-level store, a sword, while the fake video network ends the video in
 * different ways. The rescue zone is preloaded, the store is opened, and two taps on the tile
 * either start the video or ask for the purchase directly. The purchase requests the panel sends
 * out are collected, and their number and price decide each case.
 */
#include <gtest/gtest.h>

#include "AdvertsOnFakes.hpp"
#include "screens/store/StoreItemRenderer.hpp"
#include "screens/store/StoreTestSupport.hpp"

namespace quorvale {
namespace {

using Play = FakeMediaBrixExtension::Play;

// The in-level store's free sword against the fake video network, through the registry as the game
// reaches it.
struct StoreVideoOffer : testing::StoreFixture, ::testing::Test {
    testing::AdvertsOnFakes adverts{stage.get()};
    std::vector<StoreItemPressData> presses;

    // Hides the fixture's openStore() and calls it with a one-item panel wired to the registry's
    // video. The listener copies the press data, since the event is gone once the handler returns.
    std::shared_ptr<InGameStorePanel> openStore() {
        auto store = StoreFixture::openStore(std::make_shared<InGameStorePanel>(storeData({"sword_hit_doubleblade"}),
                                                                                InGameStorePanel::registryVideo()));
        store->addEventListener(StoreItemRendererEvent::PRESS_PURCHASE, this,
                                [this](platform::Event& e) { presses.push_back(*e.dataAs<StoreItemPressData>()); });
        return store;
    }
    static StoreItemRenderer& tile(const InGameStorePanel& store) {
        // A tile of another type makes the reference cast throw and the test fail here.
        return dynamic_cast<StoreItemRenderer&>(*store.grid()->tiles().at(0));
    }
};

TEST_F(StoreVideoOffer, TheSwordIsFreeOnlyWhenTheRescueVideoConfirmsItsReward) {
    const std::uint64_t play = adverts.videoNetwork.playMs;
    const struct Case {
        const char* name;
        bool fill;
        Play outcome;
        std::uint64_t waitMs;  // from the confirmation
        // A failed video and a missing one differ: the first was promised as free and yields no
        // request, the second leaves an ordinary sale at 200.
        int price;             // of the one request; -1: none
    } cases[] = {
        {"reward", true, Play::Reward, play, 0},
        {"close before the reward", true, Play::CloseBeforeReward, play + adverts.videoNetwork.lateRewardMs, 0},
        {"closed without a reward", true, Play::Skip, play + ZIVAdsManager::REWARD_GRACE_MS, -1},
        {"failed", true, Play::Fail, 0, -1},
        {"no fill", false, Play::Reward, 0, 200},
    };
    for (const Case& c : cases) {
        presses.clear();
        // The network is shared by all cases, so its fill and outcome are set afresh before the
        // preload that uses them.
        adverts.videoNetwork.noFill.clear();
        if (!c.fill) adverts.videoNetwork.noFill.insert(IRewardedVideo::RESCUE_ZONE);
        adverts.videoNetwork.play = c.outcome;
        adverts.video.loadViews();
        runtime.advance(adverts.videoNetwork.readyMs);
        auto store = openStore();
        StoreItemRenderer& t = tile(*store);
        // The free badge depends on the zone being loaded when the store opens.
        EXPECT_EQ(t.freeBadge() != nullptr, c.fill) << c.name;
        tapOn(*t.back());
        tapOn(*t.yes());
        EXPECT_EQ(adverts.videoNetwork.shows.empty(), !c.fill) << c.name;
        adverts.videoNetwork.shows.clear();
        if (c.waitMs > 0) {
            runtime.advance(c.waitMs - 1);
            // Until the last millisecond the tile keeps waiting and must not have asked for
            // anything.
            EXPECT_TRUE(t.waitingForVideo()) << c.name;
            EXPECT_TRUE(presses.empty()) << c.name;
            runtime.advance(1);
        }
        EXPECT_FALSE(t.waitingForVideo()) << c.name;
        ASSERT_EQ(presses.size(), c.price < 0 ? 0u : 1u) << c.name;
        if (c.price >= 0) {
            EXPECT_EQ(presses[0].price, c.price) << c.name;
        }
        store->simulatePressClose();
        turn();
        runtime.advance(adverts.videoNetwork.readyMs);  // the reloaded zone answers, with no tile left
    }
}

}  // namespace
}  // namespace quorvale
