/*
 * Reports each touch-down, working from the began phase alone, without waiting for movement or a
 * lift.
 */
#include "toolkit/touch/PressGestureDetector.hpp"

#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/PressGestureEventData.hpp"

namespace quorvale {

PressGestureDetector::PressGestureDetector() { key_ = GestureDetectorKey::PRESS; }

void PressGestureDetector::onBeganPhase(const Touches& touches) {
    position_ = locationOf(*touches.front());
    // Position and state are set before the event goes out, so a listener that queries the
    // detector sees this press.
    setState(GestureStateType::RECOGNIZED);
    notify(GestureControllerEvent::PRESS, PressGestureEventData(position_));
}

}  // namespace quorvale
