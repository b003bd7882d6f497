#pragma once

#include <functional>
#include <string>

#include "play/hints/GestureHintDirectionalAnimation.hpp"

namespace quorvale {

// The two-stroke wall-jump swipe over the picture "ui-gesture-wall-jump-hint" (not turned). The finger
// starts at (hw, hh). One cycle: stroke 1 (0.4 s, cubic ease-out) to (-hw / 2, 0), stroke 2 (0.4 s,
// quadratic ease-out) to (hw, -0.9 hh); then finger and picture hide, the finger returns to its start
// and stroke 1 runs again after 0.2 s, showing them again as it starts. Pausing freezes whichever
// stroke or wait is running.
class GestureHintWallJumpSwipeAnimation : public GestureHintDirectionalAnimation {
public:
    static inline const std::string PICTURE = "ui-gesture-wall-jump-hint";
    static constexpr double kStrokeSeconds = 0.4;
    static constexpr double kRestartDelay = 0.2;

    GestureHintWallJumpSwipeAnimation() = default;
    void align() override;
    void start() override;

protected:
    std::string arrowTexture() const override { return PICTURE; }

private:
    void stroke(double x, double y, const std::string& transition, double delay, std::function<void()> onStart,
                std::function<void()> onComplete);
    void strokeOne(double delay);
    void strokeTwo();
    void restart();
    double startX_ = 0;
    double startY_ = 0;
};

}  // namespace quorvale
