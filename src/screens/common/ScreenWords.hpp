#pragma once

#include <string>

#include "app/api/ILocalizationManager.hpp"
#include "app/core/CommonManager.hpp"

namespace quorvale {

// The screen's words in the player's language ("" when the key or the service is missing).
inline std::string screenWord(const std::string& key) {
    const ILocalizationManager* words = CommonManager::instance().localizationManager();
    return words != nullptr ? words->getWord(key) : std::string();
}

// The word with its "{0}" replaced by the value (a count, a name).
inline std::string screenWord(const std::string& key, const std::string& value) {
    std::string text = screenWord(key);
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace quorvale
