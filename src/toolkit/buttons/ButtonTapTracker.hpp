#pragma once

#include <memory>
#include <string>

#include "platform/EventDispatcher.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace quorvale {

namespace platform {
class DisplayObject;
}

// Payload of the tracker's events: a position in the watched object's space and the tap phase
// ("began" at touch-down, "ended" otherwise).
struct ButtonTapData {
    platform::Point position;
    std::string phase = "ended";
};

// A button's own tap recognition, with the tap rules of the gesture controller's tap detector:
// - touch-down: "gesturecontrollerevent.tap" (phase "began");
// - every move: "gesturecontrollerevent.scroll_out" when the finger is outside the rectangle taken
//   at initialize(), else "gesturecontrollerevent.scroll_in"; both carry the touch-down point;
// - lift: "gesturecontrollerevent.tap" (phase "ended", the lift point) when the lift lies strictly
//   closer than the slope to the touch-down point, else nothing.
// One touch event drives one phase only: began before moved before ended.
class ButtonTapTracker : public platform::EventDispatcher, public std::enable_shared_from_this<ButtonTapTracker> {
public:
    static inline const std::string TAP = "gesturecontrollerevent.tap";
    static inline const std::string SCROLL_OUT = "gesturecontrollerevent.scroll_out";
    static inline const std::string SCROLL_IN = "gesturecontrollerevent.scroll_in";

    explicit ButtonTapTracker(int slope);
    ~ButtonTapTracker() override;

    // Watches the touches of the object and its children; the object's own bounds at this moment are
    // the rectangle inside which the finger counts as on it.
    void initialize(const std::shared_ptr<platform::DisplayObject>& initiator);
    void destroy();

    int slope() const { return slope_; }
    const platform::Rectangle& bounds() const { return bounds_; }
    // While locked, touches are ignored.
    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

private:
    void onTouch(platform::Event& event);

    int slope_;
    std::weak_ptr<platform::DisplayObject> initiator_;
    platform::Rectangle bounds_;
    platform::Point position_;
    platform::Point prevPosition_;
    bool tracking_ = false;
    bool locked_ = false;
};

}  // namespace quorvale
