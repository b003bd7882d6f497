#pragma once

#include "play/hints/GestureHintDirectionalAnimation.hpp"

namespace quorvale {

// The diagonal wall-climb swipe: the arrow turned by 225 degrees; the finger from (hw, hw / 2) to
// (-hw / 2, -hw / 2) in 0.4 s strokes, 0.1 s apart.
class GestureHintWallClimbSwipeAnimation : public GestureHintDirectionalAnimation {
public:
    GestureHintWallClimbSwipeAnimation() = default;
    void align() override;
};

}  // namespace quorvale
