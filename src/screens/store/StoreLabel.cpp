/*
 * Adjusts a base icon-and-text sprite so that the icon is centred on the origin and the text runs
 * rightwards from the icon's edge.
 */
#include "screens/store/StoreLabel.hpp"

#include "app/core/CommonConstants.hpp"

namespace quorvale {

StoreLabel::StoreLabel(std::string iconName, std::string text, std::string font, int w, int h)
    : IconWithTextSprite(std::move(iconName), std::move(text), 0xFFFFFF, std::move(font), w, h) {}

void StoreLabel::drawText() {
    IconWithTextSprite::drawText();
    if (text_) text_->setHAlign(platform::HAlign::Left);
}

void StoreLabel::align() {
    if (icon_) icon_->setPivot(icon_->width() * 0.5, icon_->height() * 0.5);
    if (text_) {
        text_->setPivot(0, text_->height() * 0.5);
        // Half the icon's width is its right edge, as its pivot is its centre.
        text_->setX(icon_ ? icon_->width() * 0.5 : 0.0);
    }
}

}  // namespace quorvale
