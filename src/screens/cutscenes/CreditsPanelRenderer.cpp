/*
 * Fills one credits block and empties it again. init() hangs the heading picture and the text
 * lines on one inner sprite, so the block moves as a whole, and keeps a handle to each so that
 * destroy() can take them off again.
 */
#include "screens/cutscenes/CreditsPanelRenderer.hpp"

#include <cmath>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"

namespace quorvale {

void CreditsPanelRenderer::init(const std::string& logoName, const std::vector<std::string>& names) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    addChild(bg_);
    if (auto texture = assets_ != nullptr ? assets_->getTexture(logoName) : nullptr) {
        logo_ = std::make_shared<platform::Image>(texture);
        // The picture's right edge meets the block's origin: one 120 wide stands at x -120, which
        // shiftX_ then reports.
        logo_->setPosition(-logo_->width(), 0);
        shiftX_ = logo_->x();
        bg_->addChild(logo_);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto line = std::make_shared<platform::TextField>(150 * s, 20 * s, names[i], FONT, 14 * s, COLOR);
        line->setHAlign(platform::HAlign::Left);
        line->setPosition(std::trunc(5 * s), static_cast<double>(i) * 20 * s);
        // The box shrinks from 150 * s to the measured text plus 5.
        line->setWidth(line->textBounds().width + 5);
        line->setTouchable(false);
        bg_->addChild(line);
        names_.push_back(std::move(line));
    }
}

void CreditsPanelRenderer::destroy() {
    for (auto& line : names_) line->removeFromParent(true);
    names_.clear();
    if (logo_) {
        logo_->removeFromParent(true);
        logo_.reset();
    }
}

}  // namespace quorvale
