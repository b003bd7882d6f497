/*
 * Lays out the diagonal stroke; dividing by 2.0 keeps halves, so hw_ 25 gives 12.5.
 */
#include "play/hints/GestureHintWallClimbSwipeAnimation.hpp"

namespace quorvale {

void GestureHintWallClimbSwipeAnimation::align() {
    GestureHintDirectionalAnimation::align();
    layout(225, 0, {double(hw_), hw_ / 2.0}, {-hw_ / 2.0, -hw_ / 2.0}, 0.4, 0.1);
}

}  // namespace quorvale
