#include "toolkit/touch/LiftGestureDetector.hpp"

#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/LiftGestureEventData.hpp"

namespace quorvale {

LiftGestureDetector::LiftGestureDetector() { _key = GestureDetectorKey::LIFT; }

void LiftGestureDetector::onEndedPhase(const Touches& touches) {
    _position = locationOf(*touches.front());
    setState(GestureStateType::RECOGNIZED);
    notify(GestureControllerEvent::LIFT, LiftGestureEventData(_position));
}

}  // namespace quorvale
