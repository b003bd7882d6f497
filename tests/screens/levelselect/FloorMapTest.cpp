/*
 * Checks the scrolling map of floors, first as a bare list and then inside the whole level select.
 * mapOf() builds a list from level counts to test offsets, scrolling, drags and flings, with
 * swipe() feeding gesture events to it. The later tests set stars, coins and the movie mode, call
 * openSelect() and follow a floor from locked to open, bought with coins or earned with stars.
 * They also check that arrows, blinks and movie requests end with the screen, and that a purchase
 * is reported once it succeeds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../ScreenAnalytics.hpp"
#include "LevelSelectTestSupport.hpp"
#include "screens/levelselect/ComingSoon.hpp"
#include "screens/levelselect/FloorList.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectRenderer.hpp"
#include "screens/levelselect/LevelSelectRendererBack.hpp"
#include "screens/levelselect/Lock.hpp"
#include "toolkit/text/KivTextureTextField.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"

namespace quorvale {
namespace {

struct FloorMap : testing::LevelSelectFixture, ::testing::Test {
    double H = FloorList::RENDERER_HEIGHT * CommonConstants::ASSETS_SCALE_FACTOR;

    // A map of floors with these level counts, the top floor first, and no floor behind them.
    std::shared_ptr<FloorList> mapOf(const std::vector<int>& counts) {
        std::vector<FloorDescriptor> records;
        for (int n : counts) {
            FloorDescriptor record;
            record.levelIds.assign(static_cast<std::size_t>(n), "x");
            records.push_back(record);
        }
        auto map = stage->addChild(std::make_shared<FloorList>());
        map->setDataProvider(records);
        map->initialize();
        return map;
    }
    void swipe(FloorList& map, double dy, const std::string& phase) {
        SwipeGestureEventData data;
        data.velocity.y = dy;
        data.touchPhase = phase;
        // Dispatched from the list's own gesture controller, so no touch points are needed. dy
        // goes in unscaled, and the factors seen in the drag test come from the list.
        map.nodesList()->gesture()->dispatchEventWith(GestureControllerEvent::SWIPE, false, data);
    }
};

TEST_F(FloorMap, FloorsStackOnTheStairsOfTheFloorBelowAndTheViewOpensOnTheCurrentLevel) {
    // The distance the map scrolls for one level, cut to a whole number, so ten steps may come out
    // slightly under H.
    const double step = std::trunc(H * 0.1);
    const struct {
        const char* name;
        std::vector<int> counts;
        // In these cases a floor sits below the one above it by a tenth of a tile for each of its
        // own levels: {10, 6, 10} puts the six at 0.6 and the last ten at 0.6 + 1 = 1.6. The
        // scroll limit is the last offset negated, except that the map of ten levels in all gets 0
        // although its second tile is at 0.6.
        std::vector<double> tileY;  // in tile heights
        double minPos;              // in tile heights
    } cases[] = {
        {"six full floors and one to come", {0, 10, 10, 10, 10, 10, 10}, {0, 1, 2, 3, 4, 5, 6}, -6},
        {"a floor of six under a full one", {10, 6, 10}, {0, 0.6, 1.6}, -1.6},
        {"ten levels in all", {4, 6}, {0, 0.6}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = mapOf(c.counts);
        const auto& ys = map->nodesList()->tileY();
        ASSERT_EQ(ys.size(), c.tileY.size());
        for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.tileY[i] * H, 1e-6) << i;
        EXPECT_NEAR(map->nodesList()->minPos(), c.minPos * H, 1e-6);
        map->destroy();
        map->removeFromParent(true);
    }

    auto map = mapOf({0, 10, 10, 10, 10, 10, 10});
    // The first five levels share the lowest position. From there the map moves one step per
    // level, so level 15 is 15 - 5 = 10 steps up.
    for (int n = 1; n <= 5; ++n) {
        map->scrollToLevel(n);
        EXPECT_DOUBLE_EQ(map->nodesList()->position(), -6 * H) << n;
    }
    map->scrollToLevel(15);
    EXPECT_DOUBLE_EQ(map->nodesList()->position(), -6 * H + 10 * step);
    // The nodes run over 6 H and the walls over 3 H. Ten steps bring the nodes to about -5 H, a
    // ratio of about 5/6, so the walls stand near -2.5 H.
    EXPECT_NEAR(map->backgroundList()->position(), (-6 * H + 10 * step) / (-6 * H) * -3 * H, 1e-6)
        << "the walls follow by ratio over their own range";
    map->scrollToLevel(200);
    EXPECT_DOUBLE_EQ(map->nodesList()->position(), 0);
    EXPECT_DOUBLE_EQ(map->backgroundList()->position(), 0);

    auto flat = mapOf({4, 6});
    flat->scrollToLevel(9);
    EXPECT_DOUBLE_EQ(flat->nodesList()->position(), 0) << "ten levels cannot scroll";
    // The range of the nodes is zero here, so the ratio used for the walls has nothing to divide
    // by; they have to rest at 0.
    EXPECT_DOUBLE_EQ(flat->backgroundList()->position(), 0);
}

TEST_F(FloorMap, ADragMovesOneAndAHalfTimesTheFingerAndAReleaseFlingsUntilTheNextDrag) {
    auto map = mapOf({0, 10, 10, 10});
    // Level 12 lies seven steps above the bottom, which leaves room for the moves of 15 and 40
    // below without meeting the limit.
    map->scrollToLevel(12);
    const double start = map->nodesList()->position();
    swipe(*map, 10, "moved");  // the finger moved up: lower floors come into view
    EXPECT_DOUBLE_EQ(map->nodesList()->position(), start - 15);
    swipe(*map, 4, "ended");
    ASSERT_NE(map->nodesList()->flingTween(), nullptr);
    runtime.advance(700);
    // The fling carries on from where the drag left off and covers ten times the release speed, 4
    // giving 40.
    EXPECT_NEAR(map->nodesList()->position(), start - 15 - 40, 1e-6);

    swipe(*map, -4, "ended");
    runtime.advance(200);
    const double stopped = map->nodesList()->position();
    // A speed of 0 adds no movement of its own, so a later change could only be the old fling
    // still running.
    swipe(*map, 0, "moved");  // a new drag stops the fling where it is
    runtime.advance(600);
    EXPECT_DOUBLE_EQ(map->nodesList()->position(), stopped);
}

TEST_F(FloorMap, StairsFollowTheLevelCountAndTheLockStaysInView) {
    // Two levels share a stair, rounded up: 6 give 3 and 1 gives 1. Counts outside 1 to 10, here
    // 0, -1 and 11, give the full 5.
    for (const auto& [levels, visible] :
         std::vector<std::pair<int, int>>{{6, 3}, {10, 5}, {0, 5}, {11, 5}, {-1, 5}, {1, 1}})
        EXPECT_EQ(LevelSelectRendererBack::visibleStairs(levels), visible) << levels;

    const auto bands = LevelSelectRenderer::bandsFor(100, 1);
    EXPECT_DOUBLE_EQ(bands.topTo, -92.5);
    EXPECT_DOUBLE_EQ(bands.bottomFrom, 132.5);
    EXPECT_DOUBLE_EQ(bands.least, 20);
    EXPECT_DOUBLE_EQ(bands.greatest, 225);
    // Between topTo and bottomFrom the lock rests at 132.5. Outside, it shifts against the tile by
    // the distance past the edge: -150 is 57.5 beyond -92.5, giving 190, and 200 is 67.5 beyond
    // 132.5, giving 65. -300 would give 340 and stops at the greatest offset, 225.
    const struct { double tileTop, expected; } cases[] = {{-150, 190}, {-300, 225}, {200, 65}, {0, 132.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LevelSelectRenderer::lockOffset(bands, c.tileTop, 100, 132.5, 1), c.expected) << c.tileTop;
}

TEST_F(FloorMap, AFloorIsBoughtOnlyWithEnoughCoinsAndOpensAfterItsChainBreak) {
    finishLevel("001", 2);
    finishLevel("002", 1);
    finishLevel("003", 2);  // five of six stars
    // The refused purchase has to come first: once bought, the floor stays open in the tower and
    // would have no lock to tap on another pass.
    const struct {
        int coins;
        bool bought;
    } cases[] = {{100, false}, {2000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT,
                              c.coins - inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT));
        screenSounds.played.clear();
        flump.mode = hud_test::FakeFlump::Mode::Missing;  // the chain-break then ends at once
        auto select = openSelect();
        auto tile = select->floorList()->nodesList()->floorTiles()[1];
        ASSERT_NE(tile->lock(), nullptr);
        auto button = tile->lock()->buyButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(tile->lock()->counter()->text(), "5/6");
        EXPECT_EQ(tile->lock()->price(), 1050);
        tapOn(*button);
        // Whether the purchase goes through or not, the tile must have dropped its store listener
        // by the time the tap returns.
        EXPECT_FALSE(tile->listeningToStore());
        const bool open = !tower.floors()[1]->locked();
        EXPECT_EQ(open, c.bought);
        EXPECT_EQ(inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT), c.bought ? c.coins - 1050 : c.coins);
        EXPECT_EQ(std::count(screenSounds.played.begin(), screenSounds.played.end(), "levelChainBreak"),
                  c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(tile->lock(), nullptr);
            ASSERT_EQ(tile->nodes().size(), 2u) << "rebuilt as open";
            EXPECT_TRUE(tile->nodes()[0]->opened());
            EXPECT_EQ(tile->background()->chain(), nullptr);
        } else {
            EXPECT_NE(tile->lock(), nullptr);
            EXPECT_TRUE(tile->nodes().empty());
        }
        panels.removePopUp(select, true);
        turn();
    }
}

TEST_F(FloorMap, AFloorOpenedByStarsBreaksItsChainOnceThenShowsItsNodes) {
    finishLevel("001", 3);
    finishLevel("002", 2);
    finishLevel("003", 1);  // six stars: t2 opens while the level select is closed
    ASSERT_FALSE(tower.floors()[1]->locked());
    // The movie request stays open in this mode, which holds the tile in the middle of its
    // chain-break: floor already open, lock still shown, no nodes yet.
    flump.mode = hud_test::FakeFlump::Mode::Later;
    auto select = openSelect();
    auto tile = select->floorList()->nodesList()->floorTiles()[1];
    EXPECT_TRUE(tile->chainBreakStarted());
    EXPECT_NE(tile->lock(), nullptr) << "the lock stays for the length of the chain-break";
    EXPECT_TRUE(tile->nodes().empty());
    EXPECT_EQ(std::count(screenSounds.played.begin(), screenSounds.played.end(), "levelChainBreak"), 1);
    EXPECT_EQ(tile->lock()->buyButton(), nullptr) << "an open floor is not for sale";
    // The movie cannot be had: the chain-break ends at once, as after the movie.
    flump.mode = hud_test::FakeFlump::Mode::Missing;
    flump.answer();
    EXPECT_EQ(tile->lock(), nullptr);
    ASSERT_EQ(tile->nodes().size(), 2u);
    EXPECT_TRUE(tile->nodes()[0]->opened());
    panels.removePopUp(select, true);
    turn();

    // Played once per run: the next appearance shows the open floor straight away.
    screenSounds.played.clear();
    // This opens a new screen with new tiles, so the record that the break was played has to
    // outlive the old ones.
    auto again = openSelect();
    auto next = again->floorList()->nodesList()->floorTiles()[1];
    EXPECT_FALSE(next->chainBreakStarted());
    EXPECT_EQ(next->nodes().size(), 2u);
    EXPECT_EQ(std::count(screenSounds.played.begin(), screenSounds.played.end(), "levelChainBreak"), 0);
}

TEST_F(FloorMap, ArrowsHintsAndBlinksEndWithTheTile) {
    // 001 open without stars: its arrow comes after five seconds, unless the tile goes first.
    auto select = openSelect();
    auto bottom = select->floorList()->nodesList()->floorTiles().back();
    EXPECT_TRUE(bottom->arrows().empty());
    EXPECT_EQ(bottom->pendingArrows(), 1u);
    runtime.advance(5100);
    EXPECT_EQ(bottom->arrows().size(), 1u);
    panels.removePopUp(select, true);
    turn();

    auto early = openSelect();
    auto tile = early->floorList()->nodesList()->floorTiles().back();
    // The tile goes while its arrow is still pending. Running 6000 ms, past the five-second delay,
    // shows that the wait was dropped with it.
    tile->destroy();
    runtime.advance(6000);
    EXPECT_TRUE(tile->arrows().empty());
    panels.removePopUp(early, true);
    turn();

    // After a rage screen without Play: hinted levels get their arrow at once and the lock blinks.
    finishLevel("001", 1);
    finishLevel("002", 1);
    tower.setLastLevelPlayed(1);
    auto hinted = openSelect(true);
    auto tiles = hinted->floorList()->nodesList()->floorTiles();
    EXPECT_EQ(tiles.back()->arrows().size(), 2u) << "001 and 002 lack stars";
    auto counter = tiles[1]->lock()->counter();
    ASSERT_TRUE(counter->blinking());
    // The test compares with the state before the wait, so it does not depend on which phase the
    // blink starts in.
    const bool before = counter->redField()->visible();
    runtime.advance(200);
    EXPECT_NE(counter->redField()->visible(), before);
    // The floor still to come: its cover, no nodes, and the waiting height until its movie comes.
    auto top = tiles.front();
    auto soon = std::dynamic_pointer_cast<ComingSoon>(top->lock());
    ASSERT_NE(soon, nullptr);
    EXPECT_TRUE(top->nodes().empty());
    EXPECT_DOUBLE_EQ(soon->lockHeight(), ComingSoon::WAITING_HEIGHT);
    panels.removePopUp(hinted, true);
    turn();
    EXPECT_FALSE(counter->blinking()) << "the blink ends with the screen";
    EXPECT_FALSE(soon->waiting()) << "the movie request is withdrawn";
}

TEST_F(FloorMap, ABoughtFloorIsReportedAsAVirtualPurchaseOfItsUnlockKeyAndAShortageAsNone) {
    testing::ScopedScreenAnalytics analytics;
    finishLevel("001", 2);
    finishLevel("002", 1);
    finishLevel("003", 2);
    for (int coins : {100, 2000}) {
        analytics.clear();
        inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT,
                              coins - inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT));
        flump.mode = hud_test::FakeFlump::Mode::Missing;
        auto select = openSelect();
        tapOn(*select->floorList()->nodesList()->floorTiles()[1]->lock()->buyButton());
        const nlohmann::json* bought = analytics.last("PurchaseVirtual");
        // A refused purchase must leave no record, so null is the right answer for 100 coins, and
        // the fields are checked just for 2000.
        ASSERT_EQ(bought != nullptr, coins == 2000) << coins;
        if (bought != nullptr) {
            const std::string unlockKey = tower.floors()[1]->floorConfig().unlockKey;
            const nlohmann::json expected = {{"Location", "LevelSelect"},
                                             {"ItemKey", unlockKey},
                                             {"ItemName", unlockKey},
                                             {"ItemType", "StageClear"},
                                             {"ItemQuantity", 1},
                                             {"PaymentItemKey", "currency-soft"},
                                             {"PaymentItemName", "currency-soft"},
                                             {"PaymentItemType", "SoftCurrency"},
                                             {"PaymentItemQuantity", 1050},
                                             {"TransactionResult", "Success"},
                                             {"TransactionProvider", "app"}};
            for (const auto& [key, value] : expected.items()) EXPECT_EQ((*bought)[key], value) << key;
            EXPECT_FALSE(bought->contains("GamePlayId"));
            // TransactionId is not among the expected values above. It is compared with the
            // inventory's own record instead, which ties the payment to the grant.
            const nlohmann::json* granted = analytics.last("InventoryUpdate");
            ASSERT_NE(granted, nullptr);
            EXPECT_EQ((*bought)["TransactionId"], (*granted)["TransactionId"]) << "one transaction";
        }
        panels.removePopUp(select, true);
        turn();
    }
}

}  // namespace
}  // namespace quorvale
