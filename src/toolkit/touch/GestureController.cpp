/*
 * Turns the touches of one display object into gesture events. Detectors are added first;
 * initialize then subscribes to the object and gives each detector its owner. From there a touch
 * passes through onTouch to the detectors' phase hooks, and what they recognise comes back through
 * broadcast to the controller's own listeners. The initiator is held weakly, so the controller
 * does not keep it alive.
 */
#include "toolkit/touch/GestureController.hpp"

#include <cmath>
#include <pugixml.hpp>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/touch/ScreenDensity.hpp"

namespace quorvale {

int GestureController::DEFAULT_SLOPE() {
    return static_cast<int>(std::floor(ScreenDensity::dpi() * 5.0 / 126.0 + 0.5));
}

GestureController::GestureController() = default;

GestureController::~GestureController() {
    *alive_ = false;
    destroy();
}

std::vector<std::string> GestureController::deserialize(const pugi::xml_node& gestures) {
    // emplace destroys the catalogue of an earlier call, so references into its contents do not
    // survive a second one.
    schemeStorage_.emplace();
    return schemeStorage_->deserialize(gestures.child("swipes"));
}

void GestureController::addDetector(std::shared_ptr<BaseGestureDetector> detector) {
    if (!detector) return;
    detectorsByKeys_[detector->key()] = detector;
    detectors_.push_back(std::move(detector));
}

std::shared_ptr<BaseGestureDetector> GestureController::getDetector(const std::string& key) const {
    if (key.empty()) return nullptr;
    auto it = detectorsByKeys_.find(key);
    return it == detectorsByKeys_.end() ? nullptr : it->second;
}

void GestureController::initialize(const std::shared_ptr<platform::DisplayObject>& initiator) {
    // A second call moves the subscription, and a null initiator leaves the controller detached.
    if (auto previous = initiator_.lock()) previous->removeEventListener(platform::TouchEvent::TOUCH, this);
    initiator_ = initiator;
    if (!initiator) return;
    initiator->addEventListener(platform::TouchEvent::TOUCH, this, [this](platform::Event& e) { onTouch(e); });
    auto detectors = detectors_;
    for (const auto& detector : detectors) {
        detector->initialize(this, initiator);
        detector->initDirections();
    }
}

void GestureController::broadcast(const std::string& type, std::any data) {
    dispatchEventWith(type, false, std::move(data));
}

void GestureController::destroy() {
    // An initiator that can no longer be locked is on its way out, and its listeners with it.
    if (auto initiator = initiator_.lock()) initiator->removeEventListener(platform::TouchEvent::TOUCH, this);
    initiator_.reset();
    // Both containers are empty before the first detector is torn down, so a call back into the
    // controller finds none.
    auto detectors = std::move(detectors_);
    detectors_.clear();
    detectorsByKeys_.clear();
    for (const auto& detector : detectors) detector->destroy();
}

void GestureController::onTouch(platform::Event& event) {
    // A lift that arrives while locked is dropped as well, so detectors keep the state they had
    // when the lock was set.
    if (locked_) return;
    const auto* touchEvent = platform::TouchEvent::from(event);
    auto initiator = initiator_.lock();
    if (touchEvent == nullptr || !initiator) return;

    using Hook = void (BaseGestureDetector::*)(const BaseGestureDetector::Touches&);
    static const std::pair<const std::string*, Hook> kPhases[] = {
        {&platform::TouchPhase::BEGAN, &BaseGestureDetector::onBeganPhase},
        {&platform::TouchPhase::MOVED, &BaseGestureDetector::onMovedPhase},
        {&platform::TouchPhase::ENDED, &BaseGestureDetector::onEndedPhase},
    };
    for (const auto& [phase, hook] : kPhases) {
        auto touches = touchEvent->getTouches(initiator.get(), *phase);
        if (touches.empty()) continue;
        // Listeners may destroy (or delete) the controller while the detectors run.
        std::shared_ptr<bool> alive = alive_;
        // The copy keeps the detectors alive and the iteration valid when a listener calls
        // destroy(), which empties detectors_.
        auto detectors = detectors_;
        for (const auto& detector : detectors) {
            // Checked before owner() is compared, because a listener called by the previous
            // detector may have deleted the controller.
            if (!*alive) break;
            if (detector->owner() != this) continue;  // added after initialize, or destroyed
            ((*detector).*hook)(touches);
        }
        return;
    }
}

}  // namespace quorvale
