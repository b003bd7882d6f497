#pragma once

#include "play/hints/GestureHintDirectionalAnimation.hpp"

namespace quorvale {

// Swipe to the left: the arrow turned by 180 degrees, its centre moved down by hh; the finger from +hw to -hw; 1 s
// strokes, 1 s apart.
class GestureHintLeftSwipeAnimation : public GestureHintDirectionalAnimation {
public:
    GestureHintLeftSwipeAnimation() = default;
    void align() override;
};

}  // namespace quorvale
