/*
 * Exercises the text helpers in Utils, then KeyValueEntity, the version and log texts, and marker
 * substitution, mostly by running tables of inputs against exact results. The URL opener, the
 * storage held by CommonManager and the overlays of GameVersion and Log are global, so a test that
 * sets one has to reset it. Version text draws its third part from that storage, and the log
 * starts with the same version text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <vector>

#include "app/api/IDiagnosticOverlay.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/utils/GameVersion.hpp"
#include "app/utils/KeyValueEntity.hpp"
#include "app/utils/Log.hpp"
#include "app/utils/SubstitutionManager.hpp"
#include "app/utils/Utils.hpp"
#include "support/MemoryLocalStorage.hpp"

namespace quorvale {
namespace {

// ---- Base names ----

TEST(AssetName, Table) {
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    // The name runs from the last slash of either kind to the first "." or "@" after it, so
    // "a/b.c.d" gives "b" and the dot in "folder.v2" does not matter. "%20" is decoded to a space,
    // and a trailing one is kept. When nothing usable remains, the result is nullopt, not an empty
    // string.
    const std::vector<Case> cases = {
        {"assets/2x/common/foo.png", "foo"},
        {"level7 - Copy.xml", "level7 - Copy"},
        {"updateDescription.xml", "updateDescription"},
        {"assets/config/floor/floor1.xml", "floor1"},
        {"a/b.c.d", "b"},
        {"my%20file.png", "my file"},
        {"update2/assets%20config/new%20levels%20.xml", "new levels "},
        {"C:\\game\\sounds\\btn_click.mp3", "btn_click"},
        {"folder.v2/inner\\last-one.xml", "last-one"},
        {"assets/2x/levelAtlas@2x.png", "levelAtlas"},
        {"name_without_extension", "name_without_extension"},
        {"", std::nullopt},
        {"assets/", std::nullopt},
        {"assets/.hidden", std::nullopt},
        {".png", std::nullopt},
        {"~$!", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::getAssetNameFromUrl(c.url), c.name) << c.url;
}

TEST(AssetName, ThrowingPolicy) {
    EXPECT_EQ(Utils::getAssetNameFromUrl("a/b.xml", Utils::MissingName::Throw), "b");
    try {
        Utils::getAssetNameFromUrl("assets/2x/", Utils::MissingName::Throw);
        // Reached only when the call returns normally. The message checked below must quote the
        // full address, not just its last part.
        FAIL() << "no error for an address without a name";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Could not extract name from String 'assets/2x/'");
    }
}

// ---- Texts of numbers ----

TEST(FormatScore, Table) {
    struct Case {
        double score;
        int precision;
        const char* text;
    };
    // Precision is a minimum digit count, with -1 for none: 5 at 4 becomes "0005" and then
    // "0,005", while 1234 at 2 is already long enough. Fractions are cut to two digits and not
    // grouped. 0.29 is a rounding trap, since 0.29 * 100 is slightly below 29 in a double and
    // plain truncation would give 0.28. -100 must not gain a comma after its sign.
    for (Case c :
         {Case{0, -1, "0"}, Case{999, -1, "999"}, Case{1000, -1, "1,000"}, Case{1265, -1, "1,265"},
          Case{1e6, -1, "1,000,000"}, Case{123456789, -1, "123,456,789"}, Case{5, 4, "0,005"}, Case{12, 6, "000,012"},
          Case{1234, 2, "1,234"}, Case{1234.5, -1, "1234.5"}, Case{1234.567, -1, "1234.56"}, Case{0.29, -1, "0.29"},
          Case{-1500, -1, "-1,500"}, Case{-100, -1, "-100"}}) {
        EXPECT_EQ(Utils::formatScore(c.score, c.precision), c.text) << c.score << " / " << c.precision;
    }
}

TEST(SecondsToTime, Table) {
    struct Case {
        double seconds;
        bool withZero;
        const char* text;
    };
    // The flag pads only the minutes; seconds take two digits either way. Minutes run past 59
    // without an hour part (3600 gives "60:00"), fractions are dropped, and negative times clamp
    // to zero.
    for (Case c :
         {Case{65, true, "01:05"}, Case{65, false, "1:05"}, Case{5, true, "00:05"}, Case{5, false, "0:05"},
          Case{59, false, "0:59"}, Case{60, true, "01:00"}, Case{600, true, "10:00"}, Case{3600, true, "60:00"},
          Case{0, false, "0:00"}, Case{65.7, true, "01:05"}, Case{-3, true, "00:00"}}) {
        EXPECT_EQ(Utils::secondsToTime(c.seconds, c.withZero), c.text) << c.seconds << " / " << c.withZero;
    }
}

TEST(ParsePrice, Table) {
    struct Case {
        std::string text;
        double number;  // NaN: no valid amount
        std::string code;
    };
    const double nan = std::nan("");
    // The text around the amount becomes the code, spaces included. With both separators present,
    // the last is the decimal point: "1.234,56" is 1234.56. A lone one before exactly three digits
    // groups, so "15.000" is 15000, but "1234,567" stays 1234.567 because four digits cannot lead
    // a group. Text without digits gives 0, whereas digits with inconsistent separators give NaN
    // and an empty code.
    const std::vector<Case> cases = {
        // What stored data and the billing clients already give.
        {"$0.99", 0.99, "$"},
        {"0,99 \u20ac", 0.99, " \u20ac"},
        {"0.99\u00a5USD", 0.99, "\u00a5USD"},
        {"12,50", 12.5, ""},
        {"Price: 3", 3, "Price: "},
        {"", 0, ""},
        {"free", 0, ""},
        {"Sale, now!", 0, ""},
        // Grouped amounts.
        {"1,299.00", 1299, ""},
        {"\u20a91,200", 1200, "\u20a9"},
        {"1.234,56 \u20ac", 1234.56, " \u20ac"},
        {"US$ 1,234,567.89", 1234567.89, "US$ "},
        {"15.000 \u20ab", 15000, " \u20ab"},
        {"1\u202f234,56\u00a0\u20ac", 1234.56, "\u00a0\u20ac"},
        {"1 299 kr", 1299, " kr"},
        // A lone separator before three digits after 0 stays a decimal point.
        {"0.300 KWD", 0.3, " KWD"},
        {"1234,567", 1234.567, ""},
        {".99$", 0.99, "$"},
        // Runs that are no amount.
        {"1,2,3", nan, ""},
        {"1.234.56", nan, ""},
        {"1.2,3.4", nan, ""},
    };
    for (const auto& c : cases) {
        CurrencyEntity price = Utils::parsePrice(c.text);
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(price.number())) << c.text << " gave " << price.number();
        } else {
            EXPECT_DOUBLE_EQ(price.number(), c.number) << c.text;
        }
        EXPECT_EQ(price.code(), c.code) << c.text;
    }
}

TEST(NumberText, Table) {
    EXPECT_EQ(Utils::numberToText(5), "5");
    // The sign of negative zero must not reach the text.
    EXPECT_EQ(Utils::numberToText(-0.0), "0");
    EXPECT_EQ(Utils::numberToText(0.1), "0.1");
    EXPECT_EQ(Utils::numberToText(1700000000123.0), "1700000000123");
    EXPECT_EQ(Utils::numberToText(1e21), "1e+21");
    EXPECT_EQ(Utils::numberToText(std::nan("")), "NaN");
    EXPECT_EQ(Utils::textToNumber(" 12.5 "), 12.5);
    EXPECT_EQ(Utils::textToNumber(""), 0);
    EXPECT_EQ(Utils::textToNumber("+3"), 3);
    // Trailing letters spoil the whole text; the leading 12 is not salvaged.
    EXPECT_TRUE(std::isnan(Utils::textToNumber("12abc")));
}

// ---- Opening addresses ----

TEST(OpenExternalUrl, OnlyWebAndMailAddressesAreHandedOn) {
    std::vector<std::string> opened;
    Utils::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // Schemes match in any letter case. An address with no host, a leading "-", a space or a line
    // break is dropped quietly, without an exception.
    for (const char* url : {"https://www.facebook.com/quorvale", "HTTP://EXAMPLE.ORG/a?b=c", "mailto:help@quorvale.org",
                            "javascript:alert(1)", "file:///etc/passwd", "https://", "-https://x.org",
                            "https://a b.org", "https://x.org/\n--help", "xdg-open", ""}) {
        Utils::openExternalURL(url);
    }
    // The opener holds a reference to the local vector, so it must be removed before this test
    // returns.
    Utils::setUrlOpener({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.facebook.com/quorvale", "HTTP://EXAMPLE.ORG/a?b=c",
                                                "mailto:help@quorvale.org"}));
}

TEST(OpenExternalUrl, AFailingOpenerIsIgnored) {
    // The exception has to stop inside openExternalURL, which lets callers go without a try block.
    Utils::setUrlOpener([](const std::string&) { throw std::runtime_error("no browser"); });
    EXPECT_NO_THROW(Utils::openExternalURL("https://quorvale.org"));
    Utils::setUrlOpener({});
}

// ---- Key and value ----

TEST(KeyValueEntity, ReadsFromXml) {
    pugi::xml_document doc;
    doc.load_string(R"(<r><a key="coins" value="12.9"/><a key="bad" value="lots"/><a key="none"/>)"
                    R"(<a key="neg" value="-3.7"/><a key="huge" value="1e12"/></r>)");
    std::map<std::string, int> read;
    for (auto node : doc.child("r").children("a")) {
        KeyValueEntity entity;
        entity.deserializeXML(node);
        read[entity.key()] = entity.value();
    }
    // Values are truncated toward zero (12.9 to 12, -3.7 to -3). Unreadable or absent ones give 0,
    // and 1e12 is held at the largest int because converting it directly would be undefined.
    EXPECT_EQ(read,
              (std::map<std::string, int>{{"coins", 12}, {"bad", 0}, {"none", 0}, {"neg", -3}, {"huge", 2147483647}}));

    KeyValueEntity kept("stars", 3);
    // An empty node leaves the entity as it was instead of resetting it.
    kept.deserializeXML(pugi::xml_node());
    EXPECT_EQ(kept.key(), "stars");
    EXPECT_EQ(kept.value(), 3);
    kept.setValue(7.99);
    EXPECT_EQ(kept.value(), 7);
}

// ---- Version text, log and their overlays ----

using MapStorage = testing::MemoryLocalStorage;

// Records the last show() call. hide() clears only the flag, so text and style stay readable
// afterwards.
class FakeOverlay : public IDiagnosticOverlay {
public:
    void show(const std::string& t, const DiagnosticOverlayStyle& s) override {
        shown = true;
        text = t;
        style = s;
    }
    void hide() override { shown = false; }
    bool isShown() const override { return shown; }
    bool shown = false;
    std::string text;
    DiagnosticOverlayStyle style;
};

// Lends its own storage to CommonManager. GoogleTest builds a new fixture for each test, so the
// storage starts afresh every time.
class VersionTest : public ::testing::Test {
protected:
    void SetUp() override { CommonManager::instance().setLocalStorage(&storage); }
    // The globals outlive the fixture and would keep pointers to objects that are gone. Clearing
    // the log keeps lines of one test out of the next.
    void TearDown() override {
        CommonManager::instance().setLocalStorage(nullptr);
        GameVersion::setOverlay(nullptr);
        Log::setOverlay(nullptr);
        Log::clear();
    }
    MapStorage storage;
};

TEST_F(VersionTest, PartsFollowTheInstalledUpdate) {
    EXPECT_EQ(GameVersion::version(), "2.0.0.1265");
    // The stored value is read on each call, so a change shows at once. It may be text or a
    // number, and anything unreadable counts as 0.
    storage.values[LocalStorageKey::ASSETS_UPDATE_VERSION] = "3";  // as read back after a restart
    EXPECT_EQ(GameVersion::version(), "2.0.3.1265");
    EXPECT_EQ(GameVersion::version(3), "2.0.3");
    EXPECT_EQ(GameVersion::version(2), "2.0");
    // The argument is the number of parts wanted; more than four gives the full text.
    EXPECT_EQ(GameVersion::version(9), "2.0.3.1265");
    storage.values[LocalStorageKey::ASSETS_UPDATE_VERSION] = 4;  // as saved during the run
    EXPECT_EQ(GameVersion::version(), "2.0.4.1265");
    storage.values[LocalStorageKey::ASSETS_UPDATE_VERSION] = "v5";
    EXPECT_EQ(GameVersion::version(), "2.0.0.1265");
    // Having no storage at all is allowed and reads like no installed update.
    CommonManager::instance().setLocalStorage(nullptr);
    EXPECT_EQ(GameVersion::version(3), "2.0.0");
}

TEST_F(VersionTest, VersionOverlayToggles) {
    GameVersion::show();  // nothing connected: nothing happens
    FakeOverlay overlay;
    GameVersion::setOverlay(&overlay);
    storage.values[LocalStorageKey::ASSETS_UPDATE_VERSION] = "2";
    GameVersion::show();
    EXPECT_TRUE(overlay.shown);
    EXPECT_EQ(overlay.text, "version 2.0.2.1265");
    EXPECT_EQ(overlay.style.heightOfStage, 0.5);
    EXPECT_TRUE(overlay.style.centred);
    EXPECT_EQ(overlay.style.color, 0xFFFFFFu);
    // A second show() hides the overlay, so the same call serves both ways.
    GameVersion::show();
    EXPECT_FALSE(overlay.shown);
}

TEST_F(VersionTest, LogLinesAndOverlay) {
    Log::add("Coin pack bought: coins_1");
    Log::add("Coin pack bought: coins_2");
    std::string log = Log::log();
    // Storage is empty, hence the 0 in the version line. Entries follow oldest first, each with
    // its UTC time, and regex_match must cover the whole log, so an extra line would fail.
    std::regex form(
        "2\\.0\\.0\\.1265\n"
        "Coin pack bought: coins_1 : \\w{3} \\w{3} \\d{2} \\d{2}:\\d{2}:\\d{2} \\d{4} UTC\n"
        "Coin pack bought: coins_2 : [^\n]+ UTC\n");
    EXPECT_TRUE(std::regex_match(log, form)) << log;

    FakeOverlay overlay;
    // Connected only after the lines were added: show() hands over the entire log so far.
    Log::setOverlay(&overlay);
    Log::show();
    EXPECT_TRUE(overlay.shown);
    EXPECT_EQ(overlay.text, log);
    EXPECT_EQ(overlay.style.fontSize, 14);
    EXPECT_TRUE(overlay.style.bold);
    EXPECT_EQ(overlay.style.color, 0xCCCCCCu);
    Log::hide();
    EXPECT_FALSE(overlay.shown);
}

// ---- Substitution ----

TEST(SubstitutionManager, ReplacesDefinedMarkers) {
    SubstitutionManager substitution;
    substitution.defineSubstitution("name", "Vevad");
    EXPECT_EQ(substitution.process("%name% meets %name% and %other%"), "Vevad meets Vevad and %other%");
    EXPECT_EQ(substitution.process("no markers, 100% sure"), "no markers, 100% sure");
    EXPECT_EQ(substitution.process("%name"), "%name");
    // Only the inner "%name%" is a marker; the outer signs stay as plain text.
    EXPECT_EQ(substitution.process("%%name%%"), "%Vevad%");

    // Definitions survive a change of separator, but markers written with the old one are no
    // longer recognised.
    substitution.setReplacementSeparator("$");
    EXPECT_EQ(substitution.process("$name$ and %name%"), "Vevad and %name%");
    substitution.destroy();
    EXPECT_EQ(substitution.process("$name$"), "$name$");
}

TEST(SubstitutionManager, RejectsBadTags) {
    SubstitutionManager substitution;
    // Empty tags, spaces, separators and hyphens are refused, and the error repeats the tag as
    // given.
    for (const char* tag : {"", "two words", "%%", "a-b"}) {
        try {
            substitution.defineSubstitution(tag, "x");
            FAIL() << "accepted the tag '" << tag << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("SubstitutionManager: bad tag value: ") + tag);
        }
    }
    // A refused tag leaves no partial definition behind, so this text passes through unchanged.
    EXPECT_EQ(substitution.process("%two%"), "%two%");
}

}  // namespace
}  // namespace quorvale
