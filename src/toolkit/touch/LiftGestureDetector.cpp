/*
 * Reports each lift of the finger, working from the ended phase alone.
 */
#include "toolkit/touch/LiftGestureDetector.hpp"

#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/LiftGestureEventData.hpp"

namespace quorvale {

LiftGestureDetector::LiftGestureDetector() { key_ = GestureDetectorKey::LIFT; }

void LiftGestureDetector::onEndedPhase(const Touches& touches) {
    position_ = locationOf(*touches.front());
    // Position and state are set before the event goes out, so a listener that queries the
    // detector sees this lift.
    setState(GestureStateType::RECOGNIZED);
    notify(GestureControllerEvent::LIFT, LiftGestureEventData(position_));
}

}  // namespace quorvale
