/*
 * Drives the rage meter, a scrolling list with one row per power, without the panel around it.
 * Rows reach the list as its data provider, and the list talks to its tiles and to the outside
 * through events on the shared RageListDispatcher, which the fixture listens to and records. A
 * test sets owned powers, rage level and coins first and then builds the list, since buttons and
 * hints are chosen from that state. Rows run top down while powers count from the bottom, so the
 * helpers translate between the two.
 */
#include <gtest/gtest.h>

#include "RageTestSupport.hpp"
#include "app/utils/Utils.hpp"
#include "platform/display/TouchPhase.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/common/FUEFingerClip.hpp"
#include "screens/rage/RageBuyButton.hpp"
#include "screens/rage/RageList.hpp"
#include "screens/rage/RageListDispatcher.hpp"
#include "screens/rage/RageListEvent.hpp"
#include "screens/rage/RageListRenderer.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"

namespace quorvale {
namespace {

using testing::kPowerCount;
using testing::RageFixture;

struct RageListTest : RageFixture, ::testing::Test {
    std::shared_ptr<RageList> list;
    std::vector<RageFillData> fillData;
    std::vector<std::string> fillKeys;
    int completes = 0;
    std::vector<std::string> reviews;

    // Start events carry the power's key in their name, so one listener is needed per power. Both
    // the key and a copy of the fill data are stored, in the order the fills begin.
    RageListTest() {
        auto& dispatcher = RageListDispatcher::instance();
        for (const auto& rage : rages.rages()) {
            const std::string key = rage->key();
            dispatcher.addEventListener(RageListEvent::START_RENDERER_RECIEVE_RAGE_ANIMATION + key, this,
                                        [this, key](platform::Event& e) {
                                            fillKeys.push_back(key);
                                            fillData.push_back(*e.dataAs<RageFillData>());
                                        });
        }
        dispatcher.addEventListener(RageListEvent::COMPLETE_RAGE_LIST_ANIMATION, this,
                                    [this](platform::Event&) { ++completes; });
        dispatcher.addEventListener(RageListEvent::PRESS_FOR_REVIEW, this,
                                    [this](platform::Event& e) { reviews.push_back(e.dataAs<RageKeyData>()->key); });
    }
    // The dispatcher is shared and outlives the fixture, so the callbacks holding `this` must go
    // before the object does.
    ~RageListTest() {
        RageListDispatcher::instance().removeAllListeners(this);
        if (list) {
            list->destroy();
            list->removeFromParent(true);
        }
    }

    // The meter over the powers as they stand, `rows` rows in view; marked: powers charged by the last level.
    void makeList(int rows = 7, std::initializer_list<int> marked = {}) {
        // A test may call this repeatedly; the previous list is destroyed and taken off the stage
        // first, so that its tiles do not go on listening beside the new ones.
        if (list) {
            list->destroy();
            list->removeFromParent(true);
        }
        list = KivTileList::create<RageList>(rows, 1, 112, 55);
        std::vector<std::any> items;
        for (int r = 0; r < kPowerCount; ++r) {
            auto row = std::make_shared<RageRow>();
            // Row 0 is the top of the meter and holds the highest power: with five powers, row 0
            // gets power 4 and row 4 gets power 0.
            row->rage = rages.rages()[static_cast<std::size_t>(kPowerCount - 1 - r)];
            for (int power : marked) row->justrecieved = row->justrecieved || power == kPowerCount - 1 - r;
            items.emplace_back(row);
        }
        stage->addChild(list);
        list->setDataProvider(std::move(items));
    }
    // Null when the power's row is scrolled out of view and has no tile.
    std::shared_ptr<RageListRenderer> tileOf(int power) const { return list->tileAt(kPowerCount - 1 - power); }
    RageRowPtr rowOf(int power) const {
        return std::any_cast<RageRowPtr>(list->dataProvider()[static_cast<std::size_t>(kPowerCount - 1 - power)]);
    }
    // The inventory is changed by adding and removing, so the target is reached by the difference:
    // from 0 to 499 adds 499, from 499 to 500 adds 1.
    void setCoins(int coins) {
        const int now = inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT);
        if (coins > now) inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, coins - now);
        if (coins < now) inventory.removeQuantity(CatalogItemKey::CURRENCY_SOFT, now - coins);
    }
};

struct ButtonCase {
    std::vector<const char*> owned;
    int rage;
    // Per power, bottom first: the unit its button sells ("" for no button).
    std::vector<std::string> units;
};

TEST_F(RageListTest, EachRowOffersTheUnlockOrTheChargeItsPowerNeeds) {
    const std::string lock = RageBuyButton::ICON_UNLOCK;
    // A button sits on the row whose index equals the rage level: at level 2 with three powers
    // owned, powers 0 and 1 are charged and power 2 sells the next level. If that power is still
    // locked, the row sells its unlock instead.
    const std::vector<ButtonCase> cases{
        {{}, 0, {"rage-increase-time-10", "", "", "", ""}},
        {{"rage-increase-time-10"}, 1, {"", "rage-magnet-ability-42", "", "", ""}},
        {{"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1"}, 2, {"", "", "rage-level", "", ""}},
        // The lock button of "rage-move-faster" unlocks that power; only its charge is the cheap level.
        {{"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1"},
         3,
         {"", "", "", "rage-move-faster", ""}},
        {{"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1", "rage-move-faster"},
         3,
         {"", "", "", "cheap-rage-level", ""}},
        // Infinite rage charges every power: the locked ones offer their unlock.
        {{"rage-increase-time-10", "infinite-rage-level"},
         0,
         {"", "rage-magnet-ability-42", "rage-survive-hit-1", "rage-move-faster", "rage-backpack"}},
    };
    for (const ButtonCase& c : cases) {
        inventory.reset();
        for (const char* key : c.owned) inventory.addQuantity(key, 1);
        setRage(c.rage);
        makeList();
        for (int power = 0; power < kPowerCount; ++power) {
            auto tile = tileOf(power);
            // Seven rows in view hold all five powers, so no tile may be missing here.
            ASSERT_NE(tile, nullptr);
            const std::string label = "rage " + std::to_string(c.rage) + " power " + std::to_string(power);
            const std::string& unit = c.units[static_cast<std::size_t>(power)];
            if (unit.empty()) {
                EXPECT_EQ(tile->button(), nullptr) << label;
                continue;
            }
            ASSERT_NE(tile->button(), nullptr) << label;
            EXPECT_EQ(rowOf(power)->puKey, unit) << label;
            // The button's own `puKey()` names its icon, lock or lightning charge, while the row's
            // `puKey` names the unit that is sold. The two level units share one icon; an unlock
            // unit is the power's own key.
            const bool charge = unit == "rage-level" || unit == "cheap-rage-level";
            EXPECT_EQ(tile->button()->puKey(), charge ? RageBuyButton::ICON_CHARGE : lock) << label;
            EXPECT_EQ(tile->button()->priceText(), Utils::formatScore(shop.getCost(unit, "currency-soft"))) << label;
            EXPECT_EQ(tile->chainShown(), rages.rages()[static_cast<std::size_t>(power)]->locked()) << label;
        }
    }
}

TEST_F(RageListTest, NewChargesFillBottomFirstInHalfASecondThenTheMeterReportsOnce) {
    own({"rage-increase-time-10"});
    setRage(3);
    makeList(7, {0, 1, 2});
    EXPECT_FALSE(tileOf(1)->redShown()) << "an earned row waits for its fill";
    // The keys come in top first, yet the recorded fills must run from the bottom up; the expected
    // list below is the reverse of this one.
    list->showIncreseRageLevel({"rage-survive-hit-1", "rage-magnet-ability-42", "rage-increase-time-10"});
    EXPECT_TRUE(list->gesturesLocked());
    runtime.advance(1000);
    EXPECT_EQ(fillKeys,
              (std::vector<std::string>{"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1"}));
    ASSERT_EQ(fillData.size(), 3u);
    // The half second is shared among the fills: three rows get about 0.167 s each, so more rows
    // fill faster and the total stays the same.
    for (const auto& fill : fillData) EXPECT_NEAR(fill.time, 0.5 / 3, 1e-9);
    EXPECT_FALSE(fillData[0].backEase);
    EXPECT_FALSE(fillData[1].backEase);
    EXPECT_TRUE(fillData[2].backEase) << "the last row with the back ease";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(list->gesturesLocked());
    EXPECT_TRUE(tileOf(1)->redShown());
    EXPECT_DOUBLE_EQ(tileOf(1)->redScale(), 1.0);
    // The mark is cleared once the row has filled; a row that kept it would go on waiting for a
    // fill.
    EXPECT_FALSE(rowOf(2)->justrecieved);
}

TEST_F(RageListTest, ARowWithoutATileIsDrawnChargedWhenItScrollsInAndPooledTilesHearOnlyTheirKey) {
    own({"rage-increase-time-10"});
    setRage(1);
    // Two rows in view need a third tile for the row that scrolls in, so powers 1 and 0 have none.
    makeList(2, {0});  // three rows have tiles: powers 4, 3 and 2
    ASSERT_EQ(tileOf(0), nullptr);
    list->showIncreseRageLevel({"rage-increase-time-10"});
    // Checked without advancing the clock. Waiting for a tile that does not exist would leave the
    // gestures locked, so completion has to come within the call itself.
    EXPECT_EQ(completes, 1) << "nothing to fill: done at once";
    EXPECT_FALSE(list->gesturesLocked());
    EXPECT_FALSE(rowOf(0)->justrecieved);

    auto& dispatcher = RageListDispatcher::instance();
    const std::string backpack = RageListEvent::START_RENDERER_RECIEVE_RAGE_ANIMATION + "rage-backpack";
    const std::string time = RageListEvent::START_RENDERER_RECIEVE_RAGE_ANIMATION + "rage-increase-time-10";
    // A listener count of two is the fixture's own listener plus one tile; the numbers below are
    // read the same way.
    EXPECT_EQ(dispatcher.listenerCount(backpack), 2u) << "this test and the backpack's tile";
    // The lowest position brings power 0 into view and reuses tiles from the top, which must swap
    // their old key's listener for the new one.
    list->setPosition(list->minPos());
    ASSERT_NE(tileOf(0), nullptr);
    EXPECT_TRUE(tileOf(0)->redShown()) << "charged, though its fill never ran";
    EXPECT_EQ(tileOf(4), nullptr);
    EXPECT_EQ(dispatcher.listenerCount(backpack), 1u) << "the reused tile no longer hears the backpack";
    EXPECT_EQ(dispatcher.listenerCount(time), 2u);
}

TEST_F(RageListTest, FirstUseHintsFollowThePowersStepsAndTheCoins) {
    own({"rage-increase-time-10", "rage-magnet-ability-42", "rage-survive-hit-1"});
    setRage(3);
    // One coin short of the 500 at which the unlock finger appears on the next locked power.
    setCoins(499);
    makeList();
    EXPECT_TRUE(list->fingers().empty()) << "499 coins: no unlock finger";
    EXPECT_EQ(list->arrow(), nullptr) << "the buy step's power is charged";
    setCoins(500);
    // Rebuilt after the coins changed, so that the hints are worked out again for the new balance.
    makeList();
    ASSERT_EQ(list->fingers().count("rage-move-faster"), 1u);

    inventory.reset();
    setRage(0);
    makeList();
    ASSERT_NE(list->arrow(), nullptr) << "the buy step's power is not charged yet";
    EXPECT_NE(list->infinityButton(), nullptr);
    own({"infinite-rage-level"});
    makeList();
    EXPECT_EQ(list->infinityButton(), nullptr) << "infinite rage owned: no button";
}

TEST_F(RageListTest, ATapOnAChargedOwnedRowAsksToShowItsPower) {
    own({"rage-increase-time-10"});
    setRage(1);
    makeList();
    // Needed before the taps: the tests that touch or swipe the list initialize it first, the
    // others leave it out.
    list->initialize();
    auto tile = tileOf(0);
    ASSERT_NE(tile, nullptr);
    tapOn(*tile);
    EXPECT_EQ(reviews, std::vector<std::string>{"rage-increase-time-10"});
    // Power 2 is neither owned nor charged, so the number of requests stays at one.
    tapOn(*tileOf(2));  // locked
    EXPECT_EQ(reviews.size(), 1u);
}

TEST_F(RageListTest, TheMeterFollowsTheFingerStopsAtItsEndsAndANewTouchCutsAGlide) {
    makeList(2);  // five rows, two in view
    list->initialize();
    ASSERT_NE(list->gesture(), nullptr);
    // Sends the swipe event straight to the list's gesture controller, so the numbers below depend
    // on the list alone and not on how touches are recognised.
    auto swipe = [&](double velocityY, const std::string& phase) {
        SwipeGestureEventData data;
        data.velocity.y = velocityY;
        data.touchPhase = phase;
        list->gesture()->dispatchEventWith(GestureControllerEvent::SWIPE, false, data);
    };
    const double lowest = list->minPos();
    // Five rows less two in view leave 3 * 55 = 165, and 0.3 * 40 = 12 more for the cap, so the
    // lowest position is -177.
    EXPECT_NEAR(lowest, -3 * 55 - 0.3 * 40, 1e-9) << "three rows below the view and a little of the cap";
    swipe(10, platform::TouchPhase::MOVED);
    EXPECT_DOUBLE_EQ(list->position(), -15) << "1.5 times the finger's move, upward scrolls down";
    // A move of 1000 would lead to -1515 and is held at the lowest position; the one back by 1000
    // would overshoot the top and is held at 0.
    swipe(1000, platform::TouchPhase::MOVED);
    EXPECT_DOUBLE_EQ(list->position(), lowest);
    swipe(-1000, platform::TouchPhase::MOVED);
    EXPECT_DOUBLE_EQ(list->position(), 0);
    // A release glides ten times the last move over 0.6 s; a new touch stops the glide where it is.
    swipe(6, platform::TouchPhase::ENDED);
    runtime.advance(100);
    const double midway = list->position();
    EXPECT_LT(midway, 0);
    // A last move of 6 glides 60 in all, so after 100 of the 600 ms the list must be under way but
    // short of -60.
    EXPECT_GT(midway, -60);
    swipe(0, platform::TouchPhase::BEGAN);
    // Longer than the glide's remaining 500 ms, so a glide that was not cut would have moved the
    // list by now.
    runtime.advance(1000);
    EXPECT_DOUBLE_EQ(list->position(), midway);
    // While rows fill, the meter does not scroll.
    list->showIncreseRageLevel({"rage-backpack"});
    swipe(10, platform::TouchPhase::MOVED);
    EXPECT_TRUE(list->gesturesLocked());
    EXPECT_DOUBLE_EQ(list->position(), midway);
}

}  // namespace
}  // namespace quorvale
