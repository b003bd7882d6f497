#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.hpp"

namespace quorvale {

namespace platform {
class DisplayObject;
class Touch;
}  // namespace platform

class GestureController;

// A detector recognises one kind of gesture from the touch phases its controller hands it, and sends
// what it recognises through the controller. Subclasses set their key in their constructor.
class BaseGestureDetector {
public:
    using Touches = std::vector<const platform::Touch*>;

    BaseGestureDetector();
    virtual ~BaseGestureDetector();
    BaseGestureDetector(const BaseGestureDetector&) = delete;
    BaseGestureDetector& operator=(const BaseGestureDetector&) = delete;

    // Called by the controller's initialize, followed by initDirections().
    virtual void initialize(GestureController* owner, const std::shared_ptr<platform::DisplayObject>& initiator);
    virtual void initDirections() {}

    // One hook per touch phase, with the non-empty list of the event's touches in that phase that
    // belong to the initiator; detectors use the first.
    virtual void onBeganPhase(const Touches& touches);
    virtual void onMovedPhase(const Touches& touches);
    virtual void onEndedPhase(const Touches& touches);

    // Sends an event through the owning controller; nothing without an owner.
    void notify(const std::string& type, std::any data);

    virtual void tryRecognizeGesture() {}

    void setState(const std::string& state) { state_ = state; }
    const std::string& state() const { return state_; }
    const std::string& key() const { return key_; }
    double slope() const { return slope_; }
    GestureController* owner() const { return owner_; }
    const platform::Point& position() const { return position_; }

    // Sets the slope to NaN and forgets owner, initiator, positions and state.
    virtual void destroy();

protected:
    // The touch's location in the initiator's space (global when the initiator is gone).
    platform::Point locationOf(const platform::Touch& touch) const;

    double slope_ = 5.0;
    GestureController* owner_ = nullptr;
    std::weak_ptr<platform::DisplayObject> initiator_;
    std::string state_;
    std::string key_;
    platform::Point position_;
    platform::Point prevPosition_;
};

}  // namespace quorvale
