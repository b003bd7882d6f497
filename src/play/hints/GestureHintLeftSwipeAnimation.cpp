/*
 * Lays out the leftward stroke; the base align() runs first because layout() needs hw_ and hh_.
 */
#include "play/hints/GestureHintLeftSwipeAnimation.hpp"

namespace quorvale {

void GestureHintLeftSwipeAnimation::align() {
    GestureHintDirectionalAnimation::align();
    layout(180, hh_, {double(hw_), 0}, {-double(hw_), 0}, 1.0, 1.0);
}

}  // namespace quorvale
