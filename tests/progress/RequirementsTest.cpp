/*
 * Feeds small pieces of requirement markup through the parser and asks the game's checks whether a
 * floor or level opens, which requirements can never be met, and what a floor costs. The checks
 * take no inventory argument: they see the player through the inventory set on CommonManager, so a
 * test has to stock that inventory before it asks. Prices come from the fixture's store, and
 * missing stars are added to them at a per-star price. Parsing, checking and pricing share the
 * same list type, so one list can be priced, bought against and checked in turn.
 */
#include <gtest/gtest.h>

#include "app/utils/Utils.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/requirements/CheckFloorBehavior.hpp"
#include "progress/requirements/FloorRequirements.hpp"
#include "progress/requirements/Requirement.hpp"

namespace quorvale {
namespace {

using testing::ProgressFixture;

// Parses the markup and hands its root element to the reader. The document dies when this returns,
// while the tests go on using the list, so the requirements must not lean on the parsed nodes. A
// parse error fails the test through EXPECT_TRUE but does not stop it.
RequirementList read(const std::string& markup) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(markup.c_str()));
    return Requirement::readList(document.document_element(), "test");
}

class RequirementsTest : public ::testing::Test, protected ProgressFixture {};

TEST_F(RequirementsTest, FloorChecksFollowTheirTable) {
    const RequirementList stars40 =
        read(R"(<Requirements><Requirement type="stars" options='{"key":"stars","quantity":40}'/></Requirements>)");
    const RequirementList levelOnly =
        read(R"(<Requirements><Requirement type="level" options='{"key":"010"}'/></Requirements>)");
    // Differs from levelOnly by its quantity alone, and that is enough to keep the floor shut: the
    // table row has the level finished and 99 stars and still expects false.
    const RequirementList levelWithQuantity =
        read(R"(<Requirements><Requirement type="level" options='{"key":"010","quantity":1}'/></Requirements>)");
    // The quantity is cut, not rounded: 39.9 becomes 39, so a player with 39 stars gets in.
    const RequirementList fractional =
        read(R"(<Requirements><Requirement type="stars" options='{"key":"stars","quantity":39.9}'/></Requirements>)");
    const RequirementList wordQuantity =
        read(R"(<Requirements><Requirement type="x" options='{"key":"stars","quantity":"many"}'/></Requirements>)");
    // One row per player state. The rows point at the lists above, which therefore have to outlive
    // the table.
    struct Case {
        const char* name;
        const RequirementList* requirements;
        std::int32_t stars;
        bool levelFinished;
        bool ownsKey;
        bool opens;
    };
    const Case cases[] = {
        {"40 of 40 stars", &stars40, 40, false, false, true},
        {"39 of 40 stars", &stars40, 39, false, false, false},
        {"owned unlock key beats the stars", &stars40, 0, false, true, true},
        {"level finished, no quantity", &levelOnly, 0, true, false, true},
        {"level not finished", &levelOnly, 0, false, false, false},
        {"level requirement with a quantity", &levelWithQuantity, 99, true, false, false},
        {"fraction cut", &fractional, 39, false, false, true},
        {"quantity that is no number", &wordQuantity, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh inventory for each row, so that stars, level records and keys do not carry over
        // from the row before.
        UserInventory player;
        CommonManager::instance().setInventory(&player);
        player.addQuantity(CatalogItemKey::STARS, c.stars);
        // Adding 0 still leaves a record for the level, and that record is what marks it as
        // finished; its quantity is the number of stars earned.
        if (c.levelFinished) player.addQuantity(CatalogItemKey::getLevelStarKeyFrom("010"), 0);
        if (c.ownsKey) player.addQuantity("floor-unlock-2", 1);
        EXPECT_EQ(CheckFloorBehavior::check(*c.requirements, "floor-unlock-2"), c.opens);
    }
    // The last row's inventory is gone once the loop ends, so the manager is pointed back at the
    // fixture's before the next check.
    CommonManager::instance().setInventory(&inventory);
    EXPECT_TRUE(CheckFloorBehavior::check({}));  // no requirements, no key
}

TEST_F(RequirementsTest, ALevelOpensOnceEveryNamedLevelHasAStarRecord) {
    // The second requirement has the type "other" and still counts: with 001 recorded the level
    // stays shut until 002 has a record too. For levels the key decides, not the type.
    const RequirementList requirements = read(
        R"(<Requirements><Requirement type="level" options='{"key":"001"}'/><Requirement type="other" options='{"key":"002"}'/></Requirements>)");
    EXPECT_FALSE(CheckLevelBehavior::check(requirements));
    inventory.addQuantity(CatalogItemKey::getLevelStarKeyFrom("001"), 0);  // finished without a star
    EXPECT_FALSE(CheckLevelBehavior::check(requirements));
    inventory.addQuantity(CatalogItemKey::getLevelStarKeyFrom("002"), 3);
    EXPECT_TRUE(CheckLevelBehavior::check(requirements));
    EXPECT_TRUE(CheckLevelBehavior::check({}));
    // The cheat is a global switch, so it is put back below; left on, it would open levels for
    // later tests in the same process.
    Utils::CHEAT_UNLOCK_ALL_LEVELS = true;
    // Nothing was recorded for 050, so it is the cheat alone that opens it.
    EXPECT_TRUE(CheckLevelBehavior::check(
        read(R"(<Requirements><Requirement type="level" options='{"key":"050"}'/></Requirements>)")));
    Utils::CHEAT_UNLOCK_ALL_LEVELS = false;
}

TEST_F(RequirementsTest, UnreadableOptionsAreSkippedAndNeverMetOnesReported) {
    // Five entries go in. The first has broken JSON and the second holds an array instead of an
    // object, so both are dropped. The other three are kept in order, the last without a type,
    // which then reads as an empty string.
    const RequirementList list = read(
        R"(<Requirements><Requirement type="stars" options='{"key":"stars",'/><Requirement type="stars" options='[1,2]'/>)"
        R"(<Requirement type="level" options='{"key":"010","quantity":2}'/><Requirement type="x" options='{"quantity":3}'/>)"
        R"(<Requirement options='{"key":"stars","quantity":5}'/></Requirements>)");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->type(), "");
    // Two of the three kept entries can never be met: the level with a quantity and the one
    // without a key. The stars entry passes even though it has no type.
    auto issues = FloorRequirements::neverMet(list, "floor \"floor3\"");
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_NE(issues[0].find("level \"010\""), std::string::npos);
    EXPECT_NE(issues[1].find("names no key"), std::string::npos);
}

TEST_F(RequirementsTest, MissingStarsAndTheFloorPrice) {
    loadStore(R"(<store>
      <purchasableunit key="floor-unlock-3"><catalogitems><catalogitem key="floor-unlock-3" quantity="1"/></catalogitems>
        <costs><catalogitem key="currency-soft" quantity="100"/></costs></purchasableunit>
      <purchasableunit key="floor-unlock-star-cost"><costs><catalogitem key="currency-soft" quantity="50"/></costs></purchasableunit>
    </store>)");
    // Three requirements share the key "stars", but the first has the type "level", which keeps
    // its 7 out of the star count and not out of the lookup by key.
    const RequirementList requirements = read(
        R"(<Requirements><Requirement type="level" options='{"key":"stars","quantity":7}'/>)"
        R"(<Requirement type="stars" options='{"key":"stars","quantity":25}'/><Requirement type="stars" options='{"key":"stars","quantity":15}'/></Requirements>)");
    inventory.addQuantity(CatalogItemKey::STARS, 35);
    EXPECT_EQ(FloorRequirements::needStarsCount(requirements), 5);  // 25 + 15 - 35; the "level" one not counted
    // With true the unit's own price is included: 100 + 5 missing stars at 50 each = 350. With
    // false just the star part remains, 5 * 50 = 250.
    EXPECT_EQ(FloorRequirements::unlockPrice(store, "floor-unlock-3", true, requirements), 350);
    EXPECT_EQ(FloorRequirements::unlockPrice(store, "floor-unlock-3", false, requirements), 250);
    // The lookup returns the first match in list order and does not look at the type, so it finds
    // the "level" entry.
    EXPECT_EQ(FloorRequirements::getRequirementByKey(requirements, "stars"), requirements[0]);
    EXPECT_EQ(FloorRequirements::getRequirementByKey(requirements, "none"), nullptr);

    // Buying it: the surcharge is the missing stars at the per-star price, and the floor then opens.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 350);
    double surcharge = FloorRequirements::starsSurcharge(store, requirements);
    EXPECT_EQ(surcharge, 250);
    // The purse holds exactly 100 + 250, so the purchase empties it. The surcharge is passed
    // separately because the store itself knows just the unit's price of 100.
    ASSERT_EQ(store.purchase("floor-unlock-3", 1, "currency-soft", surcharge), PurchaseResult::Complete);
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT), 0);
    // The player still has 35 of the 40 stars; it is the bought key that opens the floor.
    EXPECT_TRUE(CheckFloorBehavior::check(requirements, "floor-unlock-3"));

    // Now 50 stars are held against 40 needed. The missing count stops at 0 instead of going to
    // -10, so the price falls back to the plain 100.
    inventory.addQuantity(CatalogItemKey::STARS, 15);
    EXPECT_EQ(FloorRequirements::needStarsCount(requirements), 0);
    EXPECT_EQ(FloorRequirements::unlockPrice(store, "floor-unlock-3", true, requirements), 100);
}

TEST_F(RequirementsTest, AMissingPriceNeverLowersTheFloorPrice) {
    loadStore(
        R"(<store><purchasableunit key="floor-unlock-4"><costs><catalogitem key="currency-soft" quantity="100"/></costs></purchasableunit></store>)");
    const RequirementList requirements =
        read(R"(<Requirements><Requirement type="stars" options='{"key":"stars","quantity":10}'/></Requirements>)");
    // An unknown per-star price makes the whole price unknown. Were -1 used as a number, ten
    // missing stars would give -10 and the floor would cost 90.
    EXPECT_EQ(FloorRequirements::unlockPrice(store, "floor-unlock-4", true, requirements), -1);  // no per-star price
    EXPECT_EQ(FloorRequirements::starsSurcharge(store, requirements), -1);
    EXPECT_EQ(FloorRequirements::unlockPrice(store, "no-such-unit", true, {}), -1);
    inventory.addQuantity(CatalogItemKey::STARS, 10);
    // With all 10 stars held no per-star price is needed, so its absence no longer matters and the
    // unit's own 100 stands.
    EXPECT_EQ(FloorRequirements::unlockPrice(store, "floor-unlock-4", true, requirements), 100);
}

}  // namespace
}  // namespace quorvale
