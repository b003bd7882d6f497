/*
 * Copies the entity's position and rotation to the view at each update, without smoothing, and
 * skips the copy while either is absent.
 */
#include "view/DynamicViewObject.hpp"

#include "engine/entities/WorldEntity.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale::view {

void DynamicViewObject::updateView() {
    if (view_ && model_ != nullptr) {
        view_->setPosition(model_->position().x, model_->position().y);
        view_->setRotation(model_->rotation());
    }
    BaseViewObject::updateView();
}

void DynamicViewObject::destroy() {
    if (view_) {
        // Done while view_ is still held, ahead of the base class's own clean-up.
        if (auto* animated = dynamic_cast<platform::IAnimatable*>(view_.get())) takeOffClock(animated);
        view_->removeFromParent(true);
    }
    BaseViewObject::destroy();
}

}  // namespace quorvale::view
