/*
 * Tests the reading of the game's configuration, first with small inline tables and then with the
 * shipped XML files. The inline tests settle how duplicates, missing attributes and long ids are
 * treated. The shipped tests cross-check the files against each other: keys named in the game and
 * floor configuration must have a store unit that grants them, and levels and weapons must have a
 * social post. One test plays a new player through the first-run inventory, a weapon purchase and
 * a power unlock. Those tests load the store in the fixture but read weapons and posts themselves,
 * so they must do so before looping over the keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/api/IAnalyticsObject.hpp"
#include "engine/level/SwordConfig.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/FirstUserScript.hpp"
#include "progress/requirements/FloorRequirements.hpp"

namespace quorvale {
namespace {

using testing::ProgressFixture;
namespace fs = std::filesystem;

// Our configuration sources, beside the tests in the source tree.
const fs::path kContent = (fs::path(QUORVALE_TEST_FIXTURES) / ".." / ".." / "content" / "config").lexically_normal();

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing file is
// reported with its path, and the caller carries on with an empty document.
pugi::xml_document load(const fs::path& file) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    return document;
}

// ---- Weapons and social posts ----

TEST(ConfigsManagerTest, WeaponsAreKeptByKeyWithTheLaterDuplicateWinning) {
    ConfigsManager configs;
    // Before any table is loaded the lookups give an empty list and null, not a failure.
    EXPECT_TRUE(configs.getSwordKeys().empty());
    EXPECT_EQ(configs.getSwordConfig("sword_hit_axe"), nullptr);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<swords><sword key='sword_hit_axe' texture='a' hit='5'/><sword key='sword_time_chainsaw' texture='c' "
        "time='15'/>"
        "<sword key='sword_hit_club' texture='club'/><sword key='sword_hit_axe' texture='b' hit='6'/></swords>"));
    configs.deserializeSwords(document.document_element());
    // Four elements but three keys, because the axe occurs twice. Its later entry replaces the
    // earlier one whole, so texture "b" and 6 hits are expected below.
    EXPECT_EQ(configs.getSwordKeys().size(), 3u);
    ASSERT_NE(configs.getSwordConfig("sword_hit_axe"), nullptr);
    EXPECT_EQ(configs.getSwordConfig("sword_hit_axe")->texture, "b");
    EXPECT_EQ(configs.getSwordConfig("sword_hit_axe")->hits, 6);
    EXPECT_TRUE(configs.getSwordConfig("sword_time_chainsaw")->isTimed);
    EXPECT_EQ(configs.getSwordConfig("sword_time_chainsaw")->time, 15);
    // The club has no hit attribute, and a weapon without one takes a single hit.
    EXPECT_EQ(configs.getSwordConfig("sword_hit_club")->hits, 1);
    // A new table replaces the old one.
    ASSERT_TRUE(document.load_string("<swords><sword key='sword_hit_leg' hit='2'/></swords>"));
    // The root element is fetched again, since parsing new text into the document invalidates the
    // nodes of the old one.
    configs.deserializeSwords(document.document_element());
    EXPECT_EQ(configs.getSwordKeys(), (std::vector<std::string>{"sword_hit_leg"}));
}

TEST(ConfigsManagerTest, SocialPostsKeepTheirObjectIdsAsWritten) {
    ConfigsManager configs;
    // Null until a configuration has been read, so callers need to check it.
    EXPECT_EQ(configs.facebookConfig(), nullptr);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<data><graphs id='completeLevel' request='me/old'><graph messageId='1' objectId='1'/></graphs>"
        "<graphs id='completeLevel' request='me/quorvale:conquer'><graph messageId='1' objectId='9007199254740993'/>"
        "<graph messageId='2' objectId='0123456789012345'/><graph messageId='2' "
        "objectId='123456789012345'/></graphs></data>"));
    configs.deserializeFBConfig(document);
    const FBConfig* fb = configs.facebookConfig();
    ASSERT_NE(fb, nullptr);
    // Both blocks with the id completeLevel hold a message "1". The later one must win together
    // with its own request path, or the post would go to me/old.
    const FBGraphMessageConfig* first = fb->getGraphMessage("completeLevel", "1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->graphObjectUrl, "9007199254740993");  // 2^53 + 1: a double would read ...992
    EXPECT_EQ(first->graphRequest, "me/quorvale:conquer");
    // Message "2" occurs twice within one block, and the later entry wins here too.
    EXPECT_EQ(fb->getGraphMessage("completeLevel", "2")->graphObjectUrl, "123456789012345");
    EXPECT_EQ(fb->getGraphMessage("completeLevel", "3"), nullptr);
    EXPECT_EQ(fb->getGraphMessage("buyWeapon", "1"), nullptr);
}

// ---- The shipped configuration ----

class ShippedConfigurationTest : public ::testing::Test, protected ProgressFixture {
protected:
    // The store is initialised before a test body runs. The game configuration is merely loaded,
    // so each test picks the sections it needs.
    ShippedConfigurationTest() {
        storeFile = load(kContent / "store" / "store.xml");
        gameConfig = load(kContent / "gameConfig.xml");
        store.initialize(storeFile);
    }
    const engine::SwordConfig* sword(const std::string& key) { return configs.getSwordConfig(key); }
    // True when a unit exists, has a soft-currency price and contains at least one of the item it
    // is named after. A negative cost means there is no such price, so a free unit with cost 0
    // still passes.
    bool grantsItself(const std::string& key) const {
        const PurchasableItem* unit = store.getPuItem(key);
        if (unit == nullptr || store.getCost(key, "currency-soft") < 0) return false;
        for (const CatalogItem& item : unit->catalogItems())
            if (item.key == key && item.quantity >= 1) return true;
        return false;
    }
    pugi::xml_document storeFile;
    pugi::xml_document gameConfig;
    ConfigsManager configs;
};

TEST_F(ShippedConfigurationTest, TheStoreSellsEveryUnitTheGameAsksFor) {
    configs.deserializeSwords(gameConfig.document_element().child("swords"));
    // Asserting the count first keeps the loop below from passing on an empty list if the section
    // could not be read.
    ASSERT_EQ(configs.getSwordKeys().size(), 10u);
    for (const std::string& key : configs.getSwordKeys()) EXPECT_TRUE(grantsItself(key)) << key;
    pugi::xml_node powers = gameConfig.document_element().child("ragemechanics");
    std::set<std::string> rageKeys;
    for (pugi::xml_node rage : powers.children("rage")) rageKeys.insert(rage.attribute("key").value());
    const std::set<std::string> expected = {
        "rage-increase-time-10",  "rage-increase-time-20",  "rage-increase-time-30",  "rage-survive-hit-1",
        "rage-magnet-ability-42", "rage-magnet-ability-84", "rage-specific-weapon-1", "rage-specific-weapon-2",
        "rage-specific-weapon-3", "rage-move-faster",       "rage-monk-discount-10",  "rage-monk-discount-20",
        "rage-backpack"};
    // Comparing the whole set catches a power that was added as well as one that went missing,
    // which a lookup of each expected key would not.
    EXPECT_EQ(rageKeys, expected);
    for (const std::string& key : rageKeys) EXPECT_TRUE(grantsItself(key)) << key;
    for (const char* key : {"rage-level", "cheap-rage-level"}) {
        ASSERT_NE(store.getPuItem(key), nullptr) << key;
        // These two units are checked apart because the cheaper one also grants "rage-level" and
        // not its own key, so grantsItself would reject it.
        EXPECT_EQ(store.getPuItem(key)->catalogItems().at(0).key, "rage-level");
    }
    for (const char* key : {"infinite-rage-level", "save_vevad_pu"}) EXPECT_TRUE(grantsItself(key)) << key;
    EXPECT_GT(store.getCost("base-infinite-rage-level", "currency-soft"), 0);
    EXPECT_GT(store.getCost("floor-unlock-star-cost", "currency-soft"), 0);

    pugi::xml_document floors = load(kContent / "floors.xml");
    // The checker returns a list of complaints, so an empty result means that none were found.
    EXPECT_TRUE(FloorRequirements::checkFloorsList(floors).empty());
    pugi::xml_node first = floors.document_element().child("Floor");
    EXPECT_FALSE(first.child("Requirements").child("Requirement"));  // the bottom floor is open at once
    for (pugi::xml_node floor : floors.document_element().children("Floor")) {
        std::string key = floor.attribute("unlockKey").value();
        // A floor without an unlockKey has nothing to buy and is skipped.
        if (!key.empty()) {
            EXPECT_TRUE(grantsItself(key)) << key;
        }
    }
}

TEST_F(ShippedConfigurationTest, ANewPlayerCanBuyAWeaponAndUnlockMovingFaster) {
    pugi::xml_document firstRun = load(kContent / "firstuser" / "inventory.xml");
    // The starting inventory must be in place before the powers are read, because the expectations
    // below look for at least one power already unlocked and one active.
    FirstUserScript::run(inventory, storage, firstRun.document_element());
    // Matches the number of powers in the configuration, 13, so the level limit does not hold back
    // the unlock at the end.
    inventory.setRageLevelLimit(13);
    rage = std::make_unique<RageManager>();
    CommonManager::instance().setRageManager(rage.get());
    rage->deserialize(gameConfig.document_element().child("ragemechanics"));
    EXPECT_EQ(rage->totalRagePowers(), 13);
    EXPECT_GE(rage->unlockedRagePowers(), 1);
    EXPECT_FALSE(rage->activeRages().empty());

    IAnalyticsObject obj;
    obj.location = "InGameStore";
    EXPECT_EQ(store.purchase("sword_hit_knife", 1, "currency-soft", 0, &obj), PurchaseResult::Complete);

    // The move-faster power: bought through the store, unlocked at once, then charged by the unlock.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, store.getCost("rage-move-faster", "currency-soft"));
    // Read before the purchase, because owning one more power is expected to lower this price.
    std::int32_t infiniteBefore = store.getCost("infinite-rage-level", "currency-soft");
    ASSERT_EQ(store.purchase(CatalogItemKey::RAGE_MOVE_FASTER, 1, "currency-soft", 0, &obj), PurchaseResult::Complete);
    auto power = rage->getRageByKey(CatalogItemKey::RAGE_MOVE_FASTER);
    ASSERT_NE(power, nullptr);
    EXPECT_FALSE(power->locked());
    EXPECT_LT(store.getCost("infinite-rage-level", "currency-soft"), infiniteBefore);
    std::int32_t level = inventory.getQuantity(CatalogItemKey::RAGE_LEVEL);
    // Unlocking the next power in the normal way raises the level by one. The level is read after
    // the store purchase, so that purchase cannot distort the difference.
    rage->unlockNewRagePower();
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::RAGE_LEVEL), level + 1);
}

TEST_F(ShippedConfigurationTest, TheSocialPostsCoverEveryLevelAndWeapon) {
    // The weapon keys are needed by the second loop, which would otherwise have nothing to check.
    configs.deserializeSwords(gameConfig.document_element().child("swords"));
    configs.deserializeFBConfig(load(kContent / "fb" / "facebookConfig.xml"));
    const FBConfig* fb = configs.facebookConfig();
    ASSERT_NE(fb, nullptr);
    for (int level = 1; level <= 60; ++level) {
        const FBGraphMessageConfig* message = fb->getGraphMessage("completeLevel", std::to_string(level));
        ASSERT_NE(message, nullptr) << level;
        EXPECT_EQ(message->graphRequest, "me/quorvale:conquer");
        // The ids are compared by length because they are kept as text; 15 or 16 characters are
        // accepted.
        EXPECT_TRUE(message->graphObjectUrl.size() == 15 || message->graphObjectUrl.size() == 16);
    }
    // The posts stop at level 60, so asking for one more gives null instead of repeating the last.
    EXPECT_EQ(fb->getGraphMessage("completeLevel", "61"), nullptr);
    for (const std::string& key : configs.getSwordKeys()) {
        const FBGraphMessageConfig* message = fb->getGraphMessage("buyWeapon", key);
        ASSERT_NE(message, nullptr) << key;
        EXPECT_EQ(message->graphRequest, "me/quorvale:wield");
    }
}

}  // namespace
}  // namespace quorvale
