#include <gtest/gtest.h>

#include "ScreensTestSupport.hpp"
#include "screens/store/InGameStoreStandInPanel.hpp"

namespace quorvale {
namespace {

using testing::ScreensFixture;

struct StoreStandIn : ScreensFixture, ::testing::Test {
    std::vector<StoreItemPressData> presses;

    std::shared_ptr<InGameStoreStandInPanel> openStore(std::vector<std::string> keys) {
        std::string items;
        for (const auto& key : keys) items += (items.empty() ? "" : ";") + key;
        InGameStorePanelData data(testing::levelWithSettings("005", 4, "<settings time='60'><store pu='" + items + "'/></settings>"));
        data.currentLevelIndex = 4;
        auto store = std::make_shared<InGameStoreStandInPanel>(data);
        store->addEventListener(StoreItemRendererEvent::PRESS_PURCHASE, this, [this](platform::Event& event) {
            presses.push_back(*event.dataAs<StoreItemPressData>());
        });
        return open(store);
    }
};

TEST_F(StoreStandIn, ListsTheLevelsWeaponsWithTheirPricesAndSendsTheBuyRequest) {
    auto store = openStore({"sword_hit_club", "sword_hit_axe", "sword_unknown"});
    EXPECT_EQ(store->priceOf("sword_hit_club"), 60);
    EXPECT_EQ(store->priceOf("sword_hit_axe"), 90);
    EXPECT_EQ(store->priceOf("sword_unknown"), -1);
    EXPECT_EQ(store->buyButton("sword_unknown"), nullptr) << "a weapon without a price cannot be asked for";
    auto texts = store->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), InGameStoreStandInPanel::NOT_FOR_SALE), texts.end());

    ASSERT_NE(store->buyButton("sword_hit_axe"), nullptr);
    tapOn(*store->buyButton("sword_hit_axe"));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].key, "sword_hit_axe");
    EXPECT_EQ(presses[0].price, 90);
    ASSERT_NE(presses[0].analyticsObj, nullptr);
    EXPECT_EQ(presses[0].analyticsObj->location, "InGameStore");
    EXPECT_TRUE(closes.empty()) << "buying is the flow's business; the store stays";

    // After a completed purchase the flow takes the store away at once, with no close.
    panels.removePopUp(store.get(), true);
    turn();
    EXPECT_TRUE(store->isDisposed());
    EXPECT_TRUE(closes.empty());
}

TEST_F(StoreStandIn, CloseTheBackKeyAndTheOverlayCloseWithNoData) {
    for (const std::string how : {"Close", "back key", "overlay"}) {
        closes.clear();
        auto store = openStore({"sword_hit_club"});
        leaveBy(*store, how);
        runtime.advance(1000);
        ASSERT_EQ(closes.size(), 1u) << how;
        EXPECT_FALSE(closes.front().has_value()) << how;
    }
    EXPECT_TRUE(presses.empty());
}

}  // namespace
}  // namespace quorvale
