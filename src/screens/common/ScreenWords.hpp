#pragma once

#include <memory>
#include <string>

#include "app/api/ILocalizationManager.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/TextField.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

// The word of the localisation file under the key; "" without the service or the key.
inline std::string screenWord(const std::string& key) {
    const ILocalizationManager* words = CommonManager::instance().localizationManager();
    return words != nullptr ? words->getWord(key) : std::string{};
}

// The word with its "{0}" replaced by the value (a count, a name).
inline std::string screenWord(const std::string& key, const std::string& value) {
    std::string text = screenWord(key);
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// A one-line label of that word in the screens' word font (white with a dark outline, so it reads on
// light and dark boards alike), centred in its box and shrunk to fit it. Untouchable.
inline std::shared_ptr<platform::TextField> wordLabel(const std::string& key, double width, double height,
                                                      double fontSize) {
    auto label = std::make_shared<platform::TextField>(width, height, screenWord(key), IconWithTextSprite::DEFAULT_FONT,
                                                       fontSize, 0xFFFFFF);
    label->setName(key);
    label->setAutoScale(true);
    label->setTouchable(false);
    return label;
}

}  // namespace quorvale
