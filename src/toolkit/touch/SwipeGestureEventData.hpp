#pragma once

#include <string>

#include "toolkit/touch/GestureEventData.hpp"

namespace quorvale {

// Four numbers x, y, z, w.
struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};

// Payload of the swipe events.
//  velocity: x the frame's horizontal movement in pixels (positive to the right), y the vertical one
//            (positive upward), z 0, w the movement's length in reference pixels per target frame
//            (divided by the density factor and by the frame factor): the swipe's strength.
//  direction: the key of the sector the movement fell in.
//  touchPhase: "began" (no move seen yet in this touch), "moved", or "ended" (the evaluation of the
//              touch's mean movement at lift).
struct SwipeGestureEventData : GestureEventData {
    Vector3D velocity;
    std::string direction;
    std::string touchPhase;
};

}  // namespace quorvale
