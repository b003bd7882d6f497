#include "screens/store/StoreLabel.hpp"

#include "app/core/CommonConstants.hpp"

namespace quorvale {

StoreLabel::StoreLabel(std::string iconName, std::string text, std::string font, int w, int h)
    : IconWithTextSprite(std::move(iconName), std::move(text), 0xFFFFFF, std::move(font), w, h) {}

void StoreLabel::drawText() {
    IconWithTextSprite::drawText();
    if (_text) _text->setHAlign(platform::HAlign::Left);
}

void StoreLabel::align() {
    if (_icon) _icon->setPivot(_icon->width() * 0.5, _icon->height() * 0.5);
    if (_text) {
        _text->setPivot(0, _text->height() * 0.5);
        _text->setX(_icon ? _icon->width() * 0.5 : 0.0);
    }
}

}  // namespace quorvale
