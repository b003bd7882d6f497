/*
 * Shows a coin count as an icon and a formatted number placed on either side of the origin.
 * drawText() makes the text field and align() sets where both parts sit.
 */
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
    // Reading stops at the first character that is not part of a number: "1500" gives 1500,
    // "1,500" gives 1, and text without leading digits gives 0.
    setText(Utils::formatScore(static_cast<double>(std::atoll(text.c_str()))));
}

void CurrencyReward::drawText() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    text_ = std::make_shared<platform::TextField>(w_ * s, h_ * s, std::string{}, font_, 15 * s, color_);
    text_->setHAlign(platform::HAlign::Left);
    text_->setTouchable(false);
    addChild(text_);
}

void CurrencyReward::align() {
    const double iconHeight = icon_ ? icon_->height() : 0.0;
    if (icon_) icon_->setPivot(icon_->width(), iconHeight * 0.5);
    if (text_) {
        // A little lower than the icon's middle, where the digits sit best beside the coin.
        text_->setPosition(0.0, -text_->height() * 0.5 + text_->height() * 0.1);
    }
}

}  // namespace quorvale
