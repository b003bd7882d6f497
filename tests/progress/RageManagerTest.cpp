/*
 * Tests how rage powers follow the inventory and the store: owning a power's key unlocks it, the
 * rage level charges powers in file order, and each locked power raises the price of infinite
 * rage. The fixture fills the store first; each test then loads the powers, changes quantities and
 * reads the result from the manager, the store or the recorded events. Tests that swap in their
 * own inventory or store destroy the manager before those locals go away.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/api/IAnalyticsObject.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/StoreEvent.hpp"

namespace quorvale {
namespace {

using testing::ProgressFixture;

// Builds one store unit that grants a single item for a price in soft currency. Without a grant
// the unit gives its own key; unit("cheap-rage-level", 50, "rage-level") sells one rage level for
// 50.
std::string unit(const std::string& key, int price, const std::string& grant = "") {
    return "<purchasableunit key='" + key + "'><catalogitems><catalogitem key='" + (grant.empty() ? key : grant) +
           "' quantity='1'/></catalogitems><costs><catalogitem key='currency-soft' quantity='" + std::to_string(price) +
           "'/></costs></purchasableunit>";
}

// File order is the charging order. The 30 stands before the 20, so position and value give
// different answers in the tests below.
const char* const kPowers =
    "<ragemechanics>"
    "<rage key='rage-increase-time-10' fue='{\"type\":\"buy\",\"cost\":155}'/>"
    "<rage key='rage-increase-time-30' icon='timeIcon'/>"
    "<rage key='rage-increase-time-20' fue='not json'/>"
    "<rage key='rage-backpack'/>"
    "<rage key='rage-move-faster' fue='{\"type\":\"unlock\",\"cost\":12.7}'/>"
    "</ragemechanics>";

class RageManagerTest : public ::testing::Test, protected ProgressFixture {
protected:
    RageManagerTest() {
        loadStore("<store>" + unit("base-infinite-rage-level", 1000) + unit("infinite-rage-level", 5000) +
                  unit("rage-increase-time-10", 155) + unit("rage-increase-time-30", 155) +
                  unit("rage-increase-time-20", 0) + unit("rage-backpack", 0) + unit("rage-move-faster", 0) +
                  unit("cheap-rage-level", 50, "rage-level") + "</store>");
        // The event name is the prefix joined to the unit's key. Listening starts before any
        // loadRage, so the price set during loading is recorded too.
        store.addEventListener("costUpdatedinfinite-rage-level", this, [this](platform::Event& event) {
            prices.push_back(event.dataAs<CostUpdatedData>()->quantity);
        });
    }
    void own(std::initializer_list<const char*> keys) {
        for (const char* key : keys) inventory.addQuantity(key, 1);
    }
    // Writes three marks for each power in file order: L locked or u unlocked, R charged, N
    // offered as the next to buy. "uR- " is an owned, charged power that is not on offer.
    std::string states() const {
        std::string text;
        for (const auto& item : rage->rages())
            text += std::string(item->locked() ? "L" : "u") + (item->raged() ? "R" : "-") +
                    (item->showBuyRageButton() ? "N" : "-") + " ";
        return text;
    }
    std::vector<std::int32_t> prices;
};

TEST_F(RageManagerTest, ConfigurationReadsKeysValuesIconsAndFirstUseSteps) {
    loadRage(kPowers);
    const auto& items = rage->rages();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->baseKey(), "rage-increase-time");
    // A trailing number is split off as the value, leaving "rage-increase-time". A key without
    // one, such as "rage-backpack", stays whole and has the value 0.
    EXPECT_EQ(items[0]->value(), 10);
    EXPECT_EQ(items[1]->icon(), "timeIcon");
    // With no icon attribute, the key itself serves as the icon.
    EXPECT_EQ(items[0]->icon(), "rage-increase-time-10");
    EXPECT_EQ(items[3]->baseKey(), "rage-backpack");
    EXPECT_EQ(items[3]->value(), 0);
    ASSERT_TRUE(items[0]->fue().has_value());
    EXPECT_EQ(items[0]->fue()->type, "buy");
    EXPECT_EQ(items[0]->fue()->cost, 155);
    EXPECT_FALSE(items[2]->fue().has_value());  // unreadable: left out, nothing thrown
    // The fraction of 12.7 is dropped, not rounded up.
    EXPECT_EQ(items[4]->fue()->cost, 12);
    EXPECT_TRUE(rage->isRage("rage-backpack"));
    EXPECT_FALSE(rage->isRage("rage-level"));
    // Levels count from 1, so the third power in the file has level 3; level 0 and level 6 match
    // none of the five powers.
    EXPECT_EQ(rage->rageLevelFor("rage-increase-time-20"), 3);
    EXPECT_EQ(rage->rageLevelFor("nothing"), -1);
    EXPECT_EQ(rage->getRageKeyByRageLevel(0), std::nullopt);
    EXPECT_EQ(rage->getRageKeyByRageLevel(1), "rage-increase-time-10");
    EXPECT_EQ(rage->getRageKeyByRageLevel(6), std::nullopt);
    EXPECT_EQ(rage->maxNumRageMechanics(), 5);
}

TEST_F(RageManagerTest, TheRageLevelChargesTheFirstPowersInOrder) {
    loadRage(kPowers);
    EXPECT_EQ(states(), "L-N L-- L-- L-- L-- ");  // level 0: none charged, the first is next
    own({"rage-increase-time-30"});
    inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, 3);
    // Level 3 charges the first three powers and puts the fourth on offer. Only the second is
    // owned, so only it shows u.
    EXPECT_EQ(states(), "LR- uR- LR- L-N L-- ");  // a locked power below the level is charged but locked
    inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, 2);
    EXPECT_EQ(states(), "LR- uR- LR- LR- LR- ");  // all charged, none next
    inventory.setRageLevelLimit(5);
    // The level returns to 3 + 2 - 5 = 0, so the charges expected next can only come from the
    // infinite rage key.
    inventory.removeQuantity(CatalogItemKey::RAGE_LEVEL, 5);
    own({"infinite-rage-level"});
    EXPECT_EQ(states(), "LR- uR- LR- LR- LR- ");  // infinite rage charges every power
}

TEST_F(RageManagerTest, ActiveRagesTakeTheStrongestUnlockedChargedPowerOfEachKind) {
    loadRage(kPowers);
    own({"rage-increase-time-10", "rage-increase-time-30", "rage-increase-time-20", "rage-backpack",
         "rage-move-faster"});
    inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, 4);
    std::vector<std::string> keys;
    for (const auto& item : rage->activeRages()) keys.push_back(item->key());
    // Sorted so that the check does not depend on the order in which activeRages lists the powers.
    std::sort(keys.begin(), keys.end());
    // Level 4 does not reach "rage-move-faster", the fifth power, so it is absent although owned.
    // Of the three time powers the one with value 30 wins, though it is neither first nor last of
    // them in the file.
    EXPECT_EQ(keys, (std::vector<std::string>{"rage-backpack", "rage-increase-time-30"}));
}

TEST_F(RageManagerTest, InfiniteRageIsPricedWithACutAfterEachLockedPower) {
    // Two locked powers at 155: 1000 + 139.5 = 1139, + 139.5 = 1278; the others cost 0.
    loadRage(kPowers);
    // The fraction is dropped after each addition; adding both cuts first would give 1279. The
    // single entry shows that loading announces one price, not one for each power.
    EXPECT_EQ(prices, (std::vector<std::int32_t>{1278}));
    EXPECT_EQ(store.getCost("infinite-rage-level", "currency-soft"), 1278);
    own({"rage-increase-time-10", "rage-increase-time-30"});
    // With both priced powers unlocked nothing is added, so the base price remains.
    EXPECT_EQ(store.getCost("infinite-rage-level", "currency-soft"), 1000);
}

TEST_F(RageManagerTest, AGrantFromAnywhereRefreshesCountsAndPriceInsideTheCall) {
    loadRage(kPowers);
    EXPECT_EQ(rage->unlockedRagePowers(), 0);
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 500);
    // The store's answer already sees the power unlocked and the new price.
    bool checked = false;
    store.addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [&](platform::Event&) {
        checked = true;
        EXPECT_FALSE(rage->getRageByKey("rage-increase-time-10")->locked());
        EXPECT_EQ(rage->unlockedRagePowers(), 1);
        // One power at 155 is still locked: 1000 + 139.5, cut to 1139.
        EXPECT_EQ(store.getCost("infinite-rage-level", "currency-soft"), 1139);
    });
    IAnalyticsObject obj;
    ASSERT_EQ(store.purchase("rage-increase-time-10", 1, "currency-soft", 0, &obj), PurchaseResult::Complete);
    // Without this check, a listener that never ran would let its expectations pass unnoticed.
    EXPECT_TRUE(checked);
    // A daily reward granting a power outside the rage screen is counted at once too.
    inventory.addQuantity("rage-backpack", 1, true);
    EXPECT_EQ(rage->unlockedRagePowers(), 2);
}

// Counts the quantity reads: a refresh of the rage powers reads the rage level and every power's key.
class ReadCountingInventory : public UserInventory {
public:
    mutable int reads = 0;
    std::int32_t getQuantity(const std::string& key) const override {
        ++reads;
        return UserInventory::getQuantity(key);
    }
};

TEST_F(RageManagerTest, OnlyRageKeysRefreshTheStatesAndTheKeyedEventSeesTheOldOnes) {
    ReadCountingInventory counted;
    // Swapped in before loadRage, so the manager is built and loaded with the counting inventory
    // registered.
    CommonManager::instance().setInventory(&counted);
    loadRage(kPowers);
    struct Change {
        const char* key;
        bool refreshes;
    };
    const Change changes[] = {
        {"currency-soft", false},   {"stars", false},     {"star-001", false},    {"base-infinite-rage-level", true},
        {"cheap-rage-level", true}, {"rage-level", true}, {"rage-backpack", true}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.key);
        counted.reads = 0;
        // Adding 0 changes no amount but is still announced, so reads show whether the key caused
        // a refresh. The rows expecting false also require that addQuantity itself makes no
        // counted read.
        counted.addQuantity(change.key, 0);
        EXPECT_EQ(counted.reads > 0, change.refreshes);
    }
    // The keyed event of a rage key comes before the refresh, the plain one's later listeners after it.
    bool lockedInKeyed = false;
    // The keyed event's name is the plain event's name with the item key appended.
    counted.addEventListener("userinventory.quantity_changedrage-move-faster", this, [&](platform::Event&) {
        lockedInKeyed = rage->getRageByKey("rage-move-faster")->locked();
    });
    counted.addQuantity("rage-move-faster", 1);
    EXPECT_TRUE(lockedInKeyed);
    EXPECT_FALSE(rage->getRageByKey("rage-move-faster")->locked());
    // The manager belongs to the fixture and would outlive the local inventory, so it is destroyed
    // here before the fixture's inventory is put back.
    rage.reset();
    CommonManager::instance().setInventory(&inventory);
}

TEST_F(RageManagerTest, UnlockingAddsALevelWithAForcedSaveAndTheLastPowerEarnsTheAchievement) {
    loadRage(kPowers);
    own({"rage-increase-time-10", "rage-increase-time-30", "rage-increase-time-20", "rage-backpack"});
    // Taken after the grants, so only writes caused by the unlock are counted.
    int writes = storage.deviceWrites;
    rage->unlockNewRagePower();
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::RAGE_LEVEL), 1);
    EXPECT_EQ(storage.deviceWrites, writes + 1);
    // The new rage level is not itself a power, so the count stays at the four owned keys.
    EXPECT_EQ(rage->unlockedRagePowers(), 4);
    EXPECT_TRUE(social.board.achievements.empty());
    own({"rage-move-faster"});  // the last power of the meter
    own({"rage-move-faster"});
    inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, 1);
    // The repeated grant and the further rage level must not submit the achievement again.
    EXPECT_EQ(social.board.achievements, (std::vector<int>{5}));
    // The move-faster unlock bought through the store grants its own key.
    EXPECT_FALSE(rage->getRageByKey("rage-move-faster")->locked());
}

TEST_F(RageManagerTest, AMissingBasePriceLeavesInfiniteRageAtItsFilePrice) {
    UserInventory purse;
    Store bare(&purse);
    pugi::xml_document document;
    document.load_string(("<store>" + unit("infinite-rage-level", 5000) + "</store>").c_str());
    bare.initialize(document);
    CommonManager::instance().setInventory(&purse);
    CommonManager::instance().setStore(&bare);
    loadRage(kPowers);
    // This store has no "base-infinite-rage-level" unit. The price is then -1, and that value must
    // not reach the store, where the unit keeps its 5000.
    EXPECT_EQ(rage->infiniteRagePrice(), -1);
    EXPECT_EQ(bare.getCost("infinite-rage-level", "currency-soft"), 5000);
    // Destroyed before the local store and inventory, which go away at the end of this test.
    rage.reset();
    CommonManager::instance().setInventory(&inventory);
    CommonManager::instance().setStore(&store);
}

TEST_F(RageManagerTest, NoPowersStillPriceTheBase) {
    loadRage("<ragemechanics/>");
    EXPECT_TRUE(rage->rages().empty());
    EXPECT_TRUE(rage->activeRages().empty());
    // With no powers to add, the base price of 1000 still replaces the 5000 from the store markup.
    EXPECT_EQ(store.getCost("infinite-rage-level", "currency-soft"), 1000);
}

}  // namespace
}  // namespace quorvale
