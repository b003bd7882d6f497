#pragma once

#include <pugixml.hpp>
#include <string>

#include "engine/controls/IGestureSource.hpp"

namespace quorvale::engine {

class PlatformerEngine;
class Shadow;
class Vevad;
class WorldModel;

// The controls: turn gestures into the engine's motion requests and the ninja's commands (run, walk,
// jump, wall jump, steer, drop, stop, shadow tap, letting go of a lantern), and select the swipe scheme
// that suits the ninja's position state. They never move anything: the next tick carries the requests
// out (a downward swipe's extra platform pass excepted).
class ControllersManager final : public IGestureSink {
public:
    ControllersManager() = default;
    ~ControllersManager() override;

    void init(WorldModel& model, PlatformerEngine& engine, IGestureSource* gestures, const pugi::xml_node& gesturesXML);
    // Clears the jump request and the side key, and the ninja's moving direction.
    void stopMotion();
    void onResetSideKey();
    void destroy();

    void onSwipe(const SwipeInput& swipe) override;
    void onPress(double x, double y) override;
    void onLift(double x, double y) override;

private:
    void onStateChanged();
    void playSound(const char* prefix, int count);

    PlatformerEngine* engine_ = nullptr;
    Vevad* vevad_ = nullptr;
    IGestureSource* gestures_ = nullptr;
    Shadow* pressedShadow_ = nullptr;
    std::string soundName_ = std::string(32, ' ');  // room made with the manager; written over at each swipe
};

}  // namespace quorvale::engine
