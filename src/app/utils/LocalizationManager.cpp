/*
 * Turns a parsed JSON word file into one key-to-text map for a single language. parse picks the
 * language from the supplied source or from SDL's preferred locale, falls back if the file does
 * not list it, and fills the map through readWords; getWord then only looks keys up. Before the
 * first parse getWord answers "" for every key, and each later parse replaces the whole map.
 */
#include "app/utils/LocalizationManager.hpp"

#include <SDL_locale.h>
#include <SDL_stdinc.h>
#include <nlohmann/json.hpp>

#include <cctype>

namespace quorvale {

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

LocalizationManager::LocalizationManager(std::function<std::string()> languageSource)
    : languageSource_(std::move(languageSource)) {}

std::string LocalizationManager::languageCodeOf(const std::string& language, const std::string& country) {
    std::string code = lower(language);
    if (code.empty()) return DEFAULT_LANGUAGE;
    // Both written forms of Norwegian share the one code "no".
    if (code == "nb" || code == "nn") return "no";
    if (code == "zh") {
        std::string region = upper(country);
        // Only the region decides here: "zh" with "hk" gives "zh-TW", while "SG" or no country
        // gives "zh-CN".
        return region == "TW" || region == "HK" || region == "MO" ? "zh-TW" : "zh-CN";
    }
    return code;
}

std::string LocalizationManager::deviceLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return DEFAULT_LANGUAGE;
    std::string code = DEFAULT_LANGUAGE;
    // SDL ends its array with an entry whose language is null, so this test also covers an empty
    // list. The code is copied into a string before the array, which the caller owns, is freed.
    if (locales[0].language != nullptr) {
        code = languageCodeOf(locales[0].language, locales[0].country != nullptr ? locales[0].country : "");
    }
    SDL_free(locales);
    return code;
}

void LocalizationManager::parse(const nlohmann::json& data) {
    language_ = languageSource_ ? languageSource_() : deviceLanguage();

    auto languageOf = [](const nlohmann::json& entry) -> std::string {
        if (!entry.is_object()) return {};
        auto it = entry.find("language");
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };

    bool listed = false;
    if (data.is_array()) {
        for (const auto& entry : data) listed = listed || languageOf(entry) == language_;
    }
    // The match is exact and case-sensitive, so a source that answers "DE" does not find "de" and
    // ends up with the default.
    if (!listed) language_ = DEFAULT_LANGUAGE;

    // The fresh map is made before the array test, so data of another shape drops the old words
    // and leaves every lookup empty.
    words_.emplace();
    if (!data.is_array()) return;
    // The language's own words first; a key it lacks takes the default language's word, so a word
    // added to the game before its translations never shows as nothing.
    *words_ = readWords(data, language_);
    // merge inserts only keys that are not there yet, so the order of the two reads is what gives
    // the chosen language precedence.
    if (language_ != DEFAULT_LANGUAGE) words_->merge(readWords(data, DEFAULT_LANGUAGE));
}

// The first list of the language; a later equal key in it replaces an earlier one.
std::map<std::string, std::string> LocalizationManager::readWords(const nlohmann::json& data,
                                                                  const std::string& language) {
    std::map<std::string, std::string> words;
    for (const auto& entry : data) {
        if (!entry.is_object()) continue;
        auto code = entry.find("language");
        if (code == entry.end() || !code->is_string() || code->get<std::string>() != language) continue;
        auto list = entry.find("list");
        if (list == entry.end() || !list->is_array()) break;
        for (const auto& word : *list) {
            if (!word.is_object()) continue;
            auto key = word.find("key");
            if (key == word.end() || !key->is_string()) continue;
            auto value = word.find("value");
            words[key->get<std::string>()] =
                value != word.end() && value->is_string() ? value->get<std::string>() : std::string();
        }
        break;
    }
    return words;
}

std::string LocalizationManager::getWord(const std::string& id) const {
    if (!words_) return {};
    auto it = words_->find(id);
    return it == words_->end() ? std::string() : it->second;
}

}  // namespace quorvale
