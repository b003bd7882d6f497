#include "toolkit/touch/PressGestureDetector.hpp"

#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/PressGestureEventData.hpp"

namespace quorvale {

PressGestureDetector::PressGestureDetector() { _key = GestureDetectorKey::PRESS; }

void PressGestureDetector::onBeganPhase(const Touches& touches) {
    _position = locationOf(*touches.front());
    setState(GestureStateType::RECOGNIZED);
    notify(GestureControllerEvent::PRESS, PressGestureEventData(_position));
}

}  // namespace quorvale
