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
    *_alive = false;
    destroy();
}

std::vector<std::string> GestureController::deserialize(const pugi::xml_node& gestures) {
    _schemeStorage.emplace();
    return _schemeStorage->deserialize(gestures.child("swipes"));
}

void GestureController::addDetector(std::shared_ptr<BaseGestureDetector> detector) {
    if (!detector) return;
    _detectorsByKeys[detector->key()] = detector;
    _detectors.push_back(std::move(detector));
}

std::shared_ptr<BaseGestureDetector> GestureController::getDetector(const std::string& key) const {
    if (key.empty()) return nullptr;
    auto it = _detectorsByKeys.find(key);
    return it == _detectorsByKeys.end() ? nullptr : it->second;
}

void GestureController::initialize(const std::shared_ptr<platform::DisplayObject>& initiator) {
    if (auto previous = _initiator.lock()) previous->removeEventListener(platform::TouchEvent::TOUCH, this);
    _initiator = initiator;
    if (!initiator) return;
    initiator->addEventListener(platform::TouchEvent::TOUCH, this, [this](platform::Event& e) { onTouch(e); });
    auto detectors = _detectors;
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
    if (auto initiator = _initiator.lock()) initiator->removeEventListener(platform::TouchEvent::TOUCH, this);
    _initiator.reset();
    auto detectors = std::move(_detectors);
    _detectors.clear();
    _detectorsByKeys.clear();
    for (const auto& detector : detectors) detector->destroy();
}

void GestureController::onTouch(platform::Event& event) {
    if (_locked) return;
    const auto* touchEvent = platform::TouchEvent::from(event);
    auto initiator = _initiator.lock();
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
        std::shared_ptr<bool> alive = _alive;
        auto detectors = _detectors;
        for (const auto& detector : detectors) {
            if (!*alive) break;
            if (detector->owner() != this) continue;  // added after initialize, or destroyed
            ((*detector).*hook)(touches);
        }
        return;
    }
}

}  // namespace quorvale
