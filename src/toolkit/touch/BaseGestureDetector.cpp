#include "toolkit/touch/BaseGestureDetector.hpp"

#include <limits>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Touch.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"

namespace quorvale {

BaseGestureDetector::BaseGestureDetector() : _key(GestureDetectorKey::SWIPE) {}

BaseGestureDetector::~BaseGestureDetector() = default;

void BaseGestureDetector::initialize(GestureController* owner,
                                     const std::shared_ptr<platform::DisplayObject>& initiator) {
    _owner = owner;
    _initiator = initiator;
}

void BaseGestureDetector::onBeganPhase(const Touches&) {}
void BaseGestureDetector::onMovedPhase(const Touches&) {}
void BaseGestureDetector::onEndedPhase(const Touches&) {}

void BaseGestureDetector::notify(const std::string& type, std::any data) {
    if (_owner != nullptr) _owner->broadcast(type, std::move(data));
}

void BaseGestureDetector::destroy() {
    _slope = std::numeric_limits<double>::quiet_NaN();
    _owner = nullptr;
    _initiator.reset();
    _position = {};
    _prevPosition = {};
    _state.clear();
}

platform::Point BaseGestureDetector::locationOf(const platform::Touch& touch) const {
    auto initiator = _initiator.lock();
    return touch.getLocation(initiator.get());
}

}  // namespace quorvale
