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
    _key = GestureDetectorKey::TAP;
    _slope = std::isfinite(slope) ? std::trunc(slope) : -1.0;
}

void TapGestureDetector::initialize(GestureController* owner,
                                    const std::shared_ptr<platform::DisplayObject>& initiator) {
    BaseGestureDetector::initialize(owner, initiator);
    if (_slope < 0.0) _slope = GestureController::DEFAULT_SLOPE();
    _bounds =
        initiator ? platform::Rectangle(0.0, 0.0, initiator->width(), initiator->height()) : platform::Rectangle();
}

void TapGestureDetector::onBeganPhase(const Touches& touches) {
    _position = locationOf(*touches.front());
    _prevPosition = _position;
    _touchDown = true;
    setState(GestureStateType::BEGAN);
    notify(GestureControllerEvent::TAP, TapGestureEventData(_position, platform::TouchPhase::BEGAN));
}

void TapGestureDetector::onMovedPhase(const Touches& touches) {
    if (!_touchDown) return;
    const platform::Point at = locationOf(*touches.front());
    if (!_bounds.contains(at)) {
        notify(GestureControllerEvent::SCROLL_OUT, TapGestureEventData(_position));
        setState(GestureStateType::FAIL);
    } else {
        notify(GestureControllerEvent::SCROLL_IN, TapGestureEventData(_position));
        setState(GestureStateType::BEGAN);
    }
}

void TapGestureDetector::onEndedPhase(const Touches& touches) {
    if (!_touchDown) return;
    _touchDown = false;
    _position = locationOf(*touches.front());
    setState(GestureStateType::END);
    tryRecognizeGesture();
}

void TapGestureDetector::tryRecognizeGesture() {
    if (platform::Point::distance(_position, _prevPosition) < _slope) {
        setState(GestureStateType::RECOGNIZED);
        notify(GestureControllerEvent::TAP, TapGestureEventData(_position, platform::TouchPhase::ENDED));
    } else {
        setState(GestureStateType::FAIL);
    }
    _prevPosition = _position;
}

void TapGestureDetector::destroy() {
    _touchDown = false;
    BaseGestureDetector::destroy();
}

}  // namespace quorvale
