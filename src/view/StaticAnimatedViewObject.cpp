/*
 * Runs the static update first, then reports removal if the entity is dead.
 */
#include "view/StaticAnimatedViewObject.hpp"

#include "engine/entities/WorldEntity.hpp"

namespace quorvale::view {

void StaticAnimatedViewObject::updateView() {
    StaticViewObject::updateView();
    if (model_ != nullptr && model_->dead()) reportRemoval();
}

}  // namespace quorvale::view
