/*
 * Releases an entity's data once, and moves dynamic entities while keeping two earlier positions.
 */
#include "engine/entities/WorldEntity.hpp"

namespace quorvale::engine {

void WorldEntity::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    scaleX_ = scaleY_ = rotation_ = boxRotationShift_ = nan;
    textureName_.clear();
    position_ = positionOld_ = boxShift_ = {};
    bounds_ = {};
    dead_ = false;
    dirty_ = false;
    removeEventListeners();
}

void DynamicEntity::move(double newX, double newY, bool ignoreMovement) {
    if (!ignoreMovement) {
        // The older slot is filled first: after moves to x 1, 2 and 3, old is 2 and super old is
        // 1.
        positionSuperOld_ = positionOld_;
        positionOld_ = position_;
    }
    position_.x = newX;
    position_.y = newY;
    adjustBox();
    dirty_ = true;
}

}  // namespace quorvale::engine
