/*
 * Chains single tweens into an endless two-stroke cycle. start() launches strokeOne(), whose
 * completion calls strokeTwo(), whose completion calls restart(), which hides and resets the
 * finger and launches strokeOne() again. One round takes 0.4 + 0.4 + 0.2 = 1 s. align() must run
 * before start(), as it supplies the start point and the sizes the targets are computed from.
 */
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
    // started_ keeps a second call from launching a parallel chain on the same finger.
    if (destroyed() || started_ || !finger_ || platform::Runtime::current() == nullptr) return;
    started_ = true;
    strokeOne(0);
}

// Every stroke is stopped by destroy() (and the destructor), so the callbacks never outlive the hint.
void GestureHintWallJumpSwipeAnimation::stroke(double x, double y, const std::string& transition, double delay,
                                               std::function<void()> onStart, std::function<void()> onComplete) {
    auto tween = std::make_shared<platform::Tween>(finger_, kStrokeSeconds, transition);
    tween->moveTo(x, y).setDelay(delay);
    if (onStart) tween->setOnStart(std::move(onStart));
    tween->setOnComplete(std::move(onComplete));
    // Without this, a stroke created during a pause would run as soon as it is on the juggler.
    if (paused_) tween->pause();
    // Replaces the finished stroke, so that stopTween() reaches the one now running.
    setTween(tween);
    platform::Runtime::get().juggler().add(tween);
}

void GestureHintWallJumpSwipeAnimation::strokeOne(double delay) {
    stroke(
        -hw_ / 2.0, 0, platform::Transitions::EASE_OUT_CUBIC, delay,
        [this] {
            if (finger_) finger_->setVisible(true);
            if (arrowContainer_) arrowContainer_->setVisible(true);
        },
        [this] { strokeTwo(); });
}

void GestureHintWallJumpSwipeAnimation::strokeTwo() {
    if (destroyed() || !finger_) return;
    stroke(hw_, -0.9 * hh_, platform::Transitions::EASE_OUT_QUAD, 0, nullptr, [this] { restart(); });
}

void GestureHintWallJumpSwipeAnimation::restart() {
    if (destroyed() || !finger_) return;
    // Hidden before the finger is put back, so that its jump to the start is not seen.
    finger_->setVisible(false);
    if (arrowContainer_) arrowContainer_->setVisible(false);
    finger_->setPosition(startX_, startY_);
    strokeOne(kRestartDelay);
}

}  // namespace quorvale
