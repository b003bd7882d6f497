/*
 * Lays out the upward stroke: with hw_ 40, the finger's y goes from 40 to -40.
 */
#include "play/hints/GestureHintUpSwipeAnimation.hpp"

namespace quorvale {

void GestureHintUpSwipeAnimation::align() {
    GestureHintDirectionalAnimation::align();
    layout(-90, 0, {0, double(hw_)}, {0, -double(hw_)}, 1.0, 1.0);
}

}  // namespace quorvale
