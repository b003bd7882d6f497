#pragma once

#include "platform/display/Point.hpp"
#include "toolkit/touch/GestureEventData.hpp"

namespace quorvale {

// Payload of "lift": the point where the finger left the screen.
struct LiftGestureEventData : GestureEventData {
    LiftGestureEventData() = default;
    explicit LiftGestureEventData(platform::Point at) : position(at) {}

    platform::Point position;
};

}  // namespace quorvale
