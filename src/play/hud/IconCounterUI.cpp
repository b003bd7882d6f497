/*
 * Builds a picture and a textured number field on one shared centre line and keeps the field's
 * text up to date. The constructor fetches the icon, measures the field with sample text, places
 * both and clears the text again; later changes go through showText(). The two static helpers give
 * the matching character and texture lists, which other counters can use for their own digit sets.
 */
#include "play/hud/IconCounterUI.hpp"

#include <algorithm>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Image.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

std::vector<std::string> IconCounterUI::digits() {
    std::vector<std::string> out;
    for (char d = '0'; d <= '9'; ++d) out.emplace_back(1, d);
    return out;
}

std::vector<std::string> IconCounterUI::digitTextures(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& d : digits()) out.push_back(prefix + d);
    return out;
}

IconCounterUI::IconCounterUI(const std::string& iconTexture, const std::string& digitPrefix,
                             const std::string& extraChar, const std::string& extraSuffix) {
    setTouchable(false);
    auto chars = digits();
    // Characters and textures are paired by position, so the extra character and its texture both
    // go last, at index 10.
    chars.push_back(extraChar);
    auto textures = digitTextures(digitPrefix);
    textures.push_back(digitPrefix + extraSuffix);
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    double iconWidth = 0;
    double iconHeight = 0;
    if (auto texture = assets != nullptr ? assets->getTexture(iconTexture) : nullptr) {
        icon_ = std::make_shared<platform::Image>(texture);
        iconWidth = icon_->width();
        iconHeight = icon_->height();
        addChild(icon_);
    }
    // A two-digit sample gives the line its height before the first value.
    field_ = std::make_shared<KivTextureTextField>(chars, textures, "00");
    addChild(field_);
    const double fieldHeight = field_->textureHeight();
    // Half the taller part becomes the common centre: an icon 40 high and a field 24 high both
    // centre at y = 20, so the taller one starts at y = 0.
    const double line = std::max(iconHeight, fieldHeight) / 2;
    if (icon_) {
        icon_->setPivotY(iconHeight / 2);
        icon_->setY(line);
    }
    field_->setPivotY(fieldHeight / 2);
    field_->setPosition(iconWidth, line);
    // Cleared only now, because the height and pivot above were taken from the sample.
    field_->setText({});
}

IconCounterUI::~IconCounterUI() = default;

const std::string& IconCounterUI::text() const {
    static const std::string none;
    return field_ ? field_->text() : none;
}

void IconCounterUI::showText(const std::string& text) {
    // Callers may repeat a value on each update; equal text skips the redraw.
    if (field_ && field_->text() != text) field_->setText(text);
}

void IconCounterUI::destroy() {
    if (field_) {
        field_->destroy();
        field_->removeFromParent(true);
        field_.reset();
    }
    if (icon_) {
        icon_->removeFromParent(true);
        icon_.reset();
    }
}

}  // namespace quorvale
