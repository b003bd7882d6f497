#include "play/hints/GestureHintWallJumpSwipeAnimation.hpp"

#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"

namespace quorvale {

void GestureHintWallJumpSwipeAnimation::align() {
    GestureHintDirectionalAnimation::align();
    startX_ = hw_;
    startY_ = hh_;
    if (finger_) finger_->setPosition(startX_, startY_);
}

void GestureHintWallJumpSwipeAnimation::start() {
    if (destroyed() || started_ || !finger_ || platform::Runtime::current() == nullptr) return;
    started_ = true;
    strokeOne(0);
}

// Every stroke is stopped by destroy() (and the destructor), so the callbacks never outlive the hint.
void GestureHintWallJumpSwipeAnimation::strokeOne(double delay) {
    auto tween = std::make_shared<platform::Tween>(finger_, kStrokeSeconds, platform::Transitions::EASE_OUT_CUBIC);
    tween->moveTo(-hw_ / 2.0, 0).setDelay(delay);
    tween->setOnStart([this] {
        if (finger_) finger_->setVisible(true);
        if (arrowContainer_) arrowContainer_->setVisible(true);
    });
    tween->setOnComplete([this] { strokeTwo(); });
    if (paused_) tween->pause();
    setTween(tween);
    platform::Runtime::get().juggler().add(tween);
}

void GestureHintWallJumpSwipeAnimation::strokeTwo() {
    if (destroyed() || !finger_) return;
    auto tween = std::make_shared<platform::Tween>(finger_, kStrokeSeconds, platform::Transitions::EASE_OUT_QUAD);
    tween->moveTo(hw_, -0.9 * hh_);
    tween->setOnComplete([this] { restart(); });
    if (paused_) tween->pause();
    setTween(tween);
    platform::Runtime::get().juggler().add(tween);
}

void GestureHintWallJumpSwipeAnimation::restart() {
    if (destroyed() || !finger_) return;
    finger_->setVisible(false);
    if (arrowContainer_) arrowContainer_->setVisible(false);
    finger_->setPosition(startX_, startY_);
    strokeOne(kRestartDelay);
}

}  // namespace quorvale
