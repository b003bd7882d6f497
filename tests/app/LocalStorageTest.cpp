/*
 * Tests the persistent key-value store together with its cipher, its file object and the registry
 * that connects them. A value goes from saveValue() into memory; a forced save, a flush,
 * deactivation or exit writes all values as one XML document, encrypted into the "storage" field
 * of a JSON file. Most tests save something, call reopen() to stand for a restart, and read it
 * back. Others damage the file, take away write access or kill the process, and check that the
 * store still opens and that an unreadable file is not lost.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/LocalStorageEvent.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/StorageKey.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "app/utils/Log.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "support/KilledProcess.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using platform::Files;

const std::string kKey = "48207316592";

// A storage folder of its own, the cipher, the local object and the store, wired through the registry
// as the entry object wires them. reopen() is a restart: new objects reading the same folder.
class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the final name into this buffer, so it has to be an array that can be
        // changed and not a pointer to a literal.
        char pattern[] = "/tmp/quorvale-storage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The folder has to be set before reopen(), because the objects made there read the store
        // from it.
        Files::setStorageFolder(folder);
        // Some tests search the log for a word, and messages from an earlier test would satisfy
        // them.
        Log::clear();
        reopen();
    }

    void TearDown() override {
        // The store goes first, while the cipher and the file object it works with are still
        // alive. The registry holds plain pointers and is cleared before their owners are
        // destroyed.
        storage.reset();
        CommonManager::instance().setLocalStorage(nullptr);
        CommonManager::instance().setSharedObject(nullptr);
        CommonManager::instance().setEncryption(nullptr);
        Files::setStorageFolder({});
        std::error_code ec;
        // One test takes away the right to write in the folder, and without it the files inside
        // could not be removed. Errors go into ec, so that cleaning up never throws.
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }

    void reopen(const std::string& key = kKey) {
        // The old store is destroyed before the cipher and the file object under it are replaced.
        storage.reset();
        encryption = std::make_unique<TEAEncryption>();
        encryption->initialize(key);
        sharedObject = std::make_unique<SharedObjectManager>();
        storage = std::make_unique<LocalStorage>(&runtime);
        auto& registry = CommonManager::instance();
        // The registry still points at the previous objects, so all three entries are replaced
        // before initialize() runs.
        registry.setEncryption(encryption.get());
        registry.setSharedObject(sharedObject.get());
        registry.setLocalStorage(storage.get());
        readyEvents = 0;
        // The listener is added before initialize() because READY is sent within that call; added
        // later, it would miss the event.
        storage->addEventListener(LocalStorageEvent::READY, this, [this](platform::Event&) { ++readyEvents; });
        storage->initialize();
    }

    fs::path storeFile() const { return folder / LocalStorage::OBJECT_NAME; }

    // A missing file reads as an empty text, so callers that parse the result need a file that was
    // written before.
    std::string fileText() const { return Files::read(storeFile()).value_or(""); }

    // Undoes the two outer layers, JSON and cipher, and leaves the XML document. It uses the
    // current cipher, so it works only for a file written with the same key.
    std::string storedDocument() const {
        auto object = nlohmann::json::parse(fileText());
        return encryption->decrypt(object["storage"].get<std::string>());
    }

    std::vector<fs::path> filesInFolder() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to make the list
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Finds the copies of damaged stores by the mark in their names, since the rest of the name is
    // not fixed here.
    std::vector<fs::path> keptCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
                copies.push_back(entry.path());
        }
        return copies;
    }

    fs::path folder;
    // The clock is declared before the runtime that is built from it, and the store comes after
    // everything it uses, so it is destroyed ahead of them.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(0);
    platform::Runtime runtime{clock};
    std::unique_ptr<TEAEncryption> encryption;
    std::unique_ptr<SharedObjectManager> sharedObject;
    std::unique_ptr<LocalStorage> storage;
    int readyEvents = 0;
};

TEST_F(LocalStorageTest, FirstStartOpensEmptyAndReportsReadyWithinInitialize) {
    EXPECT_EQ(readyEvents, 1);
    EXPECT_TRUE(storage->isReady());
    EXPECT_TRUE(storage->getValue(LocalStorageKey::USER_DATA).isNull());
    EXPECT_TRUE(sharedObject->isPersistent());
    EXPECT_FALSE(fs::exists(storeFile())) << "nothing is written before a value is saved";
}

// An owner can have one listener for an event type: the second attempt returns false and the first
// callback stays in place, so "1b" is never heard.
TEST_F(LocalStorageTest, ReadyFollowsTheListenerContract) {
    LocalStorage store(&runtime);
    std::vector<std::string> heard;
    int owner1 = 0;
    int owner2 = 0;
    EXPECT_TRUE(
        store.addEventListener(LocalStorageEvent::READY, &owner1, [&](platform::Event&) { heard.push_back("1"); }));
    EXPECT_FALSE(
        store.addEventListener(LocalStorageEvent::READY, &owner1, [&](platform::Event&) { heard.push_back("1b"); }));
    store.addEventListener(LocalStorageEvent::READY, &owner2, [&](platform::Event& e) {
        heard.push_back("2:" + e.type());
        // A listener may remove itself while the event is being delivered. The count of 1 at the
        // end shows that only the other owner is left.
        store.removeEventListener(LocalStorageEvent::READY, &owner2);
    });
    CommonManager::instance().setLocalStorage(&store);
    store.initialize();
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "2:localstorageevent.ready"}));
    EXPECT_EQ(store.listenerCount(LocalStorageEvent::READY), 1u);
}

TEST_F(LocalStorageTest, ValuesBeforeOpeningAndAfterDestroyReadAsNull) {
    LocalStorage unopened(&runtime);
    EXPECT_FALSE(unopened.isReady());
    // Even a forced save is ignored before the store is open.
    unopened.saveValue("a", "1", true);
    EXPECT_TRUE(unopened.getValue("a").isNull());

    storage->saveValue("a", "1");
    storage->destroy();
    EXPECT_TRUE(storage->getValue("a").isNull());
}

// Follows values of each kind through a restart. Numbers and texts both come back as text, and an
// element comes back as XML. Zero, false, the empty text and NaN can be read during the run but
// are not written, so afterwards they read as null.
TEST_F(LocalStorageTest, RestartTable) {
    auto inventory =
        LocalValue::parseXml(R"(<inventory><item key="currency-soft" value="120"/><item key="stars"/></inventory>)");
    const std::string analytics = R"({"levels":[{"id":"1-1","name":"Caf\u00e9 \u91d1 <&> \"q\""}]})";

    storage->saveValue(LocalStorageKey::INVENTORY, inventory);
    storage->saveValue(LocalStorageKey::SOUND_TURN_ON, "1");
    // A number this large must be written with all its digits, not in exponent form and without a
    // decimal part.
    storage->saveValue(LocalStorageKey::LAST_PURCHASED_TIME, 1700000000123.0);
    storage->saveValue(LocalStorageKey::PURCHASE_STATUS, 0);
    storage->saveValue("sendOpenGraph", true);
    storage->saveValue("empty", "");
    storage->saveValue("notANumber", std::nan(""));
    storage->saveValue("Analytics", analytics);
    // An XML reader turns a plain carriage return and line feed into a single line feed, so the
    // store has to write the carriage return in a form that survives reading.
    storage->saveValue("lineBreaks", "one\r\ntwo\n  three  ");
    // The only forced save of the group; it writes the values saved before it as well.
    storage->saveValue(LocalStorageKey::GAME_RATE_TRIED_IN_LEVEL, "7", true);

    // During the run every value keeps its own type.
    EXPECT_TRUE(storage->getValue(LocalStorageKey::LAST_PURCHASED_TIME).isNumber());
    EXPECT_TRUE(storage->getValue("sendOpenGraph").boolean());
    EXPECT_TRUE(storage->getValue(LocalStorageKey::PURCHASE_STATUS).isNumber());

    // Exactly one item per key whose value can be written.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(storedDocument().c_str()));
    std::map<std::string, int> items;
    // Counting instead of collecting the keys would reveal a key that was written twice.
    for (auto item : doc.child("storage").children("Item")) ++items[item.attribute("key").value()];
    EXPECT_EQ(items, (std::map<std::string, int>{{"inventory", 1},
                                                 {"soundTurnOn", 1},
                                                 {"lastPurchasedTime", 1},
                                                 {"Analytics", 1},
                                                 {"lineBreaks", 1},
                                                 {"gameRateTriedInLevel", 1}}));

    reopen();
    struct Case {
        std::string key;
        LocalValue::Kind kind;
        std::string text;
    };
    const std::vector<Case> table = {
        {LocalStorageKey::INVENTORY, LocalValue::Kind::Xml, inventory.textForm()},
        {LocalStorageKey::SOUND_TURN_ON, LocalValue::Kind::Text, "1"},
        {LocalStorageKey::LAST_PURCHASED_TIME, LocalValue::Kind::Text, "1700000000123"},
        {LocalStorageKey::PURCHASE_STATUS, LocalValue::Kind::Null, ""},
        {"sendOpenGraph", LocalValue::Kind::Null, ""},
        {"empty", LocalValue::Kind::Null, ""},
        {"notANumber", LocalValue::Kind::Null, ""},
        {"Analytics", LocalValue::Kind::Text, analytics},
        {"lineBreaks", LocalValue::Kind::Text, "one\r\ntwo\n  three  "},
        {LocalStorageKey::GAME_RATE_TRIED_IN_LEVEL, LocalValue::Kind::Text, "7"},
    };
    for (const auto& c : table) {
        LocalValue value = storage->getValue(c.key);
        EXPECT_EQ(value.kind(), c.kind) << c.key;
        EXPECT_EQ(value.textForm(), c.text) << c.key;
    }
    // The text form was compared above; this shows that the element can be used as XML too, with
    // its attributes in place.
    EXPECT_EQ(storage->getValue(LocalStorageKey::INVENTORY).xml().child("item").attribute("value").as_int(), 120);
    // What was read counts as unsaved, so the next forced save writes the store.
    EXPECT_TRUE(storage->hasUnsavedChanges());
}

// Items are written in the order of their keys, not of the calls: b is saved first but a comes
// first. An element is nested as real XML, while a text is escaped.
TEST_F(LocalStorageTest, DocumentLayout) {
    storage->saveValue("b", LocalValue::parseXml(R"(<userdata first="1"><name>Ann &amp; Bo</name></userdata>)"));
    storage->saveValue("a", 5);
    storage->saveValue("c", "x < y & z", true);
    const std::string expected =
        "<storage>\n"
        "  <Item key=\"a\" type=\"string\">5</Item>\n"
        "  <Item key=\"b\" type=\"xml\">\n"
        "    <userdata first=\"1\">\n"
        "      <name>Ann &amp; Bo</name>\n"
        "    </userdata>\n"
        "  </Item>\n"
        "  <Item key=\"c\" type=\"string\">x &lt; y &amp; z</Item>\n"
        "</storage>\n";
    EXPECT_EQ(storage->serialize(), expected);
    EXPECT_EQ(storedDocument(), expected);
    EXPECT_EQ(nlohmann::json::parse(fileText()).size(), 1u) << "the object holds the field \"storage\" only";
}

TEST_F(LocalStorageTest, ReadingSkipsOtherItemsAndTakesTheLastOfAKey) {
    const std::string document =
        "<storage>\n"
        "  <Item key=\"k\" type=\"string\">first</Item>\n"
        "  <Item key=\"odd\" type=\"number\">3</Item>\n"
        "  <Item key=\"k\" type=\"string\">second</Item>\n"
        "  <Item key=\"x\" type=\"xml\"><a/><b/></Item>\n"
        "</storage>";
    // The plain document goes straight to the file object, which allows items that saveValue()
    // would not produce, such as a repeated key or an unknown type.
    ASSERT_TRUE(sharedObject->saveData(LocalStorage::FIELD, document));
    reopen();
    EXPECT_EQ(storage->getValue("k").text(), "second");
    EXPECT_TRUE(storage->getValue("odd").isNull());
    // Of several elements in one item, the first is taken.
    EXPECT_STREQ(storage->getValue("x").xml().name(), "a");
    // Skipped items do not make the store count as damaged, so no copy was set aside.
    EXPECT_TRUE(keptCopies().empty());
}

// A value counts as changed when its text form differs from the held one, so 5 and "5" are equal.
// Held values that are not written, such as 0, false, the empty text and NaN, are the exception:
// they count as changed even when the same value is saved again.
TEST_F(LocalStorageTest, ChangeTable) {
    struct Case {
        const char* name;
        LocalValue held;
        LocalValue next;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"number over its text", "5", 5, false},
        {"text over its number", 5, "5", false},
        {"same text", "abc", "abc", false},
        {"other text", "abc", "abd", true},
        {"true over \"true\"", "true", true, false},
        {"held 0 is replaced by 0", 0, 0, true},
        {"held \"\" is replaced by \"\"", "", "", true},
        {"held false is replaced by false", false, false, true},
        {"held NaN is replaced", std::nan(""), 1, true},
        {"same element", LocalValue::parseXml("<a x=\"1\"/>"), LocalValue::parseXml("<a x=\"1\"/>"), false},
        {"attribute of a childless element", LocalValue::parseXml("<a x=\"1\">t</a>"),
         LocalValue::parseXml("<a x=\"2\">t</a>"), true},
        {"element against its text", "t", LocalValue::parseXml("<a>t</a>"), true},
        {"deep attribute", LocalValue::parseXml("<a><b q=\"1\"/></a>"), LocalValue::parseXml("<a><b q=\"2\"/></a>"),
         true},
    };
    for (const auto& c : cases) {
        storage->saveValue("key", c.held, true);
        storage->flush();
        // The case proves something only if the store starts with nothing unsaved, so the test
        // stops here otherwise.
        ASSERT_FALSE(storage->hasUnsavedChanges()) << c.name;
        storage->saveValue("key", c.next);
        EXPECT_EQ(storage->hasUnsavedChanges(), c.changed) << c.name;
        storage->saveValue("key", LocalValue(), true);  // clear for the next case
        // A text that differs for each case replaces the value just tested, so no case starts from
        // what the one before it left.
        storage->saveValue("key", "reset-" + std::string(c.name), true);
    }
}

TEST_F(LocalStorageTest, AForcedSaveWithoutChangesWritesNothing) {
    storage->saveValue("coins", 5, true);
    // With the file gone, its return is the sign that something was written. Saving "5" over 5 is
    // no change, so neither the forced save nor the flush may bring it back; 6 does.
    ASSERT_TRUE(fs::remove(storeFile()));
    storage->saveValue("coins", "5", true);
    EXPECT_FALSE(fs::exists(storeFile()));
    storage->flush();
    EXPECT_FALSE(fs::exists(storeFile()));
    storage->saveValue("coins", 6, true);
    EXPECT_TRUE(fs::exists(storeFile()));
}

TEST_F(LocalStorageTest, HeldElementsCannotBeChangedBehindTheStore) {
    storage->saveValue(LocalStorageKey::INVENTORY, LocalValue::parseXml(R"(<inventory coins="10"/>)"), true);
    LocalValue copy = storage->getValue(LocalStorageKey::INVENTORY);
    // The element belongs to the caller's copy. If the store shared it, the held value would
    // change without the store noticing, and saving it back would look like no change at all.
    copy.xml().attribute("coins").set_value("25");
    EXPECT_EQ(storage->getValue(LocalStorageKey::INVENTORY).xml().attribute("coins").as_int(), 10);
    storage->saveValue(LocalStorageKey::INVENTORY, copy, true);
    reopen();
    EXPECT_EQ(storage->getValue(LocalStorageKey::INVENTORY).xml().attribute("coins").as_int(), 25);
}

TEST_F(LocalStorageTest, UnforcedValuesAreWrittenOnDeactivationAndExit) {
    storage->saveValue(LocalStorageKey::PURCHASE_STATUS, 2);
    // An unforced save stays in memory, so the write seen after the restart must come from the
    // deactivation.
    EXPECT_FALSE(fs::exists(storeFile()));
    runtime.deactivate();
    reopen();
    EXPECT_EQ(storage->getValue(LocalStorageKey::PURCHASE_STATUS).text(), "2");

    storage->saveValue(LocalStorageKey::GAME_RATE_TRIED_IN_LEVEL, "12");
    // Exit is a second trigger of its own, so it gets its own value and its own restart.
    runtime.exiting();
    reopen();
    EXPECT_EQ(storage->getValue(LocalStorageKey::GAME_RATE_TRIED_IN_LEVEL).text(), "12");
}

TEST_F(LocalStorageTest, WritesReplaceTheFileWhole) {
    storage->saveValue("a", "old", true);
    fs::path link = folder / "link-to-old";
    // The hard link keeps the old file reachable under a second name. Writing into the file in
    // place would show through the link.
    fs::create_hard_link(storeFile(), link);
    const std::string old = fileText();
    storage->saveValue("a", "new", true);
    // The new store went into a new file renamed over the old name; the old file was not touched.
    EXPECT_EQ(Files::read(link).value_or(""), old);
    EXPECT_NE(fileText(), old);
    // The link is removed first, so that any other name left in the folder must be a leftover of
    // the write.
    fs::remove(link);
    EXPECT_EQ(filesInFolder(), (std::vector<fs::path>{LocalStorage::OBJECT_NAME})) << "no temporary file is left";
}

// ---- Damaged stores ----

struct Damage {
    // Also becomes part of the test's name, so it is limited to letters, digits and underscores.
    const char* name;
    // Gets the text of an intact store file and the cipher that wrote it, and returns the complete
    // text to put in its place.
    std::function<std::string(const std::string& file, const TEAEncryption& cipher)> apply;
};

// GoogleTest finds this function by the parameter's type and uses it in its messages; without it
// the struct would be shown as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Adds the parameter to the existing fixture, so the damaged stores run with the same set-up and
// the same reopen().
class DamagedStoreTest : public LocalStorageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, OpensEmptyKeepsTheDamagedCopyAndReportsReady) {
    storage->saveValue(LocalStorageKey::INVENTORY, LocalValue::parseXml("<inventory coins=\"900\"/>"));
    // The forced save writes both values, so the file handed to the damage holds a complete store.
    storage->saveValue(LocalStorageKey::SOUND_TURN_ON, "0", true);
    const std::string damaged = GetParam().apply(fileText(), *encryption);
    ASSERT_TRUE(Files::writeAtomic(storeFile(), damaged));

    reopen();
    EXPECT_EQ(readyEvents, 1);
    EXPECT_TRUE(storage->isReady());
    EXPECT_TRUE(storage->getValue(LocalStorageKey::INVENTORY).isNull());
    auto copies = keptCopies();
    // The test stops here when there is no copy, since the next line reads the first one.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Files::read(copies[0]).value_or(""), damaged) << "the copy holds the unreadable file as it was";
    EXPECT_NE(Log::log().find("unreadable"), std::string::npos) << Log::log();

    // Play goes on into a fresh store; the copy stays beside it.
    storage->saveValue(LocalStorageKey::SOUND_TURN_ON, "1", true);
    // Opening the fresh store must not set aside a second copy, and the first must still hold the
    // damaged bytes.
    reopen();
    EXPECT_EQ(storage->getValue(LocalStorageKey::SOUND_TURN_ON).text(), "1");
    EXPECT_EQ(keptCopies(), copies);
    EXPECT_EQ(Files::read(copies[0]).value_or(""), damaged);
}

// The kinds reach different stages of reading: JSON that cannot be parsed, a field that is no
// valid cipher text, a cipher that decrypts to noise, and a clean decryption to something other
// than a store.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(Damage{"file_cut_in_half",
                             [](const std::string& f, const TEAEncryption&) { return f.substr(0, f.size() / 2); }},
                      Damage{"file_garbled",
                             [](const std::string& f, const TEAEncryption&) { return std::string(f.size(), '\x9c'); }},
                      Damage{"field_not_hexadecimal",
                             [](const std::string&, const TEAEncryption&) {
                                 // The JSON is valid here, so the failure comes from the field's
                                 // characters, which are not hexadecimal digits.
                                 return std::string(R"({"storage":"this is no cipher"})");
                             }},
                      Damage{"field_cut_in_half",
                             [](const std::string& f, const TEAEncryption&) {
                                 auto hex = nlohmann::json::parse(f)["storage"].get<std::string>();
                                 return nlohmann::json{{"storage", hex.substr(0, hex.size() / 2)}}.dump();
                             }},
                      Damage{"field_garbled",
                             [](const std::string& f, const TEAEncryption&) {
                                 auto hex = nlohmann::json::parse(f)["storage"].get<std::string>();
                                 // Every seventh digit is swapped for another digit, so length and
                                 // character set stay valid. Decryption raises no error, and the
                                 // damage shows only in the decrypted text.
                                 for (std::size_t i = 0; i < hex.size(); i += 7) hex[i] = hex[i] == '0' ? '1' : '0';
                                 return nlohmann::json{{"storage", hex}}.dump();
                             }},
                      Damage{"other_key",
                             [](const std::string& f, const TEAEncryption& cipher) {
                                 TEAEncryption other;
                                 other.initialize("99999999999");
                                 // The same document is encrypted again under another key. The
                                 // cipher cannot tell a wrong key from a right one, so the store
                                 // has to recognise it by the text that comes out.
                                 auto plain = cipher.decrypt(nlohmann::json::parse(f)["storage"].get<std::string>());
                                 return nlohmann::json{{"storage", other.encrypt(plain)}}.dump();
                             }},
                      Damage{"field_not_a_text",
                             [](const std::string&, const TEAEncryption&) { return std::string(R"({"storage":42})"); }},
                      Damage{"another_field_not_a_text",
                             [](const std::string& f, const TEAEncryption&) {
                                 auto object = nlohmann::json::parse(f);
                                 // The store's own field is intact; a foreign field of the wrong
                                 // type is enough to make the whole file count as unreadable.
                                 object["extra"] = nlohmann::json::array();
                                 return object.dump();
                             }},
                      Damage{
                          "field_with_no_digits",
                          [](const std::string&, const TEAEncryption&) { return std::string(R"({"storage":"0x"})"); }},
                      Damage{"not_a_store_document",
                             [](const std::string&, const TEAEncryption& cipher) {
                                 // Decrypts without error under the right key, but the root
                                 // element is not the one a store document has.
                                 return nlohmann::json{{"storage", cipher.encrypt("<html><body/></html>")}}.dump();
                             }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(LocalStorageTest, AnUnwritableFolderKeepsValuesForTheRun) {
    storage.reset();
    // No file can be created below a plain file, whatever the user's rights, so unlike changed
    // permissions this works for the superuser too.
    fs::path notAFolder = folder / "plain-file";
    ASSERT_TRUE(Files::writeAtomic(notAFolder, "x"));
    Files::setStorageFolder(notAFolder);
    reopen();
    EXPECT_EQ(readyEvents, 1);
    // The store still opens and reports ready; only the flag and the log tell that values will not
    // outlive the run.
    EXPECT_FALSE(sharedObject->isPersistent());
    storage->saveValue("a", "kept in memory", true);
    EXPECT_EQ(storage->getValue("a").text(), "kept in memory");
    EXPECT_NE(Log::log().find("memory only"), std::string::npos);
}

TEST_F(LocalStorageTest, AnUnreadableStoreThatCannotBeCopiedIsNeverOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    storage->saveValue("a", "1", true);
    ASSERT_TRUE(Files::writeAtomic(storeFile(), "{cut"));
    // Read and execute rights let the damaged file be read, while neither a copy nor a temporary
    // file can be created beside it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    reopen();
    EXPECT_TRUE(storage->isReady());
    EXPECT_FALSE(sharedObject->isPersistent());
    // Even a forced save has to stay in memory, because writing would destroy the only copy of the
    // unreadable data.
    storage->saveValue("a", "2", true);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(fileText(), "{cut");
}

// ---- Surviving a killed process ----

using testing::runAndKill;

TEST_F(LocalStorageTest, ValuesSurviveAKilledProcess) {
    // The work is done in a separate process that is killed, so no destructor or exit handler can
    // write anything there. This process sees only what reached the folder, which is why it
    // reopens the store before reading.
    runAndKill([this] {
        storage->saveValue(LocalStorageKey::LAST_PURCHASED_TIME, 1700000000123.0, true);  // forced
        storage->saveValue(LocalStorageKey::PURCHASE_STATUS, 3);                          // unforced...
        runtime.deactivate();                                                             // ...then suspended
        storage->saveValue("afterSuspension", "lost");  // never written: the process dies first
    });
    reopen();
    EXPECT_EQ(storage->getValue(LocalStorageKey::LAST_PURCHASED_TIME).text(), "1700000000123");
    EXPECT_EQ(storage->getValue(LocalStorageKey::PURCHASE_STATUS).text(), "3");
    EXPECT_TRUE(storage->getValue("afterSuspension").isNull());
    EXPECT_TRUE(keptCopies().empty());
}

// ---- The storage key setting ----

TEST_F(LocalStorageTest, StorageKeyIsASetting) {
    // Variable and settings are brought to a known state first, so that the value read next is the
    // built-in one.
    unsetenv("QUORVALE_STORAGE_KEY");
    platform::Settings::reload();
    std::string builtIn = StorageKey::get();
    EXPECT_EQ(builtIn.size(), 11u);
    EXPECT_EQ(builtIn.find_first_not_of("0123456789"), std::string::npos);

    ASSERT_TRUE(Files::writeAtomic(folder / "settings.json", R"({"storage_key": "31415926535"})"));
    // The settings file is read again only on reload(), so a change to it needs this call before
    // it shows.
    platform::Settings::reload();
    EXPECT_EQ(StorageKey::get(), "31415926535");

    setenv("QUORVALE_STORAGE_KEY", "27182818284", 1);
    // The environment variable wins over the settings file, which wins over the built-in key. No
    // reload() is needed for the variable.
    EXPECT_EQ(StorageKey::get(), "27182818284");
    unsetenv("QUORVALE_STORAGE_KEY");
    fs::remove(folder / "settings.json");
    platform::Settings::reload();
    EXPECT_EQ(StorageKey::get(), builtIn);

    // A store written with one key reads back only with the same key.
    storage->saveValue("a", "secret", true);
    // With the wrong key the store opens empty and does not fail, so the value reads as null.
    reopen("31415926535");
    EXPECT_TRUE(storage->getValue("a").isNull());
}

}  // namespace
}  // namespace quorvale
