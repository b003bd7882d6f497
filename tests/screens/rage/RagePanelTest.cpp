/*
 * Runs the whole rage screen on a hand-driven clock: opening after a win or a fail, charging rows,
 * buying, starting the level, closing, adverts and the reports sent along the way. Most tests set
 * powers, coins and rage level, push the screen with `opening()`, let it settle and then press
 * buttons or send the events its rows would send. Results are read from recorders for sounds,
 * fills, animations, page events and analytics. Timing checks count from the start of the move in,
 * and the level badge is tested on its own at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../ScreenAnalytics.hpp"
#include "RageTestSupport.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/display/Quad.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/rage/CurrentLevel.hpp"
#include "screens/rage/RageBuyButton.hpp"
#include "screens/rage/RageList.hpp"
#include "screens/rage/RageListDispatcher.hpp"
#include "screens/rage/RageListEvent.hpp"
#include "screens/rage/RageListRenderer.hpp"
#include "screens/rage/VevadAnimations.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {
namespace {

using testing::kPowerCount;
using testing::RageFixture;

// The panel builds its own meter, so the fixture cannot reach the rows directly and follows their
// fills through the shared dispatcher instead.
struct RagePanelTest : RageFixture, ::testing::Test {
    // The fill starts the meter was asked for, by key.
    std::vector<std::string> fills;

    RagePanelTest() {
        for (const auto& rage : rages.rages()) {
            const std::string key = rage->key();
            RageListDispatcher::instance().addEventListener(RageListEvent::START_RENDERER_RECIEVE_RAGE_ANIMATION + key,
                                                            this,
                                                            [this, key](platform::Event&) { fills.push_back(key); });
        }
    }
    // The dispatcher outlives this fixture; a listener left behind would write into a destroyed
    // `fills`.
    ~RagePanelTest() { RageListDispatcher::instance().removeAllListeners(this); }

    // Tells whether a sound was played at any time since the recorder was last emptied; order and
    // number do not matter.
    bool played(const std::string& sound) const {
        return std::find(rageSounds.played.begin(), rageSounds.played.end(), sound) != rageSounds.played.end();
    }
    // Pushes the screen and runs the loop until its move in has begun.
    std::shared_ptr<RagePanel> opening(int obtained, bool succeeded, int index = 0, bool showPlay = true) {
        auto panel = openRage(obtained, succeeded, index, showPlay);
        // Loading takes some turns of the loop. Stopping at the first frame in the opening state,
        // with at most five tries of 17 ms, gives the callers a start time that is exact to about
        // one frame.
        for (int i = 0; i < 5 && panel->state() != KivPanel::State::Opening; ++i) runtime.advance(17);
        EXPECT_EQ(panel->state(), KivPanel::State::Opening);
        return panel;
    }
    // Sends what a row's button sends, with the unit's key as data. The panel answers within the
    // call, so the tests check its state right after, without advancing the clock.
    void press(const std::string& type, const std::string& key) {
        RageListDispatcher::instance().dispatchEventWith(type, false, RageKeyData{key});
    }
};

TEST_F(RagePanelTest, AfterAFailedLevelTheScreenCoolsDownAndBringsItsButtonsInAtOnce) {
    own({"rage-increase-time-10"});
    setRage(1);
    // No level was obtained and the level was lost, so there are no new keys and the opening has
    // no fill to wait for.
    auto rage = opening(0, false, 1);
    EXPECT_EQ(rageSounds.packs, std::vector<int>{2});
    EXPECT_TRUE(played("ragePanelTransitionIn"));
    ASSERT_NE(rage->playButton(), nullptr);
    EXPECT_EQ(rage->playButton()->defaultSkin()->width(), 90);
    auto* skin = dynamic_cast<platform::Image*>(rage->playButton()->defaultSkin().get());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->texture(), assets.textures["btn_repeat_normal"]) << "the replay skin after a fail";
    EXPECT_TRUE(rage->newKeys().empty());
    EXPECT_FALSE(rage->openingDone());
    // The button already exists but stands below the stage, and comes in after the move in has
    // ended.
    EXPECT_GT(rage->playButton()->y(), kStageHeight - 1) << "out of sight while the screen moves in";

    // A little more than the 500 ms move in, which is enough here because no charge-up follows.
    runtime.advance(550);
    EXPECT_TRUE(rage->openingDone()) << "nothing to fill: the opening ends with the move in";
    EXPECT_TRUE(played("ragePanelFallIn"));
    EXPECT_EQ(rage->ninja()->currentType(), "vevad_coolDown");
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(rewards.popUps, 1) << "no rating prompt at index 1: the daily reward is asked for";
    runtime.advance(400);
    // `y` is the button's top edge, so its height is added before comparing with the stage's lower
    // edge less the 5 of margin.
    const double bottom = rage->playButton()->y() + rage->playButton()->height();
    EXPECT_NEAR(bottom, kStageHeight - 5, 1) << "Play rests in the bottom right corner";
    // Levels are counted from 0 inside the game and from 1 on the badge: index 1 reads "2".
    EXPECT_EQ(rage->badge()->number()->text(), "2");
}

TEST_F(RagePanelTest, AfterAWinTheEarnedRowsFillThenTheRedFlashThenTheButtons) {
    own({"rage-increase-time-10", "rage-survive-hit-1"});
    setRage(5);
    // Three levels were won and the rage level is now 5, so it stood at 2 before and the new
    // powers are 2, 3 and 4. `newKeys()` lists them from the top down.
    auto rage = opening(3, true);
    EXPECT_EQ(rage->newKeys(), (std::vector<std::string>{"rage-backpack", "rage-move-faster", "rage-survive-hit-1"}));
    const auto& rows = rage->list()->dataProvider();
    // Powers 0 and 2 are owned here, so the pointer belongs to the lowest power still locked, not
    // to the lowest of the new ones.
    auto pointerRow = std::find_if(rows.begin(), rows.end(),
                                   [](const std::any& r) { return std::any_cast<RageRowPtr>(r)->showPointer; });
    ASSERT_NE(pointerRow, rows.end());
    EXPECT_EQ(std::any_cast<RageRowPtr>(*pointerRow)->rage->key(), "rage-magnet-ability-42")
        << "the pointer on power 1";

    runtime.advance(500 + 750);  // the move in, and not quite the 0.8 s after it
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(flump.asked(VevadAnimations::LIBRARY)[1], "vevad_run") << "a win opens with the run in";
    int waited = 0;
    // Steps by single milliseconds to catch the moment of the first fill, so that the flash can be
    // timed from it. About 50 ms should remain; the cap of 200 ends the loop if the fill never
    // comes.
    while (fills.empty() && waited < 200) {
        runtime.advance(1);
        ++waited;
    }
    EXPECT_LT(waited, 100) << "the charge-up 0.8 s after the move in";
    EXPECT_TRUE(played("ragePanelChargeUp"));
    EXPECT_EQ(fills, std::vector<std::string>{"rage-survive-hit-1"}) << "one row at a time, the lowest first";
    EXPECT_EQ(rage->ninja()->currentType(), "vevad_firedUp");
    ASSERT_NE(rage->flash(), nullptr);
    // The flash is already on the screen at the start of the charge-up, but invisible until its
    // own delay has passed.
    EXPECT_EQ(rage->flash()->alpha(), 0);
    runtime.advance(600);  // the fill takes 0.5 s in all
    EXPECT_EQ(fills, (std::vector<std::string>{"rage-survive-hit-1", "rage-move-faster", "rage-backpack"}));
    EXPECT_TRUE(rage->openingDone());
    // One of the three is unlocked: the flash comes 0.4 + 0.5 s after the charge-up began.
    runtime.advance(900 - 600 - 40);
    ASSERT_NE(rage->flash(), nullptr);
    EXPECT_EQ(rage->flash()->alpha(), 0);
    runtime.advance(80);
    ASSERT_NE(rage->flash(), nullptr);
    EXPECT_GT(rage->flash()->alpha(), 0.6);
    runtime.advance(500);
    EXPECT_EQ(rage->flash(), nullptr) << "faded and removed";
}

TEST_F(RagePanelTest, PurchasesChargeFromTheOldRageLevelUp) {
    own({"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1", "rage-move-faster"});
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 20000);
    setRage(3);
    auto rage = opening(0, true);
    // The opening has to be over before a purchase, so that its own fills and animations do not
    // mix with those of the purchase.
    settle();
    press(RageListEvent::PRESS_BUY_RAGE, "rage-level");
    // Level 3 means that powers 0, 1 and 2 are charged; the fourth level charges power 3, which is
    // why a single fill starts.
    EXPECT_EQ(rage->rageLevel(), 4);
    EXPECT_EQ(fills, std::vector<std::string>{"rage-move-faster"}) << "power 3 only";
    EXPECT_EQ(rage->purchasedAbilities(), 1);
    settle();

    // Infinite rage, bought by the meter: every power from the old level up.
    fills.clear();
    ASSERT_NE(rage->list()->infinityButton(), nullptr);
    rage->list()->infinityButton()->dispatchEventWith(Button::TRIGGERED);
    // Infinite rage lifts the level from 4 to the number of powers. Power 4 is the one still
    // uncharged and the only one to fill; the four below must not fill again.
    EXPECT_EQ(rage->rageLevel(), kPowerCount);
    EXPECT_EQ(fills, std::vector<std::string>{"rage-backpack"});
    EXPECT_EQ(rage->purchasedAbilities(), 2);
    EXPECT_FALSE(rage->list()->infinityButton()->visible());

    // A purchase the player cannot pay changes nothing here.
    inventory.removeQuantity(CatalogItemKey::CURRENCY_SOFT, inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT));
    fills.clear();
    // With no coins left the store refuses. The level and the fills stay as they were, and the
    // listener that waits for a finished purchase must be gone as well, or a later purchase would
    // be handled twice.
    press(RageListEvent::PRESS_BUY_RAGE, "rage-level");
    EXPECT_EQ(rage->rageLevel(), kPowerCount);
    EXPECT_TRUE(fills.empty());
    EXPECT_FALSE(shop.hasEventListener(StoreEvent::PURCHASE_COMPLETE)) << "no listener left on the store";
}

TEST_F(RagePanelTest, UnlockingAPowerAddsARageLevelChargesItAndReportsTheFirstUseStep) {
    own({"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1"});
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 20000);
    setRage(3);
    auto rage = opening(0, true);
    settle();
    press(RageListEvent::PRESS_BUY_UNLOCK, "rage-move-faster");
    EXPECT_EQ(inventory.getQuantity("rage-move-faster"), 1);
    // An unlock does two things at once: the power enters the inventory and the rage level rises
    // by one, from 3 to 4, which charges the power just bought.
    EXPECT_EQ(rage->rageLevel(), 4);
    EXPECT_EQ(analytics.fueSteps, std::vector<int>{12});
    EXPECT_TRUE(played("ragePanelUnlockPower"));
    EXPECT_TRUE(played("vevadUnlockRageVO1"));
    EXPECT_EQ(fills, std::vector<std::string>{"rage-move-faster"}) << "the power the unlock charged";
    const auto effects = flump.asked(RageListRenderer::EFFECT_LIBRARY);
    // The count is exact: the lock-breaking effect belongs to the unlocked row and must be asked
    // for a single time.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), RageListRenderer::LOCK_BREAK), 1);
    EXPECT_EQ(rage->ninja()->currentType(), "vevad_firedUp") << "the charge-up's sequence replaces the power's";
}

// The virtual purchase names what was bought: a bought rage level the power it raged, while there is
// one at the new level; the cheap rage level and unlocked powers by their own keys.
TEST_F(RagePanelTest, EachPurchaseIsReportedAsAVirtualPurchaseUnderTheRageLevelKeyRule) {
    // At level 3 the bought level charges power 3, so the report names "rage-move-faster". At
    // level 5 the new level has no power of its own, as the powers end at index 4, and the report
    // falls back to "rage-level".
    const struct {
        const char* event;
        const char* key;
        int rageBefore;
        const char* itemKey;
        const char* itemType;
        int price;
    } cases[] = {
        {RageListEvent::PRESS_BUY_RAGE.c_str(), "rage-level", 3, "rage-move-faster", "Rage", 150},
        {RageListEvent::PRESS_BUY_RAGE.c_str(), "rage-level", 5, "rage-level", "Rage", 150},
        {RageListEvent::PRESS_BUY_RAGE.c_str(), "cheap-rage-level", 3, "cheap-rage-level", "Rage", 75},
        {RageListEvent::PRESS_BUY_UNLOCK.c_str(), "rage-backpack", 3, "rage-backpack", "RageLevel", 500},
    };
    own({"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1", "rage-move-faster"});
    // With a limit equal to the number of powers the purchase at level 5 could not raise anything,
    // and the fallback to the unit's own key could not be reached.
    inventory.setRageLevelLimit(kPowerCount + 1);  // room above the last power
    for (const auto& c : cases) {
        // A new recorder per case, so that `last()` cannot return the purchase of an earlier one.
        testing::ScopedScreenAnalytics real;
        inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 1000);
        if (inventory.getQuantity("rage-backpack") > 0) inventory.removeQuantity("rage-backpack", 1);
        setRage(c.rageBefore);
        auto rage = opening(0, true);
        settle();
        press(c.event, c.key);
        // Without a completed purchase the event looked up below would not belong to this case, so
        // the test stops here.
        ASSERT_EQ(rage->rageLevel(), c.rageBefore + 1) << c.key << " at " << c.rageBefore;
        const nlohmann::json* bought = real.last("PurchaseVirtual");
        ASSERT_NE(bought, nullptr) << c.key;
        const nlohmann::json expected = {{"Location", "RagePanel"},
                                         {"ItemKey", c.itemKey},
                                         {"ItemName", c.itemKey},
                                         {"ItemType", c.itemType},
                                         {"ItemQuantity", 1},
                                         {"PaymentItemKey", "currency-soft"},
                                         {"PaymentItemName", "currency-soft"},
                                         {"PaymentItemType", "SoftCurrency"},
                                         {"PaymentItemQuantity", c.price},
                                         {"TransactionResult", "Success"}};
        // Compares the listed fields and lets the report carry others besides.
        for (const auto& [key, value] : expected.items()) EXPECT_EQ((*bought)[key], value) << c.key << " " << key;
        EXPECT_FALSE(bought->contains("GamePlayId")) << c.key;
        ASSERT_NE(real.last("InventoryUpdate"), nullptr);
        // The purchase and the inventory change it caused must share one id, so that the two
        // reports can be matched.
        EXPECT_EQ((*bought)["TransactionId"], (*real.last("InventoryUpdate"))["TransactionId"]) << c.key;
        EXPECT_EQ(real.summaries().ragePanelSummary().numPurchasedAbilities, rage->purchasedAbilities()) << c.key;
        real.summaries().ragePanelSummary().numPurchasedAbilities = 0;
        // Taken off at once instead of closed, so no closing transition runs into the next case.
        panels.removePopUp(rage.get(), true);
        turn();
    }
}

TEST_F(RagePanelTest, ClosingTagsTheVisitsSummaryAndThenTheScreensOwnStageAndLevel) {
    testing::ScopedScreenAnalytics real;
    own({"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1", "rage-move-faster"});
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 1000);
    setRage(3);
    auto rage = opening(0, true);
    settle();
    press(RageListEvent::PRESS_BUY_RAGE, "rage-level");
    settle();
    tapOn(*rage->menuButton());
    std::vector<nlohmann::json> tags;
    // The recorder holds all events of the visit; the summaries are picked out by their tag, in
    // the order they were sent.
    for (const auto& [entry, map] : real.events) {
        if (entry == "tag:Rage Panel - Summary") tags.push_back(map);
    }
    ASSERT_EQ(tags.size(), 2u) << "the summary's, then the screen's own";
    // Coins and level appear as they were on arrival and as they are on leaving: 1000 less the 150
    // for one rage level gives 850, and level 3 becomes 4.
    const nlohmann::json summary = {
        {"Stage #", "f1"},
        {"Level #", "001"},
        {"# of Coins - Old", 1000},
        {"# of Coins - New", 850},
        {"Rage Level - Old", 3},
        {"Rage Level - New", 4},
        {"Ability Name", "rage-increase-time-10,rage-magnet-ability-42,rage-survive-hit-1,rage-move-faster"},
        {"Ability Cost", 1000}};
    for (const auto& [key, value] : summary.items()) EXPECT_EQ(tags[0][key], value) << key;
    // Compared as a whole, unlike the first tag, so any extra field in the screen's own tag fails
    // the test.
    EXPECT_EQ(tags[1], (nlohmann::json{{"Stage #", "f1"}, {"Level #", "001"}, {"Version", 0.0}}));
    EXPECT_TRUE(real.summaries().ragePanelSummary().abilities.empty()) << "reset for the next visit";
}

TEST_F(RagePanelTest, PlayDropsTheButtonsStartsTheLevelAndThenOnlyHidePanelCloses) {
    own({"rage-increase-time-10"});
    setRage(1);
    auto rage = opening(0, true, 0);
    settle();
    ASSERT_TRUE(rage->openingDone());
    tapOn(*rage->playButton());
    EXPECT_TRUE(rage->playPressed());
    EXPECT_EQ(rage->ninja()->currentType(), "vevad_run_out");
    // The balance no longer takes clicks once play is pressed, so the store cannot be opened while
    // the level is starting.
    EXPECT_TRUE(rage->balance()->clickLocked());
    EXPECT_EQ(floors.currentLevelPlay(), 0);
    EXPECT_EQ(rage->beginsRecorded(), 1) << "no advert with so few open levels: play begins at once";
    // The request to start the level waits for the buttons to drop out; nothing may be sent in the
    // same turn as the press.
    EXPECT_TRUE(sent.empty());
    runtime.advance(250);
    EXPECT_EQ(sent, std::vector<std::string>{KivPanelEvent::PLAY_GAME});
    EXPECT_EQ(rage->playButton(), nullptr) << "removed after its drop";
    ASSERT_NE(rage->loadingClip(), nullptr);
    EXPECT_EQ(rage->loadingClip()->parent(), rage.get());

    EXPECT_TRUE(backKey()) << "consumed";
    // After play the panel stays as the cover for the loading level. The back key is swallowed, so
    // three seconds later there is still one request and the panel is still up.
    runtime.advance(3000);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(panels.isPopUp(rage.get()));

    // The way out after play is this call from outside. It runs the closing transition and reports
    // a close that does not count as one without a play button.
    rage->hidePanel();
    runtime.advance(600);
    EXPECT_FALSE(onlyClose<RagePanelCloseData>().withoutPlayButton);
    EXPECT_FALSE(panels.isPopUp(rage.get()));
    // Disposal comes a turn after the panel has left the stack, so the disposed flag and the
    // released libraries are checked after it.
    turn();
    EXPECT_TRUE(rage->isDisposed());
    EXPECT_NE(std::find(flump.disposed.begin(), flump.disposed.end(), VevadAnimations::LIBRARY), flump.disposed.end());
    EXPECT_NE(std::find(flump.disposed.begin(), flump.disposed.end(), "flumpRageScreen"), flump.disposed.end());
    // The dispatcher is shared between visits; a listener left by this panel would answer the
    // purchases of the next one.
    EXPECT_EQ(RageListDispatcher::instance().listenerCount(RageListEvent::PRESS_BUY_RAGE), 0u);
}

TEST_F(RagePanelTest, WithoutPlayTheScreenClosesItselfTwoSecondsAfterItsOpening) {
    auto rage = opening(0, true, 3, false);
    EXPECT_EQ(rage->playButton(), nullptr);
    EXPECT_FALSE(rage->menuButton()->visible());
    // The move in takes 500 ms and the wait 2000, so this stops 50 ms short of the closing and the
    // next step goes 50 ms past it.
    runtime.advance(500 + 1950);
    EXPECT_EQ(rage->state(), KivPanel::State::Open);
    runtime.advance(100);
    EXPECT_EQ(rage->state(), KivPanel::State::Closing);
    EXPECT_TRUE(played("ragePanelTransitionOut"));
    runtime.advance(600);
    EXPECT_TRUE(onlyClose<RagePanelCloseData>().withoutPlayButton);
}

TEST_F(RagePanelTest, TheBackKeyClosesAtOnceWhileLoadingAndTheLateLoadBuildsNothing) {
    // Uses the plain helper because `opening()` would run the loop until loading is done, and this
    // test needs the screen still waiting for its assets.
    auto rage = openRage(0, true);
    EXPECT_TRUE(backKey());
    // Checked before any time passes: with nothing on the screen yet there is no transition to
    // play, so the close is reported at once.
    EXPECT_FALSE(onlyClose<RagePanelCloseData>().withoutPlayButton);
    runtime.advance(1000);
    EXPECT_EQ(closes.size(), 1u);
    EXPECT_EQ(rage->list(), nullptr);
    EXPECT_TRUE(rageSounds.packs.empty()) << "the folder's late answer starts nothing";
}

TEST_F(RagePanelTest, TheRatingPromptIsOfferedOnceBeforeTheThirteenthLevelAndWrittenThrough) {
    // Index 12 is the thirteenth level, since levels count from 0. The rating prompt takes the
    // place of the daily reward on this visit.
    auto first = opening(0, true, 12);
    settle();
    EXPECT_EQ(ratePrompts, 1);
    EXPECT_EQ(rewards.popUps, 0);
    // The stored index is what keeps the prompt from coming back. It is also forced out at once,
    // as the next line checks.
    EXPECT_EQ(settings.values["gameRateTriedInLevel"].textForm(), "12");
    EXPECT_NE(std::find(settings.forced.begin(), settings.forced.end(), "gameRateTriedInLevel"), settings.forced.end());
    first->hidePanel();
    settle();

    // The same level again finds its index stored, so the prompt stays away and the daily reward
    // is asked for instead.
    auto second = opening(0, true, 12);
    settle();
    EXPECT_EQ(ratePrompts, 1) << "never twice for the same level";
    EXPECT_EQ(rewards.popUps, 1);
    second->hidePanel();
    settle();
}

TEST_F(RagePanelTest, AnAdvertAfterPlayCoversTheGameAndPlayBeginsOnceWhenItEnds) {
    openTenLevels();
    ASSERT_GT(floors.numOpenedLevels(), 8);
    int suspends = 0;
    // The callback holds a reference to a local counter, so the listener has to be removed before
    // the test returns.
    runtime.addEventListener(platform::Runtime::DEACTIVATE, this, [&](platform::Event&) { ++suspends; });

    // Three plays lead to the interstitial, and later in this test six lead to the video. More
    // than eight open levels are needed for either, hence the setup above.
    depot.setData(DepotKey::NUM_PLAYS, 3);
    adverts.interstitialSupported = true;
    adverts.interstitialCached = true;
    auto rage = opening(0, true, 2);
    settle();
    tapOn(*rage->playButton());
    EXPECT_EQ(suspends, 1) << "the interstitial covers the game";
    // Play is recorded as begun when the advert ends, while the level itself is requested after
    // the usual drop of the buttons.
    EXPECT_EQ(rage->beginsRecorded(), 0);
    runtime.advance(250);
    EXPECT_EQ(sent, std::vector<std::string>{KivPanelEvent::PLAY_GAME}) << "the advert does not hold the level up";
    runtime.advance(RageAdvertsStandIn::DEFAULT_SHOW_MS);
    EXPECT_TRUE(runtime.isActive());
    // The interstitial ends with two events, dismissed and closed. Both can end the wait, but just
    // the first may record the beginning.
    EXPECT_EQ(rage->beginsRecorded(), 1) << "dismissed and closed: one begin";
    EXPECT_EQ(analytics.count("BeginGamePlay"), 1);
    rage->hidePanel();
    settle();

    // Six plays: the video when one is loaded; its start does not end the wait, its stop does.
    depot.setData(DepotKey::NUM_PLAYS, 6);
    adverts.videoLoaded = true;
    // The requests of the first visit are dropped; the second visit has its own panel and so its
    // own count of beginnings.
    sent.clear();
    auto next = opening(0, true, 2);
    settle();
    tapOn(*next->playButton());
    EXPECT_EQ(suspends, 2);
    EXPECT_EQ(next->beginsRecorded(), 0);
    runtime.advance(RageAdvertsStandIn::DEFAULT_SHOW_MS + 300);
    EXPECT_EQ(next->beginsRecorded(), 1);
    next->hidePanel();
    settle();
    runtime.removeAllListeners(this);
}

TEST_F(RagePanelTest, AShownAdvertSuspendsTheApplicationUntilItEnds) {
    int suspends = 0, resumes = 0;
    runtime.addEventListener(platform::Runtime::DEACTIVATE, this, [&](platform::Event&) { ++suspends; });
    runtime.addEventListener(platform::Runtime::ACTIVATE, this, [&](platform::Event&) { ++resumes; });
    std::vector<std::string> ends;
    for (const std::string& type :
         {IRageAdverts::DISMISS_AD, IRageAdverts::CLOSE_AD, IRageAdverts::AD_STARTED, IRageAdverts::AD_STOPPED}) {
        // Adverts report their ends as separate events; writing all four kinds into one list
        // checks their order as well as their number.
        adverts.addEventListener(type, this, [&ends, type](platform::Event&) { ends.push_back(type); });
    }
    adverts.interstitialSupported = true;
    EXPECT_FALSE(adverts.preloadInterstitialAd(IRageAdverts::INTERSTITIAL_NETWORK, true)) << "nothing cached";
    adverts.interstitialCached = true;
    EXPECT_TRUE(adverts.preloadInterstitialAd(IRageAdverts::INTERSTITIAL_NETWORK, true));
    // The suspension happens within the call that shows the advert, before the clock moves, so the
    // game cannot run on underneath for a frame.
    EXPECT_EQ(suspends, 1);
    EXPECT_FALSE(runtime.isActive());
    runtime.advance(RageAdvertsStandIn::DEFAULT_SHOW_MS + 20);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(runtime.isActive());
    adverts.videoLoaded = true;
    adverts.showFlexAd();
    EXPECT_EQ(suspends, 2);
    runtime.advance(RageAdvertsStandIn::DEFAULT_SHOW_MS + 20);
    // Suspends and resumes must pair up: two adverts, two of each, or the game would be left
    // standing still after one of them.
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(ends, (std::vector<std::string>{IRageAdverts::DISMISS_AD, IRageAdverts::CLOSE_AD,
                                              IRageAdverts::AD_STARTED, IRageAdverts::AD_STOPPED}));
    // These callbacks refer to locals of this test and have to go before those locals do.
    runtime.removeAllListeners(this);
    adverts.removeAllListeners(this);
}

TEST_F(RagePanelTest, TheBadgeKeepsItsLevelNumberOnItsPlateAndOffItsRibbon) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    // Picture sizes are whole pixels, so the scale is cut to an integer for them; the positions
    // below use the unrounded factor.
    const int unit = static_cast<int>(s);
    picture(CurrentLevel::BASE, 48 * unit, 50 * unit, 0xFF6A58C4);
    picture(CurrentLevel::SCROLL, 41 * unit, 12 * unit, 0xFFFFE7A8);
    // Digits get a fixed size of 18 by 26 units, so the number's width follows from its length and
    // the checks do not depend on real artwork.
    for (char d = '0'; d <= '9'; ++d)
        picture(CurrentLevel::DIGIT_PREFIX + d + CurrentLevel::DIGIT_SUFFIX, 18 * unit, 26 * unit, 0xFFFFFFFF);
    const auto plate = LevelNode::discArea(48 * s);
    // One, two and three digits: at 18 units apiece, three of them would take 54 on a plate
    // picture of 48, so the number has to be fitted and not just placed.
    for (const char* value : {"7", "12", "63", "120"}) {
        auto badge = std::make_shared<CurrentLevel>();
        badge->init(value, 1);
        ASSERT_NE(badge->number(), nullptr);
        // Measured in the badge's own coordinates, the same ones as the plate area, so scaling and
        // offset of the number are included.
        const auto drawn = badge->number()->getBounds(badge.get());
        EXPECT_GE(drawn.x, plate.x - 0.01) << value << " spills over the plate";
        EXPECT_LE(drawn.right(), plate.right() + 0.01) << value << " spills over the plate";
        EXPECT_LE(drawn.bottom(), LevelNode::RIBBON_TOP * s + 0.01) << value << " sinks into the ribbon";
        // The plate picture is 48 units wide, so its middle lies at 24. The small tolerance takes
        // up rounding in the scaling.
        EXPECT_NEAR(drawn.x + drawn.width * 0.5, 24 * s, 0.01) << value << " is centred";
    }
}

}  // namespace
}  // namespace quorvale
