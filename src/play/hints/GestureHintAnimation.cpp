/*
 * Tears a hint down once, disposing its children; repeat calls return early.
 */
#include "play/hints/GestureHintAnimation.hpp"

namespace quorvale {

void GestureHintAnimation::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    removeChildren(0, -1, true);
}

}  // namespace quorvale
