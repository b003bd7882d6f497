/*
 * Adds one named picture to the base screen and centres it during alignment.
 */
#include "screens/store/PicturePanel.hpp"

#include "screens/common/NamedImage.hpp"

namespace quorvale {

void PicturePanel::constructCommon() {
    KivPanel::constructCommon();
    picture_ = namedImage(pictureName_);
    if (picture_ && _backContainer) _backContainer->addChild(picture_);
}

void PicturePanel::alignBeforeTransition() {
    KivPanel::alignBeforeTransition();
    if (!picture_ || !_back) return;
    // Scaling comes first because centring reads the resulting size: widths 800 and 300 give x =
    // 250.
    picture_->setScale(_back->scaleX());
    picture_->setPosition((_back->width() - picture_->width()) * 0.5, (_back->height() - picture_->height()) * 0.5);
}

}  // namespace quorvale
