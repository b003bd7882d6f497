#include "screens/cutscenes/CreditsPanelRenderer.hpp"

#include <cmath>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"

namespace quorvale {

void CreditsPanelRenderer::init(const std::string& logoName, const std::vector<std::string>& names) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    addChild(_bg);
    if (auto texture = _assets != nullptr ? _assets->getTexture(logoName) : nullptr) {
        _logo = std::make_shared<platform::Image>(texture);
        _logo->setPosition(-_logo->width(), 0);
        _shiftX = _logo->x();
        _bg->addChild(_logo);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto line = std::make_shared<platform::TextField>(150 * s, 20 * s, names[i], FONT, 14 * s, COLOR);
        line->setHAlign(platform::HAlign::Left);
        line->setPosition(std::trunc(5 * s), static_cast<double>(i) * 20 * s);
        line->setWidth(line->textBounds().width + 5);
        line->setTouchable(false);
        _bg->addChild(line);
        _names.push_back(std::move(line));
    }
}

void CreditsPanelRenderer::destroy() {
    for (auto& line : _names) line->removeFromParent(true);
    _names.clear();
    if (_logo) {
        _logo->removeFromParent(true);
        _logo.reset();
    }
}

}  // namespace quorvale
