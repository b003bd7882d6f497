/*
 * Takes the drawn object off its parent before the base class tears down.
 */
#include "view/StaticViewObject.hpp"

#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale::view {

void StaticViewObject::destroy() {
    if (view_) view_->removeFromParent(true);
    BaseViewObject::destroy();
}

}  // namespace quorvale::view
