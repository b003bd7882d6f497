#pragma once

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale {

// Moves the object so that what it draws has its top-right corner at (right, top) of its parent's
// space. For widgets whose content does not start at their origin (the coin balance is centred on it).
inline void placeTopRight(platform::DisplayObject& object, double right, double top) {
    const auto bounds = object.getBounds(object.parent());
    object.setPosition(object.x() + right - bounds.right(), object.y() + top - bounds.y);
}

}  // namespace quorvale
