#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Event.hpp"
#include "platform/display/Touch.hpp"

namespace quorvale::platform {

class DisplayObject;

// The payload of a "touch" event. The stage sends one to the target of the touch that changed; it
// bubbles up the containers. It carries the state of every current touch:
//
//   obj->addEventListener(TouchEvent::TOUCH, this, [this](Event& e) {
//       const auto* te = TouchEvent::from(e);
//       if (const Touch* t = te->getTouch(obj.get(), TouchPhase::ENDED)) { ... t->getLocation(obj.get()) }
//   });
class TouchEvent {
public:
    static inline const std::string TOUCH = "touch";

    TouchEvent() = default;
    TouchEvent(std::vector<Touch> touches, std::uint64_t timestampMs)
        : touches_(std::move(touches)), timestamp_(timestampMs) {}

    // The payload of a "touch" event, or nullptr for any other event.
    static const TouchEvent* from(const Event& event) { return event.dataAs<TouchEvent>(); }

    const std::vector<Touch>& touches() const { return touches_; }
    std::uint64_t timestamp() const { return timestamp_; }

    // The first touch on the target or below it, in that phase when one is given; nullptr if none.
    const Touch* getTouch(const DisplayObject* target, const std::string& phase = {}) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target, const std::string& phase = {}) const;
    // True when any touch is on the target or below it.
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<Touch> touches_;
    std::uint64_t timestamp_ = 0;
};

}  // namespace quorvale::platform
