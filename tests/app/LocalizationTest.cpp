/*
 * Checks how LocalizationManager settles on one language from parsed JSON and answers word
 * lookups. A manager is built with a callable that reports the device language, parse() then loads
 * the lists, and getWord() reads from them. Most cases use small inline JSON, while the last one
 * loads the real language.json from disk. Managers are local to their test, so no state carries
 * over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "app/utils/LocalizationConstants.hpp"
#include "app/utils/LocalizationManager.hpp"
#include "platform/Files.hpp"

namespace quorvale {
namespace {

// "de" appears twice on purpose: the tests expect "Hallo again", so the first list of a repeated
// language counts and "second German list" must never surface.
nlohmann::json sampleFile() {
    return nlohmann::json::parse(R"([
        {"language": "en", "list": [{"key": "notificationTitle", "value": "Hello"},
                                    {"key": "notificationMessage", "value": "Coins!"}]},
        {"language": "de", "list": [{"key": "notificationTitle", "value": "Hallo"},
                                    {"key": "notificationTitle", "value": "Hallo again"},
                                    {"key": "notificationMessage", "value": null}]},
        {"language": "de", "list": [{"key": "notificationTitle", "value": "second German list"}]}
    ])");
}

TEST(Localization, PicksTheDeviceLanguage) {
    LocalizationManager words([] { return std::string("de"); });
    EXPECT_EQ(words.getWord(LocalizationConstants::NOTIFICATION_TITLE), "") << "before parse";
    words.parse(sampleFile());
    EXPECT_EQ(words.language(), "de");
    // A later equal key replaces an earlier one; a value of null reads as "".
    EXPECT_EQ(words.getWord(LocalizationConstants::NOTIFICATION_TITLE), "Hallo again");
    // English has "Coins!" for this key, so the empty result shows that a null value counts as
    // present and does not trigger the English fallback.
    EXPECT_EQ(words.getWord(LocalizationConstants::NOTIFICATION_MESSAGE), "");
    EXPECT_EQ(words.getWord("unknownKey"), "");
}

// The fallback works per key: the chosen language stays German and only the word it lacks comes
// from the English list.
TEST(Localization, AKeyTheLanguageLacksTakesTheEnglishWord) {
    LocalizationManager words([] { return std::string("de"); });
    words.parse(nlohmann::json::parse(R"([
        {"language": "en", "list": [{"key": "notificationTitle", "value": "Hello"},
                                    {"key": "levelFailedTitle", "value": "Level failed"}]},
        {"language": "de", "list": [{"key": "notificationTitle", "value": "Hallo"}]}
    ])"));
    EXPECT_EQ(words.getWord(LocalizationConstants::NOTIFICATION_TITLE), "Hallo");
    EXPECT_EQ(words.getWord("levelFailedTitle"), "Level failed");
    EXPECT_EQ(words.getWord("unknownKey"), "");
}

TEST(Localization, FallsBackToEnglish) {
    LocalizationManager words([] { return std::string("xx"); });
    words.parse(sampleFile());
    // No list matches "xx", so the whole choice moves to English and language() reports the code
    // in use, not the one the device gave.
    EXPECT_EQ(words.language(), "en");
    EXPECT_EQ(words.getWord(LocalizationConstants::NOTIFICATION_MESSAGE), "Coins!");
}

TEST(Localization, NoEnglishEitherLeavesEveryWordEmpty) {
    LocalizationManager words([] { return std::string("fr"); });
    // The only list is German, and its "x" must not be shown to a French device.
    words.parse(nlohmann::json::parse(R"([{"language": "de", "list": [{"key": "notificationTitle", "value": "x"}]}])"));
    EXPECT_EQ(words.getWord(LocalizationConstants::NOTIFICATION_TITLE), "");
    // An object at the root must be tolerated without an exception.
    words.parse(nlohmann::json::parse(R"({"not": "an array"})"));
    EXPECT_EQ(words.getWord(LocalizationConstants::NOTIFICATION_TITLE), "");
}

TEST(Localization, LocaleNamesBecomeFileCodes) {
    struct Case {
        const char* language;
        const char* country;
        const char* code;
    };
    // The country matters only for "zh", where a missing one means "zh-CN". Letter case is
    // normalised ("PT" to "pt", "tw" to "TW"), "nb" maps to the file's "no", and an empty language
    // gives "en".
    for (Case c : {Case{"de", "DE", "de"}, Case{"PT", "BR", "pt"}, Case{"zh", "CN", "zh-CN"}, Case{"zh", "", "zh-CN"},
                   Case{"zh", "tw", "zh-TW"}, Case{"nb", "NO", "no"}, Case{"", "", "en"}}) {
        EXPECT_EQ(LocalizationManager::languageCodeOf(c.language, c.country), c.code) << c.language << "_" << c.country;
    }
}

TEST(Localization, ShippedFileHoldsEveryLanguage) {
    // Two parent_path() calls climb two levels, so "/r/tests/fixtures" leads to
    // "/r/content/config/language.json". A trailing slash in the macro would use up one of them.
    auto path = std::filesystem::path(QUORVALE_TEST_FIXTURES).parent_path().parent_path() / "content" / "config" /
                "language.json";
    auto text = platform::Files::read(path);
    ASSERT_TRUE(text) << path;
    auto file = nlohmann::json::parse(*text);

    // The order is part of the check, since entries are compared by index with the file.
    const std::vector<std::string> languages = {"en", "es", "ru", "it", "fr", "de",    "cs", "da", "nl",
                                                "ja", "ko", "no", "pl", "pt", "zh-CN", "sv", "tr"};
    ASSERT_EQ(file.size(), languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i) EXPECT_EQ(file[i]["language"], languages[i]);

    std::set<std::string> titles;
    for (const auto& language : languages) {
        LocalizationManager words([&] { return language; });
        words.parse(file);
        // Catches a silent fallback: a code without its own list would report "en" here.
        EXPECT_EQ(words.language(), language);
        std::string title = words.getWord(LocalizationConstants::NOTIFICATION_TITLE);
        std::string message = words.getWord(LocalizationConstants::NOTIFICATION_MESSAGE);
        EXPECT_FALSE(title.empty()) << language;
        EXPECT_FALSE(message.empty()) << language;
        titles.insert(title);
        if (language == "fr") {
            // French puts a no-break space before "!".
            for (const auto& t : {title, message}) {
                for (std::size_t at = t.find('!'); at != std::string::npos; at = t.find('!', at + 1)) {
                    // U+00A0 takes two bytes in UTF-8, so at least two must precede the "!". With
                    // a smaller index, at - 2 would wrap around and substr would throw.
                    ASSERT_GE(at, 2u);
                    EXPECT_EQ(t.substr(at - 2, 2), "\u00a0") << t;
                }
            }
        }
    }
    // A title missing from a list would come back as the English one, not empty, and shows up here
    // as a duplicate.
    EXPECT_EQ(titles.size(), languages.size()) << "a language repeats another's title";
}

}  // namespace
}  // namespace quorvale
