/*
 * Turns a target point into a container offset in two stages: the viewport is centred on the
 * target, shifted by the look-ahead and clamped to the level, then the container is moved toward
 * the negated viewport corner. Easing continues on calls where the target stands still.
 */
#include "view/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"

namespace quorvale::view {

Camera::Camera(std::shared_ptr<platform::DisplayObject> container, const platform::Rectangle& viewport,
               const platform::Rectangle& area)
    : container_(std::move(container)), viewport_(viewport), area_(area) {}

void Camera::setPosition(const platform::Point& t) {
    // A still target is recomputed until the look-ahead has faded to zero.
    const bool unchanged = position_ && position_->x == t.x && position_->y == t.y && lookAhead_ == 0;
    if (!unchanged) {
        // Moving 10 px per call from rest gives 18, then 34.2; standing still shrinks it by a
        // tenth per call.
        if (position_) lookAhead_ = (lookAhead_ + 2 * (t.x - position_->x)) * 0.9;
        lookAhead_ = std::clamp(lookAhead_, -kLookAheadLimit, kLookAheadLimit);
        position_ = t;
        viewport_.x = t.x - viewport_.width / 2 + lookAhead_;
        viewport_.y = t.y - viewport_.height / 2;
        if (viewport_.x < 0) viewport_.x = 0;
        if (viewport_.y < 0) viewport_.y = 0;
        // The far edge is clamped last, so it wins when the level is smaller than the viewport:
        // 800 against 1000 gives x -200.
        if (viewport_.x > area_.width - viewport_.width) viewport_.x = area_.width - viewport_.width;
        if (viewport_.y > area_.height - viewport_.height) viewport_.y = area_.height - viewport_.height;
        area_.x = -viewport_.x;
        area_.y = -viewport_.y;
    }
    if (!container_) return;
    if (!isTween_) {
        container_->setPosition(area_.x, area_.y);
        return;
    }
    const double dx = (area_.x - container_->x()) / kEasing;
    const double dy = (area_.y - container_->y()) / kEasing;
    // Steps under one pixel are dropped, so the container can rest almost 10 px short of its goal.
    if (std::sqrt(dx * dx + dy * dy) < 1) return;
    container_->setPosition(container_->x() + dx, container_->y() + dy);
}

void Camera::destroy() {
    container_.reset();
    position_.reset();
    viewport_ = {};
    area_ = {};
}

}  // namespace quorvale::view
