/*
 * Builds a caption and an icon as children and lays them out as one centred column. init() draws
 * both and aligns them; after that setText() and setIcon() change one part without running align()
 * again. Either part may be missing, and the methods check for that.
 */
#include "toolkit/text/IconWithTextSprite.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

IconWithTextSprite::IconWithTextSprite(std::string iconName, std::optional<std::string> text, std::uint32_t color,
                                       std::string font, int w, int h)
    : iconName_(std::move(iconName)),
      font_(std::move(font)),
      color_(color),
      w_(w),
      h_(h),
      initialText_(std::move(text)) {}

void IconWithTextSprite::init() {
    drawText();
    drawIcon();
    align();
    // The text is set after align(), so the layout rests on the size of the caption's field and
    // not on its words.
    if (initialText_) setText(*initialText_);
    initialText_.reset();
    setTouchable(false);
}

void IconWithTextSprite::setText(const std::string& text) {
    if (text_) text_->setText(text);
}

void IconWithTextSprite::setIcon(const std::string& iconName) {
    iconName_ = iconName;
    // Keeps the old image alive past drawIcon(), which releases icon_, so the two can be compared
    // below.
    std::shared_ptr<platform::Image> old = icon_;
    double x = old ? old->x() : 0.0;
    double y = old ? old->y() : 0.0;
    drawIcon();
    if (old && icon_ && icon_ != old) {
        // Without this the new picture would hang from its top-left corner at the origin.
        double captionHeight = text_ ? text_->height() : 0.0;
        icon_->setPivot(icon_->width() * 0.5, (icon_->height() + captionHeight) * 0.5);
        icon_->setPosition(x, y);
    }
}

void IconWithTextSprite::drawText() {
    const double scale = CommonConstants::ASSETS_SCALE_FACTOR;
    // The font size is one unit less than the field's height: h_ = 15 at scale 2 gives a field 30
    // high and a size of 28.
    text_ =
        std::make_shared<platform::TextField>(w_ * scale, h_ * scale, std::string{}, font_, (h_ - 1) * scale, color_);
    text_->setHAlign(platform::HAlign::Center);
    text_->setTouchable(false);
    addChild(text_);
}

void IconWithTextSprite::drawIcon() {
    // The old icon goes before the lookup, so an unknown name leaves the widget without an icon.
    if (icon_) {
        icon_->removeFromParent(true);
        icon_.reset();
    }
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    auto texture = assets != nullptr ? assets->getTexture(iconName_) : nullptr;
    if (!texture) return;
    icon_ = std::make_shared<platform::Image>(texture);
    addChild(icon_);
}

// With an icon 40 high and a caption 30 high the total is 70: the icon runs from -35 to 5 and the
// caption from 5 to 35. Without an icon the caption alone is centred, from -15 to 15.
void IconWithTextSprite::align() {
    double iconHeight = icon_ ? icon_->height() : 0.0;
    double captionHeight = text_ ? text_->height() : 0.0;
    double total = iconHeight + captionHeight;
    if (icon_) icon_->setPivot(icon_->width() * 0.5, total * 0.5);
    if (text_) {
        text_->setPivotX(text_->width() * 0.5);
        text_->setY(total * 0.5 - captionHeight);
    }
}

void IconWithTextSprite::destroy() {
    if (text_) {
        text_->removeFromParent(true);
        text_.reset();
    }
    if (icon_) {
        icon_->removeFromParent(true);
        icon_.reset();
    }
}

void IconWithTextSprite::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
