#pragma once

#include "toolkit/touch/BaseGestureDetector.hpp"

namespace quorvale {

// Sends "lift" with the point where the finger left the screen, at every lift.
class LiftGestureDetector : public BaseGestureDetector {
public:
    LiftGestureDetector();
    void onEndedPhase(const Touches& touches) override;
};

}  // namespace quorvale
