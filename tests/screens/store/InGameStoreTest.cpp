/*
 * These tests drive the in-level store the way a player does, with taps and the back key, and read
 * the outcome from purchase requests, telemetry, close events and released assets. The fixture's
 * open() builds a store for a list of keys and copies each purchase request into presses;
 * confirm() then takes one tile through selection and confirmation. Tests that play the part of
 * the game flow attach a purchase handler that removes the store from inside the request. Closing
 * and disposal are separate steps, so the tests run turn() before they check for disposal.
 */
#include <gtest/gtest.h>

#include "StoreTestSupport.hpp"
#include "app/api/IStore.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/store/InAppStorePanel.hpp"
#include "screens/store/StoreItemRenderer.hpp"
#include "screens/store/StoreLabel.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {
namespace {

using testing::StoreFixture;

struct InGameStore : StoreFixture, ::testing::Test {
    // Copies of the request payloads, still readable after the store that sent them has gone.
    // Stores opened through open() in the same test share this list, so a loop has to clear it
    // between rounds.
    std::vector<StoreItemPressData> presses;

    // The listener must be attached before the first tap, or an early request would be missed.
    // Tests that call openInGameStore() directly leave presses empty and count requests in a
    // handler of their own.
    std::shared_ptr<InGameStorePanel> open(const std::vector<std::string>& keys) {
        auto store = openInGameStore(keys);
        store->addEventListener(StoreItemRendererEvent::PRESS_PURCHASE, this,
                                [this](platform::Event& e) { presses.push_back(*e.dataAs<StoreItemPressData>()); });
        return store;
    }
    // A bad index makes at() throw and a tile of another type makes the reference cast throw, so a
    // wrong grid ends the test there instead of reading an invalid object. The reference is valid
    // only while the grid's tile lives.
    static StoreItemRenderer& tile(const InGameStorePanel& store, std::size_t i) {
        return dynamic_cast<StoreItemRenderer&>(*store.grid()->tiles().at(i));
    }
    // The first tap selects the tile, which brings up its confirm button; the second presses that
    // button. A failed ASSERT returns from this helper but not from the calling test, so callers
    // still check the result themselves.
    void confirm(StoreItemRenderer& t) {
        tapOn(*t.back());
        ASSERT_TRUE(t.yes()->visible());
        tapOn(*t.yes());
    }
};

TEST_F(InGameStore, TilesShowTheWeaponsTimeOrHitsAndTheirPriceAndAnUnknownKeyOnlyItsBackground) {
    const struct {
        bool timed;
        int value;
        const char* text;
    } infos[] = {{true, 90, "1:30"}, {true, 45, "0:45"}, {true, 5, "0:05"}, {true, 600, "10:00"}, {false, 3, "3"}};
    // Times read as minutes and two-digit seconds: 90 is 1 * 60 + 30, so "1:30", and 5 gives
    // "0:05". Minutes are not padded or capped at one digit, as 600 shows with "10:00". Hits are a
    // plain number.
    for (const auto& c : infos) {
        engine::SwordConfig sword;
        // The next statement assigns through the conditional, so the value lands in the time field
        // or the hits field itself. The other field keeps its default in the fresh config, so text
        // taken from the wrong field would show up.
        sword.isTimed = c.timed;
        (c.timed ? sword.time : sword.hits) = c.value;
        EXPECT_EQ(StoreItemRenderer::infoText(sword), c.text);
    }
    // This has to be set before the store opens, because a tile settles its free-video offer when
    // it is drawn.
    video.loaded = false;
    auto store = open({"sword_time_laserbeam", "sword_hit_axe", "sword_nobody_sells"});
    ASSERT_EQ(store->grid()->tiles().size(), 3u) << "fewer than four: what there is";
    EXPECT_EQ(tile(*store, 0).info()->caption()->text(), "1:30");
    EXPECT_EQ(tile(*store, 1).info()->caption()->text(), "5");
    EXPECT_EQ(tile(*store, 1).title()->caption()->text(), "1,500");
    // The unknown key still takes up a tile with a background, but has no label or confirm button.
    // Its tap must therefore be harmless: no request is sent and the selected index stays at its
    // starting value of -1.
    auto& unknown = tile(*store, 2);
    EXPECT_EQ(unknown.title(), nullptr);
    EXPECT_EQ(unknown.yes(), nullptr);
    tapOn(*unknown.back());
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(store->grid()->lastSelectedIndex(), -1) << "an unknown key cannot be selected";
}

TEST_F(InGameStore, SelectingATileHidesTheOthersButtonsAndConfirmAsksTheCoinPrice) {
    video.loaded = false;
    auto store = open({"sword_hit_club", "sword_hit_axe"});
    auto& a = tile(*store, 0);
    auto& b = tile(*store, 1);
    // A tile may have no highlight object at all, so a missing one counts as not chosen. That lets
    // the same check serve before and after the first selection.
    auto chosen = [](const StoreItemRenderer& t) { return t.highlight() && t.highlight()->visible(); };
    EXPECT_FALSE(chosen(a));
    tapOn(*a.back());
    EXPECT_TRUE(a.yes()->visible());
    EXPECT_TRUE(chosen(a)) << "the chosen tile stands out";
    // Both boxes are measured in stage space, so their left edges can be compared although the
    // button and the background may have different parents.
    EXPECT_LT(a.yes()->getBounds(stage.get()).x, a.back()->getBounds(stage.get()).x) << "even index: left of the tile";
    tapOn(*b.back());
    EXPECT_FALSE(a.yes()->visible());
    EXPECT_FALSE(chosen(a)) << "only the chosen tile stands out";
    EXPECT_TRUE(chosen(b));
    EXPECT_GT(b.yes()->getBounds(stage.get()).x, b.back()->getBounds(stage.get()).x) << "odd index: right of it";
    // Cancelling must clear the tile's selection as well as hide its buttons; otherwise the next
    // tap on the same tile would not bring them back.
    tapOn(*b.no());
    EXPECT_FALSE(b.no()->visible());
    EXPECT_FALSE(chosen(b)) << "a cancelled tile is no longer chosen";
    tapOn(*b.back());
    EXPECT_TRUE(b.yes()->visible()) << "a cancelled tile can be selected again";
    tapOn(*b.yes());
    // Three selections, one cancel and one confirmation have happened by now, and just the
    // confirmation may produce a request. Its price is the number 1500, where the tile's label
    // shows the formatted "1,500".
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].key, "sword_hit_axe");
    EXPECT_EQ(presses[0].price, 1500);
    ASSERT_NE(presses[0].analyticsObj, nullptr);
    EXPECT_EQ(presses[0].analyticsObj->location, "InGameStore");
    EXPECT_EQ(presses[0].analyticsObj->type, "PurchaseVirtual");
    EXPECT_EQ(presses[0].analyticsObj->levelInGame, "Level 5") << "the level in play";
    EXPECT_EQ(presses[0].analyticsObj->quantity, 1);
    EXPECT_EQ(store->balance()->addButton() != nullptr, true);
    // The sounds are looked up anywhere in the list of played ones, so this proves that each was
    // heard but says nothing about order or repeats.
    for (const char* sound : {"itemSelect", "itemCancel", "itemBuy", "storeBuyButton"}) {
        EXPECT_NE(std::find(screenSounds.played.begin(), screenSounds.played.end(), sound), screenSounds.played.end())
            << sound;
    }
}

TEST_F(InGameStore, TheFreeWeaponComesOnlyWithItsOwnVideosReward) {
    const std::string rescue = IRewardedVideo::RESCUE_ZONE;
    const struct Case {
        // Each case sets whether a video is loaded at two moments, when the tile is drawn and when
        // it is confirmed, then replays ad events. A price of 0 is a weapon earned by video, 200
        // is the coin price, and -1 means that no request may be sent.
        const char* name;
        bool loadedWhenDrawn;
        bool loadedWhenConfirmed;
        std::vector<std::pair<std::string, std::string>> events;
        int shows;
        int price;  // of the one request; -1: none
        // True where the events do not settle the tile's own video: a click on the ad, or a reward
        // from another zone. A stop, failure or error ends the wait.
        bool stillWaiting;
    } cases[] = {
        {"reward",
         true,
         true,
         {{AdEvent::EVENT_AD_STARTED, rescue},
          {AdEvent::EVENT_REWARD_CONFIRM, rescue},
          {AdEvent::EVENT_AD_STOPPED, rescue}},
         1,
         0,
         false},
        {"closed early",
         true,
         true,
         {{AdEvent::EVENT_AD_STARTED, rescue}, {AdEvent::EVENT_AD_STOPPED, rescue}},
         1,
         -1,
         false},
        {"failed", true, true, {{AdEvent::EVENT_AD_FAILED, rescue}}, 1, -1, false},
        {"error", true, true, {{AdEvent::EVENT_ERROR, rescue}}, 1, -1, false},
        {"clicked", true, true, {{AdEvent::EVENT_AD_CLICKED, rescue}}, 1, -1, true},
        {"another zone's reward", true, true, {{AdEvent::EVENT_REWARD_CONFIRM, "Android_Encourage"}}, 1, -1, true},
        {"video gone by the confirmation", true, false, {}, 0, 200, false},
        {"drawn at full price", false, true, {{AdEvent::EVENT_REWARD_CONFIRM, rescue}}, 0, 200, false},
    };
    for (const Case& c : cases) {
        // The cases share presses and the show counter, so both start afresh; a request left from
        // the case before would otherwise be counted in this one.
        presses.clear();
        video.loaded = c.loadedWhenDrawn;
        video.shows = 0;
        auto store = open({"sword_hit_doubleblade"});
        auto& t = tile(*store, 0);
        EXPECT_EQ(t.freeBadge() != nullptr, c.loadedWhenDrawn) << c.name;
        EXPECT_EQ(t.title()->caption()->text(), "200") << c.name << ": the label keeps the coin price";
        // The flag changes between drawing and confirming. A tile drawn free falls back to 200
        // coins if the video has gone, while a tile drawn at full price stays at 200 and shows no
        // video even if one has loaded since.
        video.loaded = c.loadedWhenConfirmed;
        confirm(t);
        // The events go out after the confirmation. In the "reward" case the confirmation of the
        // reward yields the one request at price 0, and the stop that follows must not add a
        // second.
        for (const auto& [type, zone] : c.events) video.send(type, zone);
        EXPECT_EQ(video.shows, c.shows) << c.name;
        ASSERT_EQ(presses.size(), c.price < 0 ? 0u : 1u) << c.name;
        if (c.price >= 0) {
            EXPECT_EQ(presses[0].price, c.price) << c.name;
        }
        EXPECT_EQ(t.waitingForVideo(), c.stillWaiting) << c.name;
        EXPECT_EQ(store->grid()->waitingClip() != nullptr, false) << c.name << ": no preloader pictures here";
        // This applies where the video ended without a reward. Cases still waiting, and those that
        // already sent a request, are left out.
        if (!c.stillWaiting && c.price < 0) {
            tapOn(*t.back());
            EXPECT_TRUE(t.yes()->visible()) << c.name << ": the tile can be selected again";
        }
        // Closing goes first and turn() lets the disposal finish, after which the tile must have
        // let go of the video service. The reward sent next has to leave the number of requests as
        // it was, even for a tile that was still waiting.
        store->simulatePressClose();
        turn();
        EXPECT_FALSE(video.hasEventListener(AdEvent::EVENT_REWARD_CONFIRM)) << c.name << ": listeners dropped";
        video.send(AdEvent::EVENT_REWARD_CONFIRM);
        EXPECT_EQ(presses.size(), c.price < 0 ? 0u : 1u) << c.name << ": nothing from a disposed tile";
    }
}

// The game flow's way with a request: buy at once through the store and, on success, take the screen
// away with disposal, all inside the screen's own delivery of the request.
TEST_F(InGameStore, AFlowThatRemovesTheStoreWhileItsHandlersRunBuysOnceAndNothingBreaks) {
    // Both rounds remove the store from within its own event delivery. The second also disposes of
    // it on the spot, so the tile and panel code that runs after the handler returns meets an
    // already disposed store.
    for (bool disposeAtOnce : {false, true}) {
        // The coins are added before the balance is noted, so the later difference of 60 is the
        // purchase alone.
        inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 100);
        const int before = coins();
        telemetry.log.clear();
        closes.clear();
        video.loaded = false;
        auto store = openInGameStore({"sword_hit_club", "sword_hit_axe"});
        int requests = 0;
        bool knewOfThePurchase = false;
        store->addEventListener(StoreItemRendererEvent::PRESS_PURCHASE, this, [&](platform::Event& e) {
            ++requests;
            const auto* press = e.dataAs<StoreItemPressData>();
            const int cost = shop.getCost(press->key, CatalogItemKey::CURRENCY_SOFT);
            // A free request passes minus the cost, any other passes 0. No video is loaded here,
            // so the club's request carries its coin price, the argument is 0 and the balance must
            // fall by the full 60.
            auto result = shop.purchase(press->key, 1, CatalogItemKey::CURRENCY_SOFT, press->price == 0 ? -cost : 0,
                                        press->analyticsObj.get());
            // Any other result leaves the store open and the two flags below untouched.
            if (result != PurchaseResult::Complete) return;
            // This is read before the removal, because the question is whether the purchase
            // reached the store while it was still on screen.
            knewOfThePurchase = store->purchasedSomething();
            panels.removePopUp(store.get(), true);
            if (disposeAtOnce) store->dispose();
        });
        auto& club = tile(*store, 0);
        confirm(club);
        turn();
        EXPECT_EQ(requests, 1);
        EXPECT_EQ(coins(), before - 60) << "charged once";
        EXPECT_TRUE(knewOfThePurchase) << "the screen hears of the purchase before the flow removes it";
        EXPECT_TRUE(store->isDisposed());
        EXPECT_TRUE(closes.empty()) << "no close event after a purchase";
        EXPECT_EQ(telemetry.count("tag:in_game_purchase"), 1u) << "the opening tag only, no cancel tag";
        EXPECT_EQ(telemetry.count("PageView:PurchaseVirtualCancel"), 0u);
        EXPECT_EQ(telemetry.count("PageView:GameContinue"), 1u);
    }
}

TEST_F(InGameStore, LeavingWithoutBuyingClosesAtOnceReportsInOrderAndFreesTheStoreAssets) {
    // The three ways out must give the same result, so they share one set of checks. The logs are
    // cleared first because each round expects exact contents.
    for (const std::string how : {"close button", "back key", "overlay"}) {
        telemetry.log.clear();
        closes.clear();
        storeAssets.removedAtlases.clear();
        monkLibrary.disposed.clear();
        auto store = openInGameStore({"sword_hit_club"});
        EXPECT_EQ(storeAssets.queuedEver.back(), "assets/1x/panels/store");
        runtime.advance(1900);  // 2.9 s in the store with the opening
        if (how == "close button") {
            tapOn(*store->closeButton());
        } else if (how == "back key") {
            EXPECT_TRUE(backKey());
        } else {
            // A point close to the stage corner lies outside the panel, so the tap lands on the
            // overlay.
            tap(2, 2);
        }
        // The close event is checked before turn() and the disposal after it: listeners hear of
        // the closing at once, while the teardown may wait.
        ASSERT_EQ(closes.size(), 1u) << how << ": closed at once, no closing transition";
        turn();
        EXPECT_TRUE(store->isDisposed()) << how;
        // A missing entry has index -1. The order required is the purchase tag, then the resume,
        // then the page view for the continued game.
        const int cancel = telemetry.indexOf("tag:in_game_purchase");
        EXPECT_NE(telemetry.indexOf("PageView:PurchaseVirtualCancel"), -1) << how;
        EXPECT_LT(cancel, telemetry.indexOf("ResumeGamePlay")) << how;
        EXPECT_LT(telemetry.indexOf("ResumeGamePlay"), telemetry.indexOf("PageView:GameContinue")) << how;
        const auto* summary = telemetry.last("tag:Item Store - Summary");
        ASSERT_NE(summary, nullptr) << how;
        EXPECT_EQ((*summary)["Time in Store"], "2-3") << how << ": 2.9 s counts as 2";
        // Comparing whole lists also catches an atlas or library that is released twice, or one
        // too many.
        EXPECT_EQ(storeAssets.removedAtlases, std::vector<std::string>{"store-panel"}) << how;
        EXPECT_EQ(monkLibrary.disposed, std::vector<std::string>{"monk_store_panel"}) << how;
    }
}

TEST_F(InGameStore, AddCoinsHidesTheStoreUnderTheCoinStoreWhichLeavesTheStoreAssetsForIt) {
    auto store = openInGameStore({"sword_hit_club"});
    tapOn(*store->balance()->addButton());
    // Holding the pointer keeps the coin store readable after the in-level store has dropped its
    // own reference, which the disposal check below needs.
    const auto coinStore = store->openCoinStore();
    ASSERT_NE(coinStore, nullptr);
    EXPECT_FALSE(store->visible());
    runtime.advance(1000);
    EXPECT_EQ(coinStore->data().enterStoreReason, InAppStorePanelData::REASON_ADD_COINS);
    EXPECT_TRUE(coinStore->data().isCalledFromInGameStore);
    EXPECT_TRUE(coinStore->analyticsObject().addGamePlayId);
    EXPECT_EQ(coinStore->analyticsObject().levelInGame, "Level 5");
    // The two stores are stacked, so one press of the back key may close just the upper one. The
    // in-level store then becomes visible again and takes the second press.
    EXPECT_TRUE(backKey()) << "the back key goes to the coin store";
    runtime.advance(1000);
    EXPECT_EQ(store->openCoinStore(), nullptr);
    EXPECT_TRUE(store->visible());
    EXPECT_TRUE(coinStore->isDisposed());
    // Both stores draw from the same assets. If the coin store freed them on closing, the store
    // that reappears beneath it would lose its pictures.
    EXPECT_TRUE(storeAssets.removedAtlases.empty()) << "kept for the in-level store";
    EXPECT_TRUE(monkLibrary.disposed.empty());
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(backKey());
    EXPECT_EQ(closes.size(), 1u) << "then the back key closes the in-level store";
}

// The store pauses the play it opens over and resumes it when it goes, whichever way it goes; the
// visit's summary follows the resume.
TEST_F(InGameStore, PausesThePlayWhenBuiltAndResumesItAtDisposalBeforeItsSummary) {
    // The log is filtered down to these names and compared as a whole, so their order and number
    // are fixed while other telemetry may come between them.
    const std::vector<std::string> watched = {"PageView:InGameStore",     "PauseGamePlay",
                                              "ResumeGamePlay",           "PageView:GameContinue",
                                              "tag:Item Store - Summary", "PageView:PurchaseVirtualCancel"};
    for (bool buy : {false, true}) {
        telemetry.clear();
        telemetry.setGamePlayId("play-7");
        inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 100);
        video.loaded = false;
        auto store = open({"sword_hit_club"});
        EXPECT_EQ(telemetry.only(watched), (std::vector<std::string>{"PageView:InGameStore", "PauseGamePlay"})) << buy;
        // The handler is registered under the address of watched, an owner distinct from the
        // fixture, which open() has already used for its own listener.
        if (buy) {
            // As the game flow buys it: through the store, then the screen is taken away.
            store->addEventListener(StoreItemRendererEvent::PRESS_PURCHASE, &watched, [&](platform::Event& e) {
                const auto* press = e.dataAs<StoreItemPressData>();
                shop.purchase(press->key, 1, CatalogItemKey::CURRENCY_SOFT, 0, press->analyticsObj.get());
                panels.removePopUp(store.get(), true);
            });
            confirm(tile(*store, 0));
        } else {
            store->simulatePressClose();
        }
        turn();
        ASSERT_TRUE(store->isDisposed()) << buy;
        std::vector<std::string> expected = {"PageView:InGameStore", "PauseGamePlay", "ResumeGamePlay",
                                             "PageView:GameContinue", "tag:Item Store - Summary"};
        // The cancel page view comes last, after the summary, and just on the round without a
        // purchase.
        if (!buy) expected.push_back("PageView:PurchaseVirtualCancel");
        EXPECT_EQ(telemetry.only(watched), expected) << buy;
        for (const char* event : {"PauseGamePlay", "ResumeGamePlay", "PageView:InGameStore", "PageView:GameContinue"}) {
            ASSERT_NE(telemetry.last(event), nullptr) << event;
            EXPECT_EQ((*telemetry.last(event))["GamePlayId"], "play-7") << event;
        }
    }
}

TEST_F(InGameStore, ItsAddCoinsButtonIsTheCoinStoresOriginInTheCoinStoreSummary) {
    auto store = open({"sword_hit_club"});
    // Clearing after the store has opened leaves the coin store's visit, from the tap on its
    // button onwards, as what the log describes.
    telemetry.clear();
    tapOn(*store->balance()->addButton());
    ASSERT_NE(store->openCoinStore(), nullptr);
    runtime.advance(1000);
    EXPECT_TRUE(backKey());
    // The summary is written when the coin store goes, so its closing needs time to run before the
    // log is read.
    runtime.advance(1000);
    const auto* summary = telemetry.last("tag:Coins Store - Summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ((*summary)["Originating Location"], "Add Coins Button");
    EXPECT_EQ((*summary)["Coins Purchased"], "No");
    EXPECT_TRUE(telemetry.last("PageView:CoinsStore")->contains("GamePlayId")) << "opened over a level";
}

}  // namespace
}  // namespace quorvale
