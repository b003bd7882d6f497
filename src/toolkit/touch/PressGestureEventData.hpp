#pragma once

#include "platform/display/Point.hpp"
#include "toolkit/touch/GestureEventData.hpp"

namespace quorvale {

// Payload of "press": the touch-down point.
struct PressGestureEventData : GestureEventData {
    PressGestureEventData() = default;
    explicit PressGestureEventData(platform::Point at) : position(at) {}

    platform::Point position;
};

}  // namespace quorvale
