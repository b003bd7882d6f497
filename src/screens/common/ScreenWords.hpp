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
