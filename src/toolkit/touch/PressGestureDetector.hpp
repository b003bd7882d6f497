#pragma once

#include "toolkit/touch/BaseGestureDetector.hpp"

namespace quorvale {

// Sends "press" with the touch-down point at every touch-down.
class PressGestureDetector : public BaseGestureDetector {
public:
    PressGestureDetector();
    void onBeganPhase(const Touches& touches) override;
};

}  // namespace quorvale
