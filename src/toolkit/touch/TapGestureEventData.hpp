#pragma once

#include <string>

#include "platform/display/Point.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/touch/GestureEventData.hpp"

namespace quorvale {

// Payload of "tap", "scroll_out" and "scroll_in". phase is "began" (touch-down) or "ended".
struct TapGestureEventData : GestureEventData {
    TapGestureEventData() = default;
    explicit TapGestureEventData(platform::Point at, std::string touchPhase = platform::TouchPhase::ENDED)
        : position(at), phase(std::move(touchPhase)) {}

    platform::Point position;
    std::string phase = platform::TouchPhase::ENDED;
};

}  // namespace quorvale
