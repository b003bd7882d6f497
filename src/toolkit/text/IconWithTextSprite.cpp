#include "toolkit/text/IconWithTextSprite.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

IconWithTextSprite::IconWithTextSprite(std::string iconName, std::optional<std::string> text, std::uint32_t color,
                                       std::string font, int w, int h)
    : _iconName(std::move(iconName)),
      _font(std::move(font)),
      _color(color),
      _w(w),
      _h(h),
      initialText_(std::move(text)) {}

void IconWithTextSprite::init() {
    drawText();
    drawIcon();
    align();
    if (initialText_) setText(*initialText_);
    initialText_.reset();
    setTouchable(false);
}

void IconWithTextSprite::setText(const std::string& text) {
    if (_text) _text->setText(text);
}

void IconWithTextSprite::setIcon(const std::string& iconName) {
    _iconName = iconName;
    std::shared_ptr<platform::Image> old = _icon;
    double x = old ? old->x() : 0.0;
    double y = old ? old->y() : 0.0;
    drawIcon();
    if (old && _icon && _icon != old) {
        // Without this the new picture would hang from its top-left corner at the origin.
        double captionHeight = _text ? _text->height() : 0.0;
        _icon->setPivot(_icon->width() * 0.5, (_icon->height() + captionHeight) * 0.5);
        _icon->setPosition(x, y);
    }
}

void IconWithTextSprite::drawText() {
    const double scale = CommonConstants::ASSETS_SCALE_FACTOR;
    _text =
        std::make_shared<platform::TextField>(_w * scale, _h * scale, std::string{}, _font, (_h - 1) * scale, _color);
    _text->setHAlign(platform::HAlign::Center);
    _text->setTouchable(false);
    addChild(_text);
}

void IconWithTextSprite::drawIcon() {
    if (_icon) {
        _icon->removeFromParent(true);
        _icon.reset();
    }
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    auto texture = assets != nullptr ? assets->getTexture(_iconName) : nullptr;
    if (!texture) return;
    _icon = std::make_shared<platform::Image>(texture);
    addChild(_icon);
}

void IconWithTextSprite::align() {
    double iconHeight = _icon ? _icon->height() : 0.0;
    double captionHeight = _text ? _text->height() : 0.0;
    double total = iconHeight + captionHeight;
    if (_icon) _icon->setPivot(_icon->width() * 0.5, total * 0.5);
    if (_text) {
        _text->setPivotX(_text->width() * 0.5);
        _text->setY(total * 0.5 - captionHeight);
    }
}

void IconWithTextSprite::destroy() {
    if (_text) {
        _text->removeFromParent(true);
        _text.reset();
    }
    if (_icon) {
        _icon->removeFromParent(true);
        _icon.reset();
    }
}

void IconWithTextSprite::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
