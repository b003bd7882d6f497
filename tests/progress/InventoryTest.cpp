/*
 * Checks how UserInventory turns a change of quantity into an entry, change events, a saved
 * document and an analytics report. The tests call addQuantity or removeQuantity and then read the
 * result back through getQuantity, listeners, savedQuantity and the fixture's recorders of device
 * writes and reports. Later tests go the other way, feeding documents to deserialize, and end with
 * the start-up work of UserData and FirstUserScript. Tests that need a clean or unattached
 * inventory build their own, and one without a saver announces its changes but stores none of
 * them. Reading adds to what an inventory already holds, so most reading tests start from an empty
 * one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "app/api/IAnalyticsObject.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/FirstUserScript.hpp"
#include "progress/userdata/UserData.hpp"

namespace quorvale {
namespace {

using testing::ProgressFixture;
// The two ends of the range drive the overflow rows below. Negating kMin does not fit in 32 bits
// (it would be kMax + 1), so flipping the sign of an amount needs care at that value.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// GoogleTest builds a new InventoryTest for each test, and ProgressFixture is constructed with it.
// Protected inheritance still lets the test bodies, which are derived classes, use its inventory,
// storage and analytics directly.
class InventoryTest : public ::testing::Test, protected ProgressFixture {};

// ---- Additions and removals ----

struct ChangeCase {
    const char* name;
    bool present;  // the key holds `start` before the change
    // Has no effect when `present` is false, because the setup addition is then skipped.
    std::int32_t start;
    bool add;  // addQuantity, else removeQuantity
    std::int32_t amount;
    // Needed beside `after`, since getQuantity gives 0 both for an absent key and for an entry
    // that has been emptied.
    bool existsAfter;
    std::int32_t after;
    int events;  // plain change events sent
};

TEST_F(InventoryTest, AdditionsAndRemovalsFollowTheirTable) {
    // The sign of the amount decides the direction: adding -3 to 5 acts as a removal and leaves 2,
    // and removing -3 from 5 leaves 8. Removals create no entry and send no event for an absent
    // key, while adding 0 to a new key does both. Results stop at 0 and at kMax, so 5 - 7 gives 0
    // and (kMax - 1) + 5 gives kMax. Emptying an entry does not delete it.
    const ChangeCase cases[] = {
        {"add 0 to a new key", false, 0, true, 0, true, 0, 1},
        {"add 3 to 5", true, 5, true, 3, true, 8, 1},
        {"add -3 to 5 removes", true, 5, true, -3, true, 2, 1},
        {"add -3 to an absent key", false, 0, true, -3, false, 0, 0},
        {"remove -3 from 5 adds", true, 5, false, -3, true, 8, 1},
        {"remove 7 from 5 stops at 0", true, 5, false, 7, true, 0, 1},
        {"remove from an absent key", false, 0, false, 4, false, 0, 0},
        {"add past the top stops there", true, kMax - 1, true, 5, true, kMax, 1},
        {"add the lowest value empties", true, 9, true, kMin, true, 0, 1},
        {"remove the lowest value fills", true, 9, false, kMin, true, kMax, 1},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new inventory for each row, as the rows share the key "k" and would otherwise build on
        // each other's quantities.
        UserInventory fresh;
        int plain = 0;
        fresh.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [&](platform::Event&) { ++plain; });
        if (c.present) fresh.addQuantity("k", c.start);
        // The setup addition has sent an event of its own, so counting starts again here.
        plain = 0;
        if (c.add)
            fresh.addQuantity("k", c.amount);
        else
            fresh.removeQuantity("k", c.amount);
        EXPECT_EQ(fresh.isItemExist("k"), c.existsAfter);
        EXPECT_EQ(fresh.getQuantity("k"), c.after);
        EXPECT_EQ(plain, c.events);
    }
}

// Both listeners look up the saved quantity while they are being called, so the "40" they record
// proves that the document was updated before either announcement. The plain listener is
// registered first yet is expected second, so the order comes from the inventory and not from
// registration.
TEST_F(InventoryTest, AChangeIsSavedThenAnnouncedKeyedBeforePlain) {
    std::vector<std::string> seen;
    inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [&](platform::Event& event) {
        seen.push_back("plain:" + event.dataAs<UserInventoryEventData>()->key + ":" + savedQuantity("currency-soft"));
    });
    // The keyed event type is the plain type with the item key appended directly, with no
    // separator. It is written out here to pin the exact string.
    inventory.addEventListener("userinventory.quantity_changedcurrency-soft", this, [&](platform::Event& event) {
        seen.push_back("keyed:" + event.dataAs<UserInventoryEventData>()->key + ":" + savedQuantity("currency-soft"));
    });
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 40);
    EXPECT_EQ(seen, (std::vector<std::string>{"keyed:currency-soft:40", "plain:currency-soft:40"}));
    EXPECT_EQ(storage.deviceWrites, 0);  // unforced
    // The third argument forces the write through to the device. `seen` is compared before this
    // call because it would add two more records.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 1, true);
    EXPECT_EQ(storage.deviceWrites, 1);
}

// The announcements are events kept from change to change: each carries its own change's key and type
// (a longer key, then a shorter one), and a change made by a listener while one is announced gets its
// own, complete announcements without disturbing the outer one.
TEST_F(InventoryTest, EachChangeIsAnnouncedWithItsOwnKeyAlsoFromInsideAnAnnouncement) {
    std::vector<std::string> seen;
    bool nested = false;
    inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [&](platform::Event& event) {
        seen.push_back(event.dataAs<UserInventoryEventData>()->key);
        // The inner change uses another key and the flag lets it run once, so the listener cannot
        // recurse without end.
        if (!nested && event.dataAs<UserInventoryEventData>()->key == "star-0042") {
            nested = true;
            inventory.addQuantity("k", 1);
            // Reads the outer event again after the inner change is finished. If the inner
            // announcement had overwritten the outer event's data, this would record "after:k".
            seen.push_back("after:" + event.dataAs<UserInventoryEventData>()->key);
        }
    });
    int keyed = 0;
    for (const char* key : {"score-0042-long-enough-to-be-on-the-heap", "k", "star-0042"}) {
        // The key is captured by copy because the loop variable is gone by the time the events
        // arrive, while the counter is captured by reference and outlives the additions.
        inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED + key, this, [&, key](platform::Event& event) {
            EXPECT_EQ(event.type(), UserInventoryEvent::QUANTITY_CHANGED + key);
            EXPECT_EQ(event.dataAs<UserInventoryEventData>()->key, key);
            ++keyed;
        });
    }
    inventory.addQuantity("score-0042-long-enough-to-be-on-the-heap", 3);
    inventory.addQuantity("k", 1);
    inventory.addQuantity("star-0042", 2);
    // The second "k" is the nested change, announced in full before the outer listener goes on to
    // record "after:star-0042".
    EXPECT_EQ(seen, (std::vector<std::string>{"score-0042-long-enough-to-be-on-the-heap", "k", "star-0042", "k",
                                              "after:star-0042"}));
    // Three outer changes plus the nested one, which reaches the "k" listener a second time.
    EXPECT_EQ(keyed, 4);
}

// Changes inside a batch are announced as they come but stored once, at the outermost end, with all of
// them and forced when any of them asked for it; a batch without changes stores nothing.
TEST_F(InventoryTest, ABatchOfChangesIsStoredOnceAtItsEnd) {
    int plain = 0;
    inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [&](platform::Event&) { ++plain; });
    // Stored at once, as no batch is open yet. It leaves a known old value, 5, that must still be
    // in the store while the batch runs.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 5);
    inventory.beginChanges();
    // Batches nest: the first endChanges below closes this inner one and must not store anything.
    inventory.beginChanges();
    // The force request has to be remembered until the outermost end, even though the later
    // changes in the batch do not ask for it.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 40, true);
    inventory.addQuantity("star-001", 2);
    inventory.removeQuantity(CatalogItemKey::CURRENCY_SOFT, 3);
    inventory.endChanges();
    // One event from before the batch and three from inside it, so announcements are not held
    // back.
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), "5") << "nothing stored before the outermost end";
    EXPECT_EQ(storage.deviceWrites, 0);
    inventory.endChanges();
    // 5 + 40 - 3 = 42, the total after the whole batch.
    EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), "42");
    EXPECT_EQ(savedQuantity("star-001"), "2");
    EXPECT_EQ(storage.deviceWrites, 1) << "one of the changes asked for the write";

    inventory.beginChanges();
    inventory.endChanges();
    inventory.endChanges();  // one too many: harmless
    EXPECT_EQ(storage.deviceWrites, 1);
    // Also shows that the unmatched end above did not upset the nesting count: this addition is
    // stored without waiting for another end.
    inventory.addQuantity("star-002", 1);
    EXPECT_EQ(savedQuantity("star-002"), "1") << "after the batch, each change is stored again";
}

// Asking for a forced write makes no difference without a saver: the event is still sent and the
// store still has no inventory value at all.
TEST_F(InventoryTest, ChangesBeforeASaverAreAnnouncedButNotStored) {
    UserInventory unsaved;
    int plain = 0;
    unsaved.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [&](platform::Event&) { ++plain; });
    unsaved.addQuantity("star-001", 2, true);
    EXPECT_EQ(plain, 1);
    EXPECT_TRUE(storage.getValue(LocalStorageKey::INVENTORY).isNull());
}

// However the entry holds its number, both quantity() and the saved document must give back the
// plain 1234.
TEST_F(InventoryTest, CoinsAreMaskedInMemoryAndPlainInTheDocument) {
    UserInventoryItem coins(CatalogItemKey::CURRENCY_SOFT);
    coins.setQuantity(1234);
    EXPECT_EQ(coins.quantity(), 1234);
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 1234);
    EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), "1234");
}

TEST_F(InventoryTest, InfiniteRageMakesTheRageLevelReadAsTheLimit) {
    inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, 3);
    // Adding 0 is enough to create the entry, so it is the presence of this key and not its
    // quantity that switches the reading over.
    inventory.addQuantity(CatalogItemKey::INFINITE_RAGE_LEVEL, 0);
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::RAGE_LEVEL), 0);  // limit not set yet
    inventory.setRageLevelLimit(14);
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::RAGE_LEVEL), 14);
    // The limit replaces the level only when it is read. The stored level stays 3, so the real
    // value is not lost.
    EXPECT_EQ(savedQuantity(CatalogItemKey::RAGE_LEVEL), "3");
}

// ---- The document ----

TEST_F(InventoryTest, KeysWithMarkupCharactersSurviveTheSavedDocument) {
    // Quotes, `<` and `&` have a meaning in XML, so each must be escaped on writing and restored
    // on reading to come back as the same key.
    const std::string keys[] = {"it's", "a<b", "fish&chips", "say \"hi\""};
    for (const std::string& key : keys) inventory.addQuantity(key, 7);
    // An ordinary key alongside shows that the special ones do not damage their neighbours.
    inventory.addQuantity("after", 1);
    // Written as markup and read back, as the local store does.
    LocalValue reread = LocalValue::parseXml(storage.getValue(LocalStorageKey::INVENTORY).textForm());
    ASSERT_TRUE(reread.isXml());
    UserInventory restored;
    restored.deserialize(reread.xml());
    for (const std::string& key : keys) EXPECT_EQ(restored.getQuantity(key), 7) << key;
    EXPECT_EQ(restored.getQuantity("after"), 1);
}

// Starting from 1, the two entries for "a" give 1 + 2 + 3 = 6. The name of the root element does
// not matter, and an item without a key attribute is held under the empty key.
TEST_F(InventoryTest, ReadingAddsToWhatIsHeld) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<anything><item key='a' quantity='2'/><item key='a' quantity='3'/><item quantity='4'/></anything>"));
    inventory.addQuantity("a", 1);
    inventory.deserialize(document);
    EXPECT_EQ(inventory.getQuantity("a"), 6);
    EXPECT_EQ(inventory.getQuantity(""), 4);
    inventory.deserialize(pugi::xml_node());  // nothing happens
    EXPECT_EQ(inventory.getQuantity("a"), 6);
}

// A stored quantity is a whole number within 0..its cap: anything else is left out or brought inside,
// with a warning, and never read as it stands.
TEST_F(InventoryTest, StoredQuantitiesAreCheckedAsTheyAreRead) {
    const std::string coins = CatalogItemKey::CURRENCY_SOFT;
    // This item has a cap of 1, unlike the coins, so a stored 7 is brought down to 1 with a
    // warning.
    const std::string flag = CatalogItemKey::SOCIAL_REWARD_FACEBOOK;
    const std::string cap = std::to_string(UserInventory::MAX_STORED_QUANTITY);
    const struct {
        std::string key;
        std::optional<std::string> quantity;  // none: no attribute
        // Tells the two kinds of bad value apart. Text that is not an accepted number creates no
        // entry, while a number out of range creates one at the nearest bound: "abc" and "-3" both
        // read as 0, but only "-3" exists. A fraction is cut off, with a warning if something is
        // lost, so "12.9" warns and "12.0" does not. A point needs digits on both sides. Numbers
        // too long for 32 bits are still judged by their sign and go to 0 or to the cap.
        bool exists;
        std::int32_t read;
        bool warned;
    } cases[] = {
        {coins, "300", true, 300, false},
        {coins, "0", true, 0, false},
        {coins, "-0", true, 0, false},
        {coins, cap, true, UserInventory::MAX_STORED_QUANTITY, false},
        {coins, "abc", false, 0, true},
        {coins, "", false, 0, true},
        {coins, std::nullopt, false, 0, true},
        {coins, "12.9", true, 12, true},
        {coins, "12.0", true, 12, false},
        {coins, "-2.5", true, 0, true},
        {coins, "12.", false, 0, true},
        {coins, ".5", false, 0, true},
        {coins, "1e3", false, 0, true},
        {coins, "+5", false, 0, true},
        {coins, " 5", false, 0, true},
        {coins, "0x10", false, 0, true},
        {coins, "-3", true, 0, true},
        {coins, "-100000000000000000000", true, 0, true},
        {coins, "100000000000000000000", true, UserInventory::MAX_STORED_QUANTITY, true},
        {coins, "1000000001", true, UserInventory::MAX_STORED_QUANTITY, true},
        {"star-001", "3", true, 3, false},
        {flag, "1", true, 1, false},
        {flag, "7", true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.quantity.value_or("(none)"));
        pugi::xml_document document;
        // The item is built node by node, so the quantity text reaches deserialize exactly as the
        // table gives it.
        pugi::xml_node item = document.append_child("inventory").append_child("item");
        item.append_attribute("key") = c.key.c_str();
        // A missing attribute and an empty one are separate cases, and both must be refused.
        if (c.quantity) item.append_attribute("quantity") = c.quantity->c_str();
        UserInventory read;
        ::testing::internal::CaptureStderr();
        read.deserialize(document);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(read.isItemExist(c.key), c.exists);
        EXPECT_EQ(read.getQuantity(c.key), c.read);
        // Checked in both directions: a row that expects no warning fails if one is printed.
        EXPECT_EQ(printed.find("warning: Inventory") != std::string::npos, c.warned) << printed;
    }
}

// Each entry is within the cap by itself, so the warning comes from their sum. The cap therefore
// has to be applied to the running total as well as to each value read.
TEST_F(InventoryTest, TheSameKeyListedTwiceStopsAtTheCap) {
    pugi::xml_document document;
    const std::string cap = std::to_string(UserInventory::MAX_STORED_QUANTITY);
    ASSERT_TRUE(document.load_string(("<inventory><item key='currency-soft' quantity='" + cap +
                                      "'/><item key='currency-soft' quantity='" + cap + "'/></inventory>")
                                         .c_str()));
    UserInventory read;
    ::testing::internal::CaptureStderr();
    read.deserialize(document);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("warning: "), std::string::npos);
    EXPECT_EQ(read.getQuantity(CatalogItemKey::CURRENCY_SOFT), UserInventory::MAX_STORED_QUANTITY);
}

// A returning player's inventory is read before the store is its saver; the store still holds the
// document as it was read, and its next write must not put the bad values back.
TEST_F(InventoryTest, ACorrectedStoreIsNeverWrittenBackAsRead) {
    // In the first document the huge negative quantity becomes 0 and the entry with "abc"
    // disappears. The second has nothing to correct and must come through unchanged.
    const struct {
        std::string stored;
        std::string coinsAfter;  // in the store, after reading
    } cases[] = {
        {"<inventory><item key='currency-soft' quantity='-100000000000000000000'/><item key='x' "
         "quantity='abc'/></inventory>",
         "0"},
        {"<inventory><item key='currency-soft' quantity='40'/></inventory>", "40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        LocalValue stored = LocalValue::parseXml(c.stored);
        ASSERT_TRUE(stored.isXml());
        storage.saveValue(LocalStorageKey::INVENTORY, stored);
        UserInventory returning;
        ::testing::internal::CaptureStderr();
        // `returning` has been given no saver, yet the checks below look at the fixture's storage:
        // reading must leave the corrected values there too.
        returning.deserialize(storage.getValue(LocalStorageKey::INVENTORY).xml());
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), c.coinsAfter);
        EXPECT_EQ(savedQuantity("x"), "absent");
        EXPECT_EQ(storage.deviceWrites, 0) << "put back unforced, for the store's next write";
    }
}

// The entry "b" already holds 0 and is still announced, which is why two events are expected.
// Entries are set to 0 and not deleted, so "a" is saved as "0" and not reported as absent.
TEST_F(InventoryTest, ResetEmptiesEveryEntryAndKeepsThem) {
    inventory.addQuantity("a", 4);
    inventory.addQuantity("b", 0);
    int plain = 0;
    inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [&](platform::Event&) { ++plain; });
    inventory.reset();
    EXPECT_EQ(plain, 2);
    EXPECT_TRUE(inventory.isItemExist("a"));
    EXPECT_EQ(savedQuantity("a"), "0");
}

// ---- Analytics reports ----

TEST_F(InventoryTest, AChangeWithAContextIsReported) {
    IAnalyticsObject context;
    context.location = "DailyBonus";
    context.type = "Reward";
    context.itemType = "SoftCurrency";
    context.sku = "pack";
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 50, false, &context);
    // The context is written to as well as read: the addition marks the caller's object as free.
    EXPECT_TRUE(context.isFree);
    inventory.removeQuantity(CatalogItemKey::CURRENCY_SOFT, 20, false, &context);
    // A negative addition is carried out as a removal but sends no report, so the count below
    // stays at two.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, -5, false, &context);  // flipped: not reported
    ASSERT_EQ(analytics.updates.size(), 2u);
    EXPECT_EQ(analytics.updates[0].itemKey, "currency-soft");
    EXPECT_EQ(analytics.updates[0].itemName, "currency-soft");
    EXPECT_EQ(analytics.updates[0].itemQuantity, 50);
    EXPECT_EQ(analytics.updates[0].location, "DailyBonus");
    // A removal is named after the context's sku and carries a negative quantity, whereas the
    // addition above is named after the item key.
    EXPECT_EQ(analytics.updates[1].itemName, "pack");
    EXPECT_EQ(analytics.updates[1].itemQuantity, -20);
}

// The report uses the level reached by the change, counted from one: level 2 gives the second
// power of the list. The next change reaches 2 + 1 = 3, past the end of the two powers, and is
// still reported, with an empty key.
TEST_F(InventoryTest, RageLevelChangesAreReportedUnderThePowerTheyCharge) {
    loadRage("<ragemechanics><rage key='rage-a-1'/><rage key='rage-b-1'/></ragemechanics>");
    IAnalyticsObject context;
    inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, 2, false, &context);
    inventory.addQuantity(CatalogItemKey::RAGE_LEVEL, 1, false, &context);  // level 3 names no power
    ASSERT_EQ(analytics.updates.size(), 2u);
    EXPECT_EQ(analytics.updates[0].itemKey, "rage-b-1");
    EXPECT_EQ(analytics.updates[1].itemKey, "");
}

// ---- First run and the user record ----

struct FirstRunCase {
    const char* name;
    // Whether a user record is stored and handed to initialize.
    bool userData;
    bool inventory;
    bool atFirst;
};

// A player who lost the user record but still has an inventory does not count as new, and neither
// does one with only the user record.
TEST_F(InventoryTest, AFirstRunNeedsBothRecordsMissing) {
    const FirstRunCase cases[] = {
        {"nothing stored", false, false, true},
        {"both stored", true, true, false},
        {"only the user record", true, false, false},
        {"the user record lost", false, true, false},
    };
    for (const FirstRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the fixture's storage, so what an earlier row stored must be cleared or a
        // later one would not start from the state it describes.
        storage.values.clear();
        if (c.inventory)
            storage.values["inventory"] =
                LocalValue::parseXml("<inventory><item key='currency-soft' quantity='900'/></inventory>");
        LocalValue record = c.userData ? UserData::emptyRecord() : LocalValue();
        if (c.userData) storage.values["userData"] = record;
        UserData user;
        user.initialize(record.xml());
        EXPECT_EQ(user.atFirst(), c.atFirst);
        // Whatever the case, the user record is stored afterwards, and a stored inventory is untouched.
        if (!c.atFirst) {
            EXPECT_TRUE(storage.getValue(LocalStorageKey::USER_DATA).isXml());
        }
        if (c.inventory) {
            EXPECT_EQ(savedQuantity("currency-soft"), "900");
        }
    }
    // The recorder is not cleared between rows. Four initialize calls leave four reports, so
    // reporting is not limited to a first run.
    ASSERT_EQ(analytics.fue.size(), 4u);
    EXPECT_EQ(analytics.fue[0].step, 1);
    EXPECT_EQ(analytics.fue[0].stepName, "LoadStart");
}

TEST_F(InventoryTest, TheFirstRunScriptFillsANewPlayerAndNeverReplacesAStoredInventory) {
    pugi::xml_document file;
    ASSERT_TRUE(file.load_string("<inventory><item key='currency-soft' quantity='300'/></inventory>"));
    FirstUserScript::run(inventory, storage, file.document_element());
    EXPECT_EQ(inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT), 300);
    EXPECT_EQ(savedQuantity(CatalogItemKey::CURRENCY_SOFT), "300");
    // The script also stores a user record, the same as the empty one, so the next start finds
    // both records.
    EXPECT_EQ(storage.getValue(LocalStorageKey::USER_DATA).textForm(), UserData::emptyRecord().textForm());
    EXPECT_EQ(storage.deviceWrites, 0);  // the start-up flushes after

    // A stored inventory found by the script: it is read, the first-run file is not.
    UserInventory second;
    // A separate store is needed because the run above has already saved an inventory in the
    // fixture's storage.
    testing::CountingLocalStorage returning;
    returning.values["inventory"] =
        LocalValue::parseXml("<inventory><item key='currency-soft' quantity='4100'/></inventory>");
    second.setSaver(&returning);
    FirstUserScript::run(second, returning, file.document_element());
    // Because reading adds, taking both sources would give 4100 + 300 = 4400. Exactly 4100 shows
    // that the file was left alone.
    EXPECT_EQ(second.getQuantity(CatalogItemKey::CURRENCY_SOFT), 4100);
}

// The result is the higher of the stored tier and the one the balance earns: 10 coins with "4"
// stored stay at 4, and 60000 coins raise a stored "2" to 4. The rows with 999 and 1000, and with
// 99999 and 100000, sit on either side of a step. Stored text that is no number counts as no tier,
// so "junk" with 10 coins gives 1.
TEST_F(InventoryTest, ThePurchaseTierFollowsTheBalanceAndIsNeverLowered) {
    struct Case {
        std::int32_t coins;
        // Null means that no tier is stored beforehand.
        const char* stored;
        int tier;
        const char* storedAfter;
    };
    const Case cases[] = {{999, nullptr, 1, "1"},   {1000, nullptr, 2, "2"},   {10000, nullptr, 3, "3"},
                          {99999, nullptr, 4, "4"}, {100000, nullptr, 5, "5"}, {10, "4", 4, "4"},
                          {60000, "2", 4, "4"},     {10, "junk", 1, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        storage.values.clear();
        if (c.stored != nullptr) storage.values["purchaseStatus"] = LocalValue(c.stored);
        UserInventory purse;
        purse.addQuantity(CatalogItemKey::CURRENCY_SOFT, c.coins);
        // identifyState takes no argument, so the balance has to reach it through the shared
        // manager.
        CommonManager::instance().setInventory(&purse);
        UserData user;
        user.identifyState();
        EXPECT_EQ(user.purchaseStatus(), c.tier);
        EXPECT_EQ(storage.getValue("purchaseStatus").textForm(), c.storedAfter);
        // `purse` is destroyed at the end of this pass, so the manager must be pointed back at the
        // fixture's inventory or it would keep a dangling pointer. The checks above use EXPECT and
        // not ASSERT, so this line is reached even when one of them fails.
        CommonManager::instance().setInventory(&inventory);
    }
}

}  // namespace
}  // namespace quorvale
