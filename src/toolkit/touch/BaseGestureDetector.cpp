/*
 * Holds what gesture detectors share: the link to their controller, the last positions and state,
 * and empty phase hooks, so that a subclass overrides just the phases it needs and reports through
 * notify.
 */
#include "toolkit/touch/BaseGestureDetector.hpp"

#include <limits>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Touch.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"

namespace quorvale {

BaseGestureDetector::BaseGestureDetector() : key_(GestureDetectorKey::SWIPE) {}

BaseGestureDetector::~BaseGestureDetector() = default;

void BaseGestureDetector::initialize(GestureController* owner,
                                     const std::shared_ptr<platform::DisplayObject>& initiator) {
    owner_ = owner;
    initiator_ = initiator;
}

void BaseGestureDetector::onBeganPhase(const Touches&) {}
void BaseGestureDetector::onMovedPhase(const Touches&) {}
void BaseGestureDetector::onEndedPhase(const Touches&) {}

// Listeners run before this returns and may destroy the detector, so a caller should not count on
// owner_ or position_ still being set afterwards.
void BaseGestureDetector::notify(const std::string& type, std::any data) {
    if (owner_ != nullptr) owner_->broadcast(type, std::move(data));
}

void BaseGestureDetector::destroy() {
    // Comparisons such as < and > with NaN are false, so no distance measures as beyond the slope
    // after this.
    slope_ = std::numeric_limits<double>::quiet_NaN();
    owner_ = nullptr;
    initiator_.reset();
    position_ = {};
    prevPosition_ = {};
    state_.clear();
}

platform::Point BaseGestureDetector::locationOf(const platform::Touch& touch) const {
    auto initiator = initiator_.lock();
    return touch.getLocation(initiator.get());
}

}  // namespace quorvale
