#pragma once

#include <string>

#include "toolkit/touch/SwipeGestureDetector.hpp"

namespace quorvale {

// The in-level swipe detector: an upward key ("top", "top_left", "top_right") is sent once and then
// not again until another key has been sent or the finger has lifted, so one upward stroke gives one
// jump. Every other key is sent on every qualifying frame.
class GameSwipeGestureDetector : public SwipeGestureDetector {
public:
    GameSwipeGestureDetector() = default;

    void onEndedPhase(const Touches& touches) override;
    const std::string& lastProcessedDirection() const { return lastProccessedDirectionThisSession_; }

protected:
    void tryToSendNotification(const std::string& direction) override;

private:
    std::string lastProccessedDirectionThisSession_;
};

}  // namespace quorvale
