/*
 * Decides on a tap from two points alone: the touch-down point, kept in prevPosition_, and the
 * lift point. Moves in between only report whether the finger is inside the bounds. initialize has
 * to come before the touches, since it settles both the slope and the bounds.
 */
#include "toolkit/touch/TapGestureDetector.hpp"

#include <cmath>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Touch.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/TapGestureEventData.hpp"

namespace quorvale {

TapGestureDetector::TapGestureDetector(double slope) {
    key_ = GestureDetectorKey::TAP;
    // 12.7 becomes 12, and NaN or infinity becomes -1, which selects the default. A value such as
    // -0.5 is cut to zero, which is not negative: it stays, and no distance is below it.
    slope_ = std::isfinite(slope) ? std::trunc(slope) : -1.0;
}

void TapGestureDetector::initialize(GestureController* owner,
                                    const std::shared_ptr<platform::DisplayObject>& initiator) {
    BaseGestureDetector::initialize(owner, initiator);
    if (slope_ < 0.0) slope_ = GestureController::DEFAULT_SLOPE();
    bounds_ =
        initiator ? platform::Rectangle(0.0, 0.0, initiator->width(), initiator->height()) : platform::Rectangle();
}

void TapGestureDetector::onBeganPhase(const Touches& touches) {
    position_ = locationOf(*touches.front());
    prevPosition_ = position_;
    touchDown_ = true;
    setState(GestureStateType::BEGAN);
    notify(GestureControllerEvent::TAP, TapGestureEventData(position_, platform::TouchPhase::BEGAN));
}

void TapGestureDetector::onMovedPhase(const Touches& touches) {
    if (!touchDown_) return;
    // Kept local, because position_ must go on holding the touch-down point that the scroll events
    // carry.
    const platform::Point at = locationOf(*touches.front());
    if (!bounds_.contains(at)) {
        notify(GestureControllerEvent::SCROLL_OUT, TapGestureEventData(position_));
        setState(GestureStateType::FAIL);
    } else {
        notify(GestureControllerEvent::SCROLL_IN, TapGestureEventData(position_));
        setState(GestureStateType::BEGAN);
    }
}

void TapGestureDetector::onEndedPhase(const Touches& touches) {
    if (!touchDown_) return;
    touchDown_ = false;
    position_ = locationOf(*touches.front());
    // END is only passed through: the evaluation that follows sets RECOGNIZED or FAIL.
    setState(GestureStateType::END);
    tryRecognizeGesture();
}

void TapGestureDetector::tryRecognizeGesture() {
    // With slope 12, a touch at (100, 50) lifted at (106, 58) has moved 10 and is a tap; a
    // distance of exactly 12 is not.
    if (platform::Point::distance(position_, prevPosition_) < slope_) {
        setState(GestureStateType::RECOGNIZED);
        notify(GestureControllerEvent::TAP, TapGestureEventData(position_, platform::TouchPhase::ENDED));
    } else {
        setState(GestureStateType::FAIL);
    }
    prevPosition_ = position_;
}

void TapGestureDetector::destroy() {
    touchDown_ = false;
    BaseGestureDetector::destroy();
}

}  // namespace quorvale
