/*
 * Draws remaining time as a bar by narrowing the clip rectangle of a container that holds the fill
 * picture. create() builds the pictures and derives the full clip; updateTime() turns the time
 * left into a target width and lets a tween on the runtime's juggler move the clip there. align()
 * and destroy() stop that tween first, so it cannot go on changing the clip afterwards.
 */
#include "play/hud/TimeSwordUI.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"

namespace quorvale {

TimeSwordUI::~TimeSwordUI() { stopTween(); }

void TimeSwordUI::create() {
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    // Without an asset manager there is no clip container, and updateTime() and align() then leave
    // the bar alone.
    if (assets == nullptr) return;
    if (auto texture = assets->getTexture(BASE)) {
        base_ = std::make_shared<platform::Image>(texture);
        addChild(base_);
    }
    clipped_ = std::make_shared<platform::Sprite>();
    addChild(clipped_);
    if (auto texture = assets->getTexture(FILL)) {
        fill_ = std::make_shared<platform::Image>(texture);
        clipped_->addChild(fill_);
        // A fill 200 wide gives x = 50 and width 150. Only the width changes later, so the bar's
        // left edge stays put.
        fullClip_ = {0.25 * fill_->width(), 0, 0.75 * fill_->width(), fill_->height()};
    }
}

void TimeSwordUI::align() {
    stopTween();
    if (clipped_) clipped_->setClipRect(fullClip_);
}

void TimeSwordUI::updateTime(double left, double from) {
    if (!clipped_ || destroyed()) return;
    double ratio = from > 0 ? left / from : 0.0;
    // Checked before the clamp, because std::clamp lets a NaN through.
    if (!std::isfinite(ratio)) ratio = 0.0;
    ratio = std::clamp(ratio, 0.0, 1.0);
    if (!clipped_->clipRect()) clipped_->setClipRect(fullClip_);
    // With 15 of 60 seconds left the ratio is 0.25, and a full width of 150 becomes 37.5.
    const double width = fullClip_.width * ratio;
    platform::Runtime* runtime = platform::Runtime::current();
    // No runtime means no clock to drive a tween, so the width is set at once.
    if (runtime == nullptr) {
        stopTween();
        auto rect = *clipped_->clipRect();
        rect.width = width;
        clipped_->setClipRect(rect);
        return;
    }
    // The engine reports a timed weapon at every tick: the glide still on the clock starts over from
    // where the bar stands instead of a new tween being made each time.
    platform::Juggler& clock = runtime->juggler();
    // A finished tween, or one no longer on the juggler, would not move the bar, so only a live
    // one is used again.
    if (tween_ && !tween_->isFinished() && clock.contains(tween_.get())) {
        tween_->reset(clipped_, kTweenSeconds, platform::Transitions::EASE_OUT_QUAD);
    } else {
        stopTween();
        // Clears other tweens of this property, so that two do not pull the width to different
        // targets.
        clock.removeTweens(clipped_, "clipWidth");
        tween_ = clock.tween(clipped_, kTweenSeconds, platform::Transitions::EASE_OUT_QUAD);
    }
    tween_->animate("clipWidth", width);
}

void TimeSwordUI::stopTween() {
    if (tween_) {
        tween_->stop();
        tween_.reset();
    }
}

void TimeSwordUI::destroy() {
    if (destroyed()) return;
    stopTween();
    base_.reset();
    fill_.reset();
    clipped_.reset();
    BaseUIComponent::destroy();
}

}  // namespace quorvale
