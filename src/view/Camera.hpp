#pragma once

#include <memory>
#include <optional>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace quorvale::platform {
class DisplayObject;
}

namespace quorvale::view {

// Keeps the ninja on screen: given a target point once per level tick (screen pixels), it works out
// the part of the level to show, with a horizontal look-ahead in the direction of travel (clamped to
// ±150 px) kept inside the level, and slides the world view's container a tenth of the way there per
// tick (easing), or puts it there at once.
class Camera {
public:
    static constexpr double kLookAheadLimit = 150;
    static constexpr double kEasing = 10;

    // viewport: (0, 0, stage width, stage height); area: (0, 0, level size in screen pixels).
    Camera(std::shared_ptr<platform::DisplayObject> container, const platform::Rectangle& viewport,
           const platform::Rectangle& area);

    // The target; moves the container on every call.
    void setPosition(const platform::Point& target);
    const std::optional<platform::Point>& position() const { return position_; }
    const platform::Rectangle& viewport() const { return viewport_; }
    // x and y: the container offset the camera is heading for.
    const platform::Rectangle& area() const { return area_; }
    double lookAhead() const { return lookAhead_; }
    bool isTween() const { return isTween_; }
    void setIsTween(bool value) { isTween_ = value; }
    void destroy();

private:
    std::shared_ptr<platform::DisplayObject> container_;
    std::optional<platform::Point> position_;
    platform::Rectangle viewport_;
    platform::Rectangle area_;
    double lookAhead_ = 0;
    bool isTween_ = true;
};

}  // namespace quorvale::view
