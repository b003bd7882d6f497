#pragma once

#include <memory>

#include "engine/entities/Platform.hpp"

namespace quorvale::platform {
class Juggler;
class DelayedCall;
}  // namespace quorvale::platform

namespace quorvale::engine {

// A door: a solid platform that a switch of the same colour opens. Opening makes it stop blocking at
// once (dying) and takes it out of play half a second later (dead), while its view plays the opening.
class SwitcherDoor : public Platform {
public:
    static inline const std::string PLAY_OPEN_DOOR_ANIMATION = "PLAY_OPEN_DOOR_ANIMATION";
    static constexpr double kOpeningSeconds = 0.5;

    SwitcherDoor(IRandom& random, platform::Juggler& clock) : Platform(random), clock_(clock) {}
    ~SwitcherDoor() override;

    void openDoor();
    void openDoorAnimationComplete();
    // Also cancels a pending opening.
    void destroy() override;

    std::string color;

private:
    void cancelOpening();

    platform::Juggler& clock_;
    std::shared_ptr<platform::DelayedCall> opening_;
    platform::Event openEvent_{PLAY_OPEN_DOOR_ANIMATION};  // made with the level, not in its play
};

}  // namespace quorvale::engine
