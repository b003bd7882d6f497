/*
 * Lays out the rightward stroke: with hw_ 40, the finger goes from x -40 to 40.
 */
#include "play/hints/GestureHintRightSwipeAnimation.hpp"

namespace quorvale {

void GestureHintRightSwipeAnimation::align() {
    GestureHintDirectionalAnimation::align();
    layout(0, hh_, {-double(hw_), 0}, {double(hw_), 0}, 1.0, 1.0);
}

}  // namespace quorvale
