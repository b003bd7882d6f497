/*
 * Opens a door in two steps: dying at once, dead when a delayed call on the clock fires.
 */
#include "engine/entities/SwitcherDoor.hpp"

#include "platform/Juggler.hpp"

namespace quorvale::engine {

SwitcherDoor::~SwitcherDoor() { cancelOpening(); }

void SwitcherDoor::openDoor() {
    openEvent_.rearm();
    dispatchEvent(openEvent_);
    cancelOpening();
    opening_ = clock_.delayCall([this] { openDoorAnimationComplete(); }, kOpeningSeconds);
    dying_ = true;
}

void SwitcherDoor::openDoorAnimationComplete() {
    opening_.reset();
    dead_ = true;
}

void SwitcherDoor::destroy() {
    cancelOpening();
    Platform::destroy();
}

void SwitcherDoor::cancelOpening() {
    if (!opening_) return;
    // The call captures this door, so it must be cancelled and off the clock before the door goes.
    opening_->cancel();
    clock_.remove(opening_.get());
    opening_.reset();
}

}  // namespace quorvale::engine
