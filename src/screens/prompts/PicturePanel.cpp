#include "screens/prompts/PicturePanel.hpp"

#include <algorithm>

#include "app/core/CommonConstants.hpp"
#include "app/core/Trace.hpp"
#include "screens/prompts/PanelParts.hpp"

namespace quorvale {

PicturePanel::PicturePanel(std::string panelName, std::string picture) : pictureName_(std::move(picture)) {
    panelName_ = std::move(panelName);
}

void PicturePanel::constructCommon() {
    ModalPanel::constructCommon();
    if (pictureName_.empty()) return;
    image_ = namedImage(pictureName_);
    if (!image_) Trace::warning(panelName_ + ": no texture \"" + pictureName_ + "\"");
}

double PicturePanel::backgroundScale() const {
    if (!back_ || back_->width() <= 0 || back_->height() <= 0) return 1.0;
    const double w = back_->width() / back_->scaleX();
    const double h = back_->height() / back_->scaleY();
    return std::min(CommonConstants::STAGE_WIDTH / w, CommonConstants::STAGE_HEIGHT / h);
}

void PicturePanel::centreOnBackground(platform::DisplayObject& object, double scale) const {
    object.setScale(scale);
    const double w = back_ ? back_->width() : 0.0;
    const double h = back_ ? back_->height() : 0.0;
    object.setPosition((w - object.width()) * 0.5, (h - object.height()) * 0.5);
}

void PicturePanel::alignBeforeTransition() {
    ModalPanel::alignBeforeTransition();
    if (!image_) return;
    centreOnBackground(*image_, backgroundScale());
    backContainer_->addChild(image_);
}

void PicturePanel::dispose() {
    panel_parts::release(image_);
    ModalPanel::dispose();
}

}  // namespace quorvale
