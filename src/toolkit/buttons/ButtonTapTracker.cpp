/*
 * Recognises taps on one display object from its raw touch events and broadcasts them as tap and
 * scroll events. initialize() attaches the listener and fixes the rectangle; onTouch() then
 * remembers the touch-down point and compares the lift with it. The watched object is held weakly,
 * so the tracker does not keep it alive.
 */
#include "toolkit/buttons/ButtonTapTracker.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"

namespace quorvale {

using platform::Point;
using platform::TouchEvent;
using platform::TouchPhase;

ButtonTapTracker::ButtonTapTracker(int slope) : slope_(slope) {}

ButtonTapTracker::~ButtonTapTracker() { destroy(); }

void ButtonTapTracker::initialize(const std::shared_ptr<platform::DisplayObject>& initiator) {
    if (!initiator) return;
    // Detaches from the earlier object, so one tracker follows a single object at a time.
    if (auto old = initiator_.lock()) old->removeEventListener(TouchEvent::TOUCH, this);
    initiator_ = initiator;
    platform::Rectangle own = initiator->getBounds(initiator.get());
    // Only the size is kept, with the origin at (0, 0); a later change of the object's size does
    // not alter it.
    bounds_ = platform::Rectangle(0, 0, own.width, own.height);
    initiator->addEventListener(TouchEvent::TOUCH, this, [this](platform::Event& e) { onTouch(e); });
}

void ButtonTapTracker::destroy() {
    if (auto initiator = initiator_.lock()) initiator->removeEventListener(TouchEvent::TOUCH, this);
    initiator_.reset();
    tracking_ = false;
}

// The tracker must be owned by a shared_ptr when a touch arrives, or shared_from_this() throws.
void ButtonTapTracker::onTouch(platform::Event& event) {
    if (locked_) return;
    const TouchEvent* te = TouchEvent::from(event);
    auto initiator = initiator_.lock();
    if (te == nullptr || !initiator) return;
    // A listener may destroy the button (and this tracker) while we broadcast.
    auto self = shared_from_this();

    if (const auto* t = te->getTouch(initiator.get(), TouchPhase::BEGAN)) {
        position_ = t->getLocation(initiator.get());
        prevPosition_ = position_;
        tracking_ = true;
        dispatchEventWith(TAP, false, ButtonTapData{position_, TouchPhase::BEGAN});
        return;
    }
    if (const auto* t = te->getTouch(initiator.get(), TouchPhase::MOVED)) {
        Point at = t->getLocation(initiator.get());
        const std::string& type = bounds_.contains(at) ? SCROLL_IN : SCROLL_OUT;
        dispatchEventWith(type, false, ButtonTapData{position_, TouchPhase::ENDED});
        return;
    }
    if (const auto* t = te->getTouch(initiator.get(), TouchPhase::ENDED)) {
        // Moves leave prevPosition_ alone, so the distance runs from touch-down to lift. With
        // slope 30, down at (10, 10) and up at (28, 34) is exactly 30 away and no tap.
        Point lift = t->getLocation(initiator.get());
        position_ = lift;
        // An end without a touch-down seen here (it began while locked) is not a tap.
        bool recognised = tracking_ && Point::distance(lift, prevPosition_) < static_cast<double>(slope_);
        // State is settled before the broadcast, so a listener finds this touch already finished.
        tracking_ = false;
        prevPosition_ = lift;
        if (recognised) dispatchEventWith(TAP, false, ButtonTapData{lift, TouchPhase::ENDED});
    }
}

}  // namespace quorvale
