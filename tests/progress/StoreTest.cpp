/*
 * Buys from a small store and checks what each attempt charges, grants, saves, reports and
 * answers, then how discounts and overrides change prices. A purchase gives a result code and also
 * one event, either complete or failed, and the tests compare the two. On success the currency is
 * charged first, the items are granted in the order of the markup, the inventory is saved once,
 * and the answer comes last. A refusal leaves the balance and the items as they were. The table of
 * purchases builds its own store and purse for each row; the other tests share the fixture's
 * store, inventory, storage and analytics.
 */
#include <gtest/gtest.h>

#include "app/api/IAnalyticsObject.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/StoreEvent.hpp"

namespace quorvale {
namespace {

using testing::ProgressFixture;

// Each unit serves a particular case: "pair" grants two items, "free" costs 0, "unpriced" has no
// soft-currency price, and "costly" lies 647 below the largest signed 32-bit value. In
// "cheap-rage-level" the key of the unit differs from the key of the item it grants. The tests
// depend on these prices and on the order of the items.
const char* const kStore = R"(
<store>
  <purchasableunit key="floor-unlock-2">
    <catalogitems><catalogitem key="floor-unlock-2" quantity="1"/></catalogitems>
    <costs><catalogitem key="currency-soft" quantity="100"/></costs>
  </purchasableunit>
  <purchasableunit key="pair" icon="pairIcon">
    <catalogitems><catalogitem key="first" quantity="2"/><catalogitem key="second" quantity="5"/></catalogitems>
    <costs><catalogitem key="currency-soft" quantity="40"/></costs>
  </purchasableunit>
  <purchasableunit key="free">
    <catalogitems><catalogitem key="gift" quantity="1"/></catalogitems>
    <costs><catalogitem key="currency-soft" quantity="0"/></costs>
  </purchasableunit>
  <purchasableunit key="unpriced">
    <catalogitems><catalogitem key="unpriced" quantity="1"/></catalogitems>
    <costs><catalogitem key="gems" quantity="3"/></costs>
  </purchasableunit>
  <purchasableunit key="sword_hit_axe">
    <catalogitems><catalogitem key="sword_hit_axe" quantity="1"/></catalogitems>
    <costs><catalogitem key="currency-soft" quantity="10"/></costs>
  </purchasableunit>
  <purchasableunit key="cheap-rage-level">
    <catalogitems><catalogitem key="rage-level" quantity="1"/></catalogitems>
    <costs><catalogitem key="currency-soft" quantity="80"/></costs>
  </purchasableunit>
  <purchasableunit key="infinite-rage-level">
    <catalogitems><catalogitem key="infinite-rage-level" quantity="1"/></catalogitems>
    <costs><catalogitem key="currency-soft" quantity="2500"/></costs>
  </purchasableunit>
  <purchasableunit key="costly">
    <catalogitems><catalogitem key="costly" quantity="1"/></catalogitems>
    <costs><catalogitem key="currency-soft" quantity="2147483000"/></costs>
  </purchasableunit>
</store>)";

// Keeps a copy of the data from every purchase answer of the fixture's store, so a test can read
// the answers after the events are over.
class StoreTest : public ::testing::Test, protected ProgressFixture {
protected:
    // The store is loaded and the listeners are in place before a test body runs, so no answer is
    // missed.
    StoreTest() {
        loadStore(kStore);
        store.addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [this](platform::Event& event) {
            complete.push_back(*event.dataAs<PurchaseCompleteData>());
        });
        store.addEventListener(StoreEvent::PURCHASE_FAILED, this, [this](platform::Event& event) {
            failed.push_back(*event.dataAs<PurchaseFailedData>());
        });
        // The level being played is counted from zero here, while the analytics record shows it
        // from one: 11 is reported as "Level12".
        floors.setCurrentLevelPlay(11);
        CommonManager::instance().setFloorsManager(&floors);
    }
    // The manager holds a plain pointer to the floors member, so it is cleared before that member
    // is destroyed.
    ~StoreTest() override { CommonManager::instance().setFloorsManager(nullptr); }

    // The analytics context a caller passes along with a purchase. addGamePlayId is switched on
    // here so that a test can see the out-of-coins record switch it off.
    IAnalyticsObject context(const std::string& location = "LevelSelect") {
        IAnalyticsObject obj;
        obj.location = location;
        obj.transactionId = "t-1";
        obj.itemType = "Floor";
        obj.addGamePlayId = true;
        return obj;
    }

    FloorsManager floors;
    std::vector<PurchaseCompleteData> complete;
    std::vector<PurchaseFailedData> failed;
};

// One purchase attempt with its expected outcome. For a refusal balanceAfter equals balance and
// granted is null.
struct PurchaseCase {
    const char* name;
    const char* key;
    std::int32_t quantity;
    double additionalPrice;
    std::int32_t balance;
    PurchaseResult result;
    std::int32_t balanceAfter;
    const char* granted;  // key whose quantity becomes 1 on success
};

TEST_F(StoreTest, PurchasesFollowTheirTable) {
    // The total is the unit's price plus the surcharge: 100 + 150 = 250 passes with 250 coins and
    // fails with 249. For "costly", 2147483000 + 1000000 exceeds 2147483647, so even the fullest
    // purse gets Overflow, not a wrapped total. A surcharge of 10.9 is cut to 10 and just fits a
    // balance of 10. An unknown or unpriced unit is refused even when the surcharge alone could be
    // paid, so a surcharge never stands in for a price.
    const PurchaseCase cases[] = {
        {"exactly enough, with stars", "floor-unlock-2", 1, 150, 250, PurchaseResult::Complete, 0, "floor-unlock-2"},
        {"short by one", "floor-unlock-2", 1, 150, 249, PurchaseResult::OutOfCoins, 249, nullptr},
        {"unknown unit within the balance", "no-such-unit", 1, 50, 900, PurchaseResult::UnknownUnit, 900, nullptr},
        {"no price in the currency", "unpriced", 1, 0, 900, PurchaseResult::NoPrice, 900, nullptr},
        {"no price, surcharge within balance", "unpriced", 1, 30, 900, PurchaseResult::NoPrice, 900, nullptr},
        {"quantity 2 grants once", "sword_hit_axe", 2, 0, 900, PurchaseResult::BadQuantity, 900, nullptr},
        {"quantity 0 is no purchase", "sword_hit_axe", 0, 0, 900, PurchaseResult::BadQuantity, 900, nullptr},
        {"total beyond 32 bits", "costly", 1, 1e6, 2147483647, PurchaseResult::Overflow, 2147483647, nullptr},
        {"surcharge below zero", "sword_hit_axe", 1, -20, 900, PurchaseResult::NoPrice, 900, nullptr},
        {"fractions are cut", "free", 1, 10.9, 10, PurchaseResult::Complete, 0, "gift"},
        {"free with an empty purse", "free", 1, 0, 0, PurchaseResult::Complete, 0, "gift"},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new purse for each row, so a granted quantity of 1 can only come from this purchase.
        // It is declared before the shop, which holds a pointer to it, and so outlives it.
        UserInventory purse;
        purse.addQuantity(CatalogItemKey::CURRENCY_SOFT, c.balance);
        Store shop(&purse);
        pugi::xml_document document;
        document.load_string(kStore);
        shop.initialize(document);
        std::vector<std::string> answers;
        shop.addEventListener(StoreEvent::PURCHASE_FAILED, this, [&](platform::Event& event) {
            answers.push_back(event.dataAs<PurchaseFailedData>()->reason);
        });
        shop.addEventListener(StoreEvent::PURCHASE_COMPLETE, this,
                              [&](platform::Event&) { answers.push_back("complete"); });
        IAnalyticsObject obj = context();
        EXPECT_EQ(shop.purchase(c.key, c.quantity, CatalogItemKey::CURRENCY_SOFT, c.additionalPrice, &obj), c.result);
        // Exactly one answer per attempt: neither silence nor a failure followed by a success.
        // This is an ASSERT because answers[0] is read next.
        ASSERT_EQ(answers.size(), 1u);
        // The failure event carries a reason as text, which must be the one belonging to the
        // returned result code.
        EXPECT_EQ(answers[0], c.result == PurchaseResult::Complete ? "complete" : purchaseFailureReason(c.result));
        EXPECT_EQ(purse.getQuantity(CatalogItemKey::CURRENCY_SOFT), c.balanceAfter);
        if (c.granted != nullptr) {
            EXPECT_EQ(purse.getQuantity(c.granted), 1);
        }
        if (c.result != PurchaseResult::Complete) {
            // In the refused rows the unit key is also the key of the item it would grant, so this
            // checks that not even a record with quantity 0 is left behind.
            EXPECT_FALSE(purse.isItemExist(c.key));
        }
    }
}

TEST_F(StoreTest, ACompletePurchaseChargesGrantsInOrderSavesOnceThenAnswers) {
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 40);
    recordEvents({StoreEvent::PURCHASE_COMPLETE});
    // Taken after the coins are added, so the difference counts the writes of the purchase alone.
    int writesBefore = storage.deviceWrites;
    // Runs inside the purchase, at the moment of the answer. The address of writesBefore serves as
    // the listener's owner, since the fixture already listens for this event as "this".
    store.addEventListener(StoreEvent::PURCHASE_COMPLETE, &writesBefore, [&](platform::Event&) {
        EXPECT_EQ(storage.deviceWrites, writesBefore + 1);  // saved before the answer
        EXPECT_EQ(savedQuantity("second"), "5");
    });
    IAnalyticsObject obj = context("InGameStore");
    ASSERT_EQ(store.purchase("pair", 1, CatalogItemKey::CURRENCY_SOFT, 0, &obj), PurchaseResult::Complete);
    // Charge first, then the grants in markup order, then the answer. A listener for the answer
    // therefore finds the new balance and both items already in place.
    EXPECT_EQ(events, (std::vector<std::string>{"inventory:currency-soft", "inventory:first", "inventory:second",
                                                StoreEvent::PURCHASE_COMPLETE}));
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].currency, 40);
    EXPECT_EQ(complete[0].cost, 40);
    EXPECT_EQ(complete[0].transactionId, "t-1");
    EXPECT_EQ(storage.deviceWrites, writesBefore + 1);
    // The spend and the two grants, each with its own record.
    ASSERT_EQ(analytics.updates.size(), 3u);
    // The spend is recorded as a use of the currency with a negative quantity, -40. The grants
    // follow as positive quantities, 2 and 5, under their own item keys, with the item type taken
    // from the caller's context.
    EXPECT_EQ(analytics.updates[0].type, "Use");
    EXPECT_EQ(analytics.updates[0].itemQuantity, -40);
    EXPECT_EQ(analytics.updates[0].itemName, "currency-soft");
    EXPECT_EQ(analytics.updates[0].transactionProvider, "app");
    EXPECT_EQ(analytics.updates[1].type, "PurchaseVirtual");
    EXPECT_EQ(analytics.updates[1].itemKey, "first");
    EXPECT_EQ(analytics.updates[1].itemQuantity, 2);
    EXPECT_EQ(analytics.updates[1].itemType, "Floor");
    EXPECT_EQ(analytics.updates[2].itemKey, "second");
    EXPECT_EQ(analytics.updates[2].itemQuantity, 5);
    // Ordinary items set this flag and leave the rage flag alone; the rage level test below shows
    // the reverse.
    EXPECT_TRUE(store.analytics().isItemsPurchased);
    EXPECT_FALSE(store.analytics().isRageLevelPurchased);
}

TEST_F(StoreTest, OnlyAShortageOfCoinsCarriesTheOutOfCoinsRecord) {
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 249);
    IAnalyticsObject obj = context();
    // 100 + 150 = 250 against 249 coins, so this one fails for want of a single coin.
    store.purchase("floor-unlock-2", 1, CatalogItemKey::CURRENCY_SOFT, 150, &obj);
    store.purchase("unpriced", 1, CatalogItemKey::CURRENCY_SOFT, 0, &obj);
    store.purchase("floor-unlock-2", 1, CatalogItemKey::CURRENCY_SOFT, 150);  // no context: no record
    ASSERT_EQ(failed.size(), 3u);
    // ASSERT, because the record is dereferenced in the lines that follow.
    ASSERT_NE(failed[0].analyticsObject, nullptr);
    EXPECT_EQ(failed[0].reason, "out_of_coins");
    // The record builds on the caller's context: its location gets a prefix, and addGamePlayId,
    // true in the context, comes out false.
    EXPECT_EQ(failed[0].analyticsObject->location, "OutOfCoins_LevelSelect");
    EXPECT_EQ(failed[0].analyticsObject->type, "Purchase");
    // The quantity is the full price of 250, not the one coin that is missing.
    EXPECT_EQ(failed[0].analyticsObject->quantity, 250);
    EXPECT_EQ(failed[0].analyticsObject->sku, "currency-soft");
    EXPECT_EQ(failed[0].analyticsObject->levelInGame, "Level12");
    EXPECT_FALSE(failed[0].analyticsObject->addGamePlayId);
    EXPECT_EQ(failed[1].reason, "no_price");
    EXPECT_EQ(failed[1].analyticsObject, nullptr);
    EXPECT_EQ(failed[2].analyticsObject, nullptr);
    // The out-of-coins record travels with the event and is not sent as an inventory update. The
    // write count runs from the start of the test, so stocking the 249 coins wrote nothing to the
    // device either.
    EXPECT_TRUE(analytics.updates.empty());
    EXPECT_EQ(storage.deviceWrites, 0);
}

TEST_F(StoreTest, DiscountsAndOverridesChangePricesFromTheFileBase) {
    EXPECT_EQ(store.getCost("sword_hit_axe", CatalogItemKey::CURRENCY_SOFT), 10);
    // A quarter off 10 is 7.5, cut to 7. The unknown key in the list is passed over and does not
    // disturb the known one.
    store.setDiscountTo(0.25, {"sword_hit_axe", "no-such-unit"});
    EXPECT_EQ(store.getCost("sword_hit_axe", CatalogItemKey::CURRENCY_SOFT), 7);
    // Each discount starts again from the file's price of 10, not from the last result. A discount
    // of 1.5 would give -5 and stops at 0; one of -0.5 would give 15 and leaves the price at 10,
    // so a discount neither pays the player nor raises a price.
    store.setDiscountTo(1.5, {"sword_hit_axe"});
    EXPECT_EQ(store.getCost("sword_hit_axe", CatalogItemKey::CURRENCY_SOFT), 0);
    store.setDiscountTo(-0.5, {"sword_hit_axe"});
    EXPECT_EQ(store.getCost("sword_hit_axe", CatalogItemKey::CURRENCY_SOFT), 10);

    std::vector<CostUpdatedData> updates;
    // The event name ends in the unit's key, so a listener hears about one unit and not about
    // every price change.
    store.addEventListener("costUpdatedinfinite-rage-level", this,
                           [&](platform::Event& event) { updates.push_back(*event.dataAs<CostUpdatedData>()); });
    store.setCostTo("infinite-rage-level", CatalogItemKey::CURRENCY_SOFT, 900);
    store.setCostTo("no-such-unit", CatalogItemKey::CURRENCY_SOFT, 900);
    EXPECT_EQ(store.getCost("infinite-rage-level", CatalogItemKey::CURRENCY_SOFT), 900);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].quantity, 900);
    EXPECT_EQ(updates[0].currency, "currency-soft");
    // A discount of 0 recomputes from the file's price, which also wipes out the override of 900.
    store.setDiscountTo(0, {"infinite-rage-level"});
    EXPECT_EQ(store.getCost("infinite-rage-level", CatalogItemKey::CURRENCY_SOFT), 2500);

    // An override in a currency the file does not list stands beside the costs, out of discounts' reach.
    store.setCostTo("sword_hit_axe", "gems", 4);
    store.setDiscountTo(0.5, {"sword_hit_axe"});
    // Half off would make this 2; it stays 4 because the gems price is not among the costs that a
    // discount goes through, as the count of one cost below confirms.
    EXPECT_EQ(store.getCost("sword_hit_axe", "gems"), 4);
    EXPECT_EQ(store.getPuItem("sword_hit_axe")->costs().size(), 1u);
    EXPECT_EQ(store.getPuItem("pair")->icon(), "pairIcon");
    // A unit without an icon attribute uses its own key as the icon.
    EXPECT_EQ(store.getPuItem("free")->icon(), "free");
    EXPECT_EQ(store.getCost("no-such-unit", CatalogItemKey::CURRENCY_SOFT), -1);
}

TEST_F(StoreTest, BuyingARageLevelSetsOnlyTheRageFlag) {
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 500);
    IAnalyticsObject obj = context();
    // The unit is "cheap-rage-level" but the item it grants is the ordinary rage level, so the
    // quantity is looked up under the item's key.
    ASSERT_EQ(store.purchase("cheap-rage-level", 1, CatalogItemKey::CURRENCY_SOFT, 0, &obj), PurchaseResult::Complete);
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::RAGE_LEVEL), 1);
    EXPECT_TRUE(store.analytics().isRageLevelPurchased);
    EXPECT_FALSE(store.analytics().isItemsPurchased);
}

}  // namespace
}  // namespace quorvale
