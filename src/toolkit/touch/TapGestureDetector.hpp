#pragma once

#include "platform/display/Rectangle.hpp"
#include "toolkit/touch/BaseGestureDetector.hpp"

namespace quorvale {

// Taps. At touch-down it sends "tap" (phase "began"); on every move "scroll_out" when the finger is
// outside the initiator's bounds (taken once, at initialize) or "scroll_in" inside, both with the
// touch-down point; at lift, when the lift point lies strictly closer than the slope to the touch-down
// point, "tap" (phase "ended") with the lift point. Leaving the bounds on the way does not matter.
//
// Moves and lifts of a touch whose touch-down this detector did not see (it began while the
// controller was locked) are ignored, so no tap is measured from an earlier touch.
class TapGestureDetector : public BaseGestureDetector {
public:
    // A negative slope (after cutting it to a whole number toward zero) stands for
    // GestureController::DEFAULT_SLOPE(), which replaces it in initialize.
    explicit TapGestureDetector(double slope = -1);

    void initialize(GestureController* owner, const std::shared_ptr<platform::DisplayObject>& initiator) override;
    void onBeganPhase(const Touches& touches) override;
    void onMovedPhase(const Touches& touches) override;
    void onEndedPhase(const Touches& touches) override;
    void tryRecognizeGesture() override;
    void destroy() override;

    const platform::Rectangle& bounds() const { return bounds_; }

private:
    platform::Rectangle bounds_;
    bool touchDown_ = false;  // a touch-down was seen and its lift has not come yet
};

}  // namespace quorvale
