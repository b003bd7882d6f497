/*
 * Checks the close data that the level complete and level fail screens hand back, which tells the
 * receiver whether to replay, revive or move on. The fail screen also sells a revive through the
 * real store and inventory, so these tests follow the coins as well as the close. A purchase that
 * fails must leave the screen open and the coins untouched. The fixture's store sells the revive
 * for 150 coins, and the amounts below are chosen around that price.
 */
#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "screens/results/LevelCompleteStandInPanel.hpp"
#include "screens/results/LevelFailStandInPanel.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

struct ResultStandIn : ScreensFixture, ::testing::Test {
    // No event types are passed, so these tests see nothing but the screen's close and its data.
    std::shared_ptr<LevelFailStandInPanel> openFail() {
        LevelFailPanelData data;
        data.levelGlobalIndex = 2;
        data.failType = "time_is_over";
        return open(std::make_shared<LevelFailStandInPanel>(data));
    }
    int coins() const { return inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT); }
};

TEST_F(ResultStandIn, LevelCompleteClosesWithReplayOrNot) {
    const struct {
        const char* how;
        bool replay;
    } cases[] = {{"Next", false}, {"Replay", true}, {"back key", false}};
    for (const auto& c : cases) {
        closes.clear();
        // The single gem is worth 1234, which reaches the thresholds 100 and 1000 but not 5000,
        // hence two stars.
        LevelCompletePanelData data(testing::finishedLevel(
            "003", 2, 1234, "<star score='100'/><star score='1000'/><star score='5000'/>"));
        ASSERT_EQ(data.numStars(), 2);
        auto complete = open(std::make_shared<LevelCompleteStandInPanel>(data));
        auto texts = complete->texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Score 1234"), texts.end());
        tap(2, 2);  // beside the card: chooses nothing
        runtime.advance(1000);
        EXPECT_TRUE(closes.empty()) << c.how;
        leaveBy(*complete, c.how);
        runtime.advance(1000);
        auto closed = onlyClose<ResultPanelCloseData>();
        EXPECT_EQ(closed.isReplayLevel, c.replay) << c.how;
        EXPECT_EQ(closed.levelId, "003") << c.how;
        EXPECT_FALSE(closed.saveMe);
        // A receiver can tell the two result screens apart by panelFrom, since both close with the
        // same data type.
        EXPECT_NE(closed.panelFrom, PanelNames::LEVEL_FAIL);
    }
}

TEST_F(ResultStandIn, ReviveIsSoldAtTheStorePriceAndClosesWithSaveMe) {
    // 200 coins less the price of 150 leave the 50 checked at the end.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 200);
    auto fail = openFail();
    EXPECT_EQ(fail->revivePrice(), 150);
    EXPECT_EQ(fail->reviveLabel(), "Revive 150");
    auto texts = fail->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Out of time"), texts.end());

    tapButton(*fail, "Revive 150");
    runtime.advance(1000);
    auto closed = onlyClose<ResultPanelCloseData>();
    EXPECT_EQ(closed.panelFrom, PanelNames::LEVEL_FAIL);
    EXPECT_TRUE(closed.saveMe);
    // Also true after a plain retry, so saveMe is what marks a revive.
    EXPECT_TRUE(closed.isReplayLevel);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::SAVE_VEVAD), 1);
}

TEST_F(ResultStandIn, AFailedReviveKeepsTheScreenOpenAndCanBeTriedAgain) {
    // 50 coins short of the price, so the purchase must fail without taking anything or granting
    // the item.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 100);
    auto fail = openFail();
    tapButton(*fail, "Revive 150");
    runtime.advance(1000);
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(panels.isPopUp(fail.get()));
    EXPECT_EQ(fail->failure(), LevelFailStandInPanel::NOT_ENOUGH_COINS);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::SAVE_VEVAD), 0);
    // A purchase of something else while the screen is open is not taken for the revive.
    shop.purchase("sword_hit_club", 1, CatalogItemKey::CURRENCY_SOFT);
    EXPECT_TRUE(closes.empty());

    // The club cost 60 of the 100 coins. The sum is exactly the price, so this also shows that a
    // balance equal to the price is enough and ends at zero.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 110);  // 40 + 110
    tapButton(*fail, "Revive 150");
    runtime.advance(1000);
    EXPECT_TRUE(onlyClose<ResultPanelCloseData>().saveMe);
    EXPECT_EQ(coins(), 0);
}

TEST_F(ResultStandIn, RetryAndTheBackKeyCloseWithoutTheRevive) {
    // The back key must give the same close data as Retry, so both run through the same checks.
    for (bool viaBackKey : {false, true}) {
        closes.clear();
        auto fail = openFail();
        if (viaBackKey) {
            EXPECT_TRUE(backKey());
        } else {
            tapButton(*fail, LevelFailStandInPanel::RETRY_LABEL);
        }
        runtime.advance(1000);
        auto closed = onlyClose<ResultPanelCloseData>();
        EXPECT_EQ(closed.panelFrom, PanelNames::LEVEL_FAIL);
        EXPECT_FALSE(closed.saveMe);
        EXPECT_TRUE(closed.isReplayLevel);
    }
}

TEST_F(ResultStandIn, WithoutAPriceTheReviveIsNotOffered) {
    pugi::xml_document empty;
    // The fixture has already filled the shop, so it is torn down and started again from a
    // document with no units before the screen looks up its price.
    shop.destroy();
    shop.initialize(empty);
    // More than the usual price, so a lack of coins cannot be why nothing is bought.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 500);
    auto fail = openFail();
    EXPECT_EQ(fail->revivePrice(), -1);
    tapButton(*fail, LevelFailStandInPanel::REVIVE_LABEL);
    runtime.advance(1000);
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(coins(), 500);
}

}  // namespace
}  // namespace quorvale
