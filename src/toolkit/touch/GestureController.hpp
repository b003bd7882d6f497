#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"
#include "toolkit/touch/BaseGestureDetector.hpp"
#include "toolkit/touch/SwipeSchemesStorage.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

namespace platform {
class DisplayObject;
}

// Gesture recognition on one display object (the initiator). It reads the initiator's touch events,
// hands each event's phase to its detectors in the order they were added, and re-sends what they
// recognise as its own events (GestureControllerEvent), each with its payload record by value.
//
//   auto gestures = std::make_unique<GestureController>();
//   gestures->deserialize(GesturesConfig::fromAssets());
//   gestures->addDetector(std::make_shared<TapGestureDetector>());
//   gestures->initialize(button);
//   gestures->addEventListener(GestureControllerEvent::TAP, this, [this](platform::Event& e) { ... });
//
// One touch event drives at most one phase: began, else moved, else ended; the touches handed on
// are those of that phase that started on the initiator or below it, in its local coordinates.
// While locked, touch events are ignored altogether.
class GestureController : public platform::EventDispatcher {
public:
    // The default tap slope in pixels: the device's screen density (ScreenDensity) times 5/126,
    // rounded to the nearest whole number, halves upward. 6 at 160 dpi, 13 at 320 dpi.
    static int DEFAULT_SLOPE();

    GestureController();
    ~GestureController() override;

    // Takes the `gestures` element of the game configuration and reads its `swipes` child into a new
    // scheme catalogue. Must precede initialize when a swipe detector is added. Faults in the
    // configuration are reported (SwipeSchemesStorage) and answered; nothing is thrown.
    std::vector<std::string> deserialize(const pugi::xml_node& gestures);

    // Appends the detector and enters it under its key (a later one with the same key replaces the
    // earlier in the map; both keep working). A null detector is ignored. Add before initialize.
    void addDetector(std::shared_ptr<BaseGestureDetector> detector);
    // The detector entered under the key, or nullptr.
    std::shared_ptr<BaseGestureDetector> getDetector(const std::string& key) const;
    const std::vector<std::shared_ptr<BaseGestureDetector>>& detectors() const { return detectors_; }

    // Starts listening to the object's touches, then initialises every detector in order (initialize,
    // then initDirections).
    void initialize(const std::shared_ptr<platform::DisplayObject>& initiator);

    // Sends an event of that type with that payload to the controller's listeners, at once.
    void broadcast(const std::string& type, std::any data);

    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }

    // The scheme catalogue, or nullptr before deserialize.
    const SwipeSchemesStorage* schemeStorage() const { return schemeStorage_ ? &*schemeStorage_ : nullptr; }

    std::shared_ptr<platform::DisplayObject> initiator() const { return initiator_.lock(); }

    // Stops listening to the initiator, forgets it, destroys every detector and drops them. Listeners
    // registered on the controller are removed by their owners.
    void destroy();

private:
    void onTouch(platform::Event& event);

    std::weak_ptr<platform::DisplayObject> initiator_;
    std::vector<std::shared_ptr<BaseGestureDetector>> detectors_;
    std::map<std::string, std::shared_ptr<BaseGestureDetector>> detectorsByKeys_;
    std::optional<SwipeSchemesStorage> schemeStorage_;
    bool locked_ = false;
    // Cleared when the controller goes, so a touch delivery in progress stops at once.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
