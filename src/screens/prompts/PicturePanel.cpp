#include "screens/prompts/PicturePanel.hpp"

#include <algorithm>

#include "app/core/CommonConstants.hpp"
#include "app/core/Trace.hpp"
#include "screens/prompts/PanelParts.hpp"

namespace quorvale {

PicturePanel::PicturePanel(std::string panelName, std::string picture) : _pictureName(std::move(picture)) {
    _panelName = std::move(panelName);
}

void PicturePanel::constructCommon() {
    ModalPanel::constructCommon();
    if (_pictureName.empty()) return;
    _image = namedImage(_pictureName);
    if (!_image) Trace::warning(_panelName + ": no texture \"" + _pictureName + "\"");
}

double PicturePanel::backgroundScale() const {
    if (!_back || _back->width() <= 0 || _back->height() <= 0) return 1.0;
    const double w = _back->width() / _back->scaleX();
    const double h = _back->height() / _back->scaleY();
    return std::min(CommonConstants::STAGE_WIDTH / w, CommonConstants::STAGE_HEIGHT / h);
}

void PicturePanel::centreOnBackground(platform::DisplayObject& object, double scale) const {
    object.setScale(scale);
    const double w = _back ? _back->width() : 0.0;
    const double h = _back ? _back->height() : 0.0;
    object.setPosition((w - object.width()) * 0.5, (h - object.height()) * 0.5);
}

void PicturePanel::alignBeforeTransition() {
    ModalPanel::alignBeforeTransition();
    if (!_image) return;
    centreOnBackground(*_image, backgroundScale());
    _backContainer->addChild(_image);
}

void PicturePanel::dispose() {
    panel_parts::release(_image);
    ModalPanel::dispose();
}

}  // namespace quorvale
