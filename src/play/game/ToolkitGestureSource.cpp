/*
 * Passes the toolkit's touch gestures on to the engine's gesture sink. connect builds a controller
 * with three detectors, adds listeners that unpack each event for the sink, and starts it on the
 * display object given at construction. The controller exists only between connect and disconnect,
 * and outside that span applyScheme does nothing. The listeners hold the sink by reference, so it
 * has to outlive the connection.
 */
#include "play/game/ToolkitGestureSource.hpp"

#include "toolkit/touch/GameSwipeGestureDetector.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/LiftGestureDetector.hpp"
#include "toolkit/touch/LiftGestureEventData.hpp"
#include "toolkit/touch/PressGestureDetector.hpp"
#include "toolkit/touch/PressGestureEventData.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"

namespace quorvale {

ToolkitGestureSource::ToolkitGestureSource(std::shared_ptr<platform::DisplayObject> initiator)
    : initiator_(std::move(initiator)) {}

ToolkitGestureSource::~ToolkitGestureSource() { disconnect(); }

void ToolkitGestureSource::connect(engine::IGestureSink& sink, const pugi::xml_node& gestures) {
    // A second connect replaces the first, so that a touch is not reported through two
    // controllers.
    disconnect();
    auto initiator = initiator_.lock();
    // The display object is held weakly; once it is gone, no controller is made.
    if (!initiator) return;
    controller_ = std::make_unique<GestureController>();
    controller_->deserialize(gestures);
    controller_->addDetector(std::make_shared<GameSwipeGestureDetector>());
    controller_->addDetector(std::make_shared<PressGestureDetector>());
    controller_->addDetector(std::make_shared<LiftGestureDetector>());
    controller_->addEventListener(GestureControllerEvent::SWIPE, this, [&sink](platform::Event& event) {
        if (const auto* data = event.dataAs<SwipeGestureEventData>())
            sink.onSwipe({data->direction, data->touchPhase, data->velocity.w});
    });
    controller_->addEventListener(GestureControllerEvent::PRESS, this, [&sink](platform::Event& event) {
        if (const auto* data = event.dataAs<PressGestureEventData>()) sink.onPress(data->position.x, data->position.y);
    });
    controller_->addEventListener(GestureControllerEvent::LIFT, this, [&sink](platform::Event& event) {
        if (const auto* data = event.dataAs<LiftGestureEventData>()) sink.onLift(data->position.x, data->position.y);
    });
    // Detectors and listeners are in place before the controller starts on the display object.
    controller_->initialize(initiator);
    applyScheme("default");
}

void ToolkitGestureSource::applyScheme(const std::string& id) {
    if (!controller_) return;
    if (auto swipe =
            std::dynamic_pointer_cast<SwipeGestureDetector>(controller_->getDetector(GestureDetectorKey::SWIPE)))
        swipe->applyScheme(id);
}

void ToolkitGestureSource::disconnect() {
    // A repeated call ends here, so the destructor can follow an explicit disconnect.
    if (!controller_) return;
    controller_->removeAllListeners(this);
    controller_->destroy();
    controller_.reset();
}

}  // namespace quorvale
