/*
 * Shows a weapon icon fitted into a square box with a strike count beside it. setIcon() leads to
 * rebuild(), which replaces the picture, creates the number field the first time and moves it to
 * the icon's right edge; setValue() stores the count and draws it through showText(). Until a
 * first setIcon() has made the field, a value is stored but not drawn.
 */
#include "play/hud/RegularSwordUI.hpp"

#include <algorithm>
#include <vector>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Image.hpp"
#include "play/hud/IconCounterUI.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

RegularSwordUI::~RegularSwordUI() = default;

void RegularSwordUI::setIcon(const std::string& name) {
    // The name alone does not decide: before the first rebuild neither part exists, and the field
    // still has to be made.
    if (name == iconName_ && (iconImage_ || field_)) return;
    iconName_ = name;
    rebuild();
}

void RegularSwordUI::setValue(int count) {
    count_ = count;
    showText(std::to_string(count));
}

void RegularSwordUI::rebuild() {
    if (destroyed()) return;
    if (iconImage_) {
        iconImage_->removeFromParent(true);
        iconImage_.reset();
    }
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    if (assets != nullptr) {
        auto found = assets->getTextures(iconName_);
        if (!found.empty() && found.front()) {
            iconImage_ = std::make_shared<platform::Image>(found.front());
            const double box = kIconBox * CommonConstants::ASSETS_SCALE_FACTOR;
            const double w = iconImage_->width();
            const double h = iconImage_->height();
            // The smaller ratio keeps the proportions and fits both sides: at asset scale 2 the
            // box is 60, so a 120 x 80 icon gets min(0.5, 0.75) = 0.5.
            if (w > 0 && h > 0) iconImage_->setScale(std::min(box / w, box / h));
            addChildAt(iconImage_, 0);
        }
    }
    const bool first = !field_;
    if (first) {
        field_ = std::make_shared<KivTextureTextField>(IconCounterUI::digits(), IconCounterUI::digitTextures(DIGITS));
        addChild(field_);
    }
    const double iconWidth = iconImage_ ? iconImage_->width() : 0;
    field_->setX(iconWidth);
    // A new icon can change the height the digits are aligned to, so the stored count is laid out
    // again. A field just created stays blank until setValue().
    if (!first) showText(std::to_string(count_));
}

void RegularSwordUI::showText(const std::string& text) {
    if (!field_) return;
    if (field_->text() != text) field_->setText(text);
    // Done even for unchanged text, since the icon may have been replaced.
    field_->setPivotY(field_->textureHeight() / 2);
    field_->setY(0.7 * (iconImage_ ? iconImage_->height() : 0));
}

void RegularSwordUI::destroy() {
    if (destroyed()) return;
    if (field_) field_->destroy();
    field_.reset();
    iconImage_.reset();
    BaseUIComponent::destroy();
}

}  // namespace quorvale
