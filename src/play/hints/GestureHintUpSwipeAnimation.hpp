#pragma once

#include "play/hints/GestureHintDirectionalAnimation.hpp"

namespace quorvale {

// Swipe upwards: the arrow turned by -90 degrees; the finger from y = +hw to -hw; 1 s strokes, 1 s apart.
class GestureHintUpSwipeAnimation : public GestureHintDirectionalAnimation {
public:
    GestureHintUpSwipeAnimation() = default;
    void align() override;
};

}  // namespace quorvale
