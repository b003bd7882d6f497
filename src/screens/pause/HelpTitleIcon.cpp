/*
 * Shows a base picture with at most one icon centred on it. initialize() should come before
 * showFrame(), which measures the base and draws the icon over it.
 */
#include "screens/pause/HelpTitleIcon.hpp"

#include "screens/common/NamedImage.hpp"

namespace quorvale::help {

void TitleIcon::initialize() {
    if (titleBack_) return;
    if ((titleBack_ = namedImage(BASE))) addChild(titleBack_);
}

void TitleIcon::showFrame(int i) {
    if (icon_) {
        icon_->removeFromParent(true);
        icon_.reset();
    }
    iconName_.clear();
    // An index outside FRAMES leaves no icon and an empty name, since both were cleared above.
    if (i < 0 || i >= static_cast<int>(FRAMES.size())) return;
    if (!(icon_ = namedImage(FRAMES[i]))) return;
    iconName_ = FRAMES[i];
    // Without a base the icon is centred on the point 0, 0.
    const double w = titleBack_ ? titleBack_->width() : 0.0;
    const double h = titleBack_ ? titleBack_->height() : 0.0;
    icon_->setPosition((w - icon_->width()) * 0.5, (h - icon_->height()) * 0.5);
    addChild(icon_);
}

void TitleIcon::dispose() {
    icon_.reset();
    titleBack_.reset();
    platform::Sprite::dispose();
}

}  // namespace quorvale::help
