#pragma once

#include "play/hints/GestureHintDirectionalAnimation.hpp"

namespace quorvale {

// Swipe to the right: the arrow unturned, its centre moved down by hh; the finger from -hw to +hw; 1 s strokes, 1 s
// apart.
class GestureHintRightSwipeAnimation : public GestureHintDirectionalAnimation {
public:
    GestureHintRightSwipeAnimation() = default;
    void align() override;
};

}  // namespace quorvale
