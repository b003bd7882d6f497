#pragma once

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>

namespace quorvale {

// Moves the object so that what it draws has its top-right corner at (right, top) of its parent's
// space. For widgets whose content does not start at their origin (the coin balance is centred on it).
inline void placeTopRight(platform::DisplayObject& object, double right, double top) {
    const auto bounds = object.getBounds(object.parent());
    object.setPosition(object.x() + right - bounds.right(), object.y() + top - bounds.y);
}

// Scales the object uniformly (at most by maxScale) so that what it draws fits the box of its parent's
// space, and centres it there. For numbers on badges and discs, whose digits must stay on them.
inline void fitInto(platform::DisplayObject& object, const platform::Rectangle& box, double maxScale) {
    object.setScale(1.0);
    const auto own = object.getBounds(&object);
    if (own.width <= 0 || own.height <= 0) return;
    const double k = std::min({maxScale, box.width / own.width, box.height / own.height});
    object.setScale(k);
    object.setPosition(box.x + (box.width - own.width * k) * 0.5 - own.x * k,
                       box.y + (box.height - own.height * k) * 0.5 - own.y * k);
}

}  // namespace quorvale
