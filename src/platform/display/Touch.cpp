/*
 * Tells where a touch is and which objects it belongs to, keeping positions in stage coordinates
 * until a caller names a space, and checking an object against both the target's present parents
 * and the weakly held earlier ones.
 */
#include "platform/display/Touch.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale::platform {

void Touch::updateBubbleChain() {
    bubbleChain_.clear();
    auto t = target_.lock();
    for (DisplayObject* o = t.get(); o != nullptr; o = o->parent()) bubbleChain_.push_back(o->weak_from_this());
}

bool Touch::isTouching(const DisplayObject* object) const {
    if (object == nullptr) return false;
    auto t = target_.lock();
    for (const DisplayObject* o = t.get(); o != nullptr; o = o->parent()) {
        if (o == object) return true;
    }
    // An expired entry locks to nullptr, which cannot match here because a null object was turned
    // away at the top.
    for (const auto& weak : bubbleChain_) {
        if (weak.lock().get() == object) return true;
    }
    return false;
}

Point Touch::getLocation(const DisplayObject* space) const {
    Point g(globalX_, globalY_);
    return space != nullptr ? space->globalToLocal(g) : g;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    Point g(previousGlobalX_, previousGlobalY_);
    return space != nullptr ? space->globalToLocal(g) : g;
}

Point Touch::getMovement(const DisplayObject* space) const { return getLocation(space) - getPreviousLocation(space); }

}  // namespace quorvale::platform
