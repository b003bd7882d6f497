#include "app/preloader/IntroPreloaderBar.hpp"

#include <algorithm>

namespace quorvale {

using platform::Rectangle;

IntroPreloaderBar::IntroPreloaderBar(std::shared_ptr<platform::Texture> barTexture) {
    if (barTexture) {
        bar_ = std::make_shared<platform::Image>(std::move(barTexture));
        barWidth_ = bar_->width();
        barHeight_ = bar_->height();
        addChild(bar_);
    }
    setProgress(0.0);
}

void IntroPreloaderBar::setProgress(double ratio) {
    progress_ = std::clamp(ratio, 0.0, 1.0);
    // The mask: a rectangle of the picture's height whose width follows the progress.
    setClipRect(Rectangle(0, 0, progress_ * barWidth_, barHeight_));
}

void IntroPreloaderBar::destroy() {
    if (bar_) {
        bar_->removeFromParent(true);
        bar_.reset();
    }
}

}  // namespace quorvale
