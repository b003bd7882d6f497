#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/api/ILocalizationManager.hpp"

namespace quorvale {

// The words of the device's language from the localisation file: a JSON array of
// {"language": code, "list": [{"key": k, "value": text}, ...]}. A language the file does not hold
// falls back to "en", and so does each key a language lacks; a file without "en" either leaves every
// word "".
class LocalizationManager final : public ILocalizationManager {
public:
    static inline const std::string DEFAULT_LANGUAGE = "en";

    // languageSource tells the device's interface language ("de", "zh-CN", ...); by default the
    // system's preferred locale.
    explicit LocalizationManager(std::function<std::string()> languageSource = {});

    void parse(const nlohmann::json& data) override;
    std::string getWord(const std::string& id) const override;
    const std::string& language() const { return language_; }

    // The system's preferred interface language as a code of the localisation file: two letters, or
    // "zh-CN" / "zh-TW" for Chinese; "en" when the system tells none.
    static std::string deviceLanguage();
    // A locale name ("de_DE.UTF-8", "zh-Hant-TW", "nb_NO") as such a code.
    static std::string languageCodeOf(const std::string& language, const std::string& country);

private:
    static std::map<std::string, std::string> readWords(const nlohmann::json& data, const std::string& language);

    std::function<std::string()> languageSource_;
    std::string language_ = DEFAULT_LANGUAGE;
    std::optional<std::map<std::string, std::string>> words_;
};

}  // namespace quorvale
