#include "screens/results/CurrencyReward.hpp"

#include <cstdlib>

#include "app/core/CommonConstants.hpp"
#include "app/utils/Utils.hpp"
#include "platform/display/TextField.hpp"

namespace quorvale {

CurrencyReward::CurrencyReward(int num)
    : IconWithTextSprite(ICON, Utils::formatScore(static_cast<double>(num)), COLOR, FONT, 100, 18) {}

std::shared_ptr<CurrencyReward> CurrencyReward::make(int num) {
    return IconWithTextSprite::create<CurrencyReward>(num);
}

void CurrencyReward::setCoinText(const std::string& text) {
    setText(Utils::formatScore(static_cast<double>(std::atoll(text.c_str()))));
}

void CurrencyReward::drawText() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    _text = std::make_shared<platform::TextField>(_w * s, _h * s, std::string{}, _font, 15 * s, _color);
    _text->setHAlign(platform::HAlign::Left);
    _text->setTouchable(false);
    addChild(_text);
}

void CurrencyReward::align() {
    const double iconHeight = _icon ? _icon->height() : 0.0;
    if (_icon) _icon->setPivot(_icon->width(), iconHeight * 0.5);
    if (_text) {
        // A little lower than the icon's middle, where the digits sit best beside the coin.
        _text->setPosition(0.0, -_text->height() * 0.5 + _text->height() * 0.1);
    }
}

}  // namespace quorvale
