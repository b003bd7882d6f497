#pragma once

#include "play/hints/GestureHintDirectionalAnimation.hpp"

namespace quorvale {

// Swipe downwards: the arrow turned by 90 degrees; the finger from y = -hw to +hw; 1 s strokes, 1 s apart.
class GestureHintDownSwipeAnimation : public GestureHintDirectionalAnimation {
public:
    GestureHintDownSwipeAnimation() = default;
    void align() override;
};

}  // namespace quorvale
