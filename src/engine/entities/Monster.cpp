/*
 * Walks a monster through its points and, for the teleporting type, turns a change of point into a
 * hide, a wait and a show. moveToNextStep starts the hide and holds the path until
 * CHANGE_STATE_END reaches onChangeStateEnd, which starts the show and lets the path run on. While
 * a hide is pending, currentStep_ is the target's index and currentStepPoint_ still the point left
 * behind.
 */
#include "engine/entities/Monster.hpp"

#include "engine/core/EventData.hpp"

namespace quorvale::engine {

const std::string& Monster::teleportStateName(TeleportState state) {
    static const std::string kNames[] = {"stable", "hiding", "showing"};
    return kNames[static_cast<int>(state)];
}

Monster::Monster() {
    addEventListener(MonsterEvent::CHANGE_STATE_END, this, [this](platform::Event&) { onChangeStateEnd(); });
}

void Monster::setType(std::string type) {
    type_ = std::move(type);
    teleports_ = type_ == MonsterType::MONSTER_4;
}

void Monster::moveToNextStep(double) {
    if (stepsNum_ < 1 || static_cast<int>(steps_.size()) < stepsNum_) return;
    if (teleports_) {
        ++teleportTimeCount_;
        if (teleportState_ == TeleportState::Hiding && teleportTimeCount_ == 35) setCheckCollisions(false);
        if (teleportState_ == TeleportState::Showing && teleportTimeCount_ == 15) setCheckCollisions(true);
        if (teleportState_ == TeleportState::Showing && teleportTimeCount_ == 1) {
            // currentStep_ has not advanced yet in this tick, so it still names the point the hide
            // led to.
            const MonsterStep& at = steps_[currentStep_];
            sendAt(endWarningEvent_, at.x, at.y);
        }
    }
    if (waitingForAnimation_) {
        ++ticksWaiting_;
        return;
    }
    // The index advances before it is used, so with three points a new monster visits 1, 2, 0, 1.
    currentStep_ = currentStep_ + 1 >= stepsNum_ ? 0 : currentStep_ + 1;
    const MonsterStep& next = steps_[currentStep_];
    bool keepHistory = false;
    if (teleports_ && currentStepPoint_ >= 0) {
        const MonsterStep& standing = steps_[currentStepPoint_];
        if (next.x != standing.x || next.y != standing.y) {
            // The state is set before hideEvent_ goes out, so an answer sent during its dispatch
            // is accepted by onChangeStateEnd.
            teleportState_ = TeleportState::Hiding;
            teleportTimeCount_ = 0;
            waitingForAnimation_ = true;
            ticksWaiting_ = 0;
            hideEvent_.rearm();
            dispatchEvent(hideEvent_);
            sendAt(startWarningEvent_, next.x, next.y);
            return;
        }
        // The point repeats the one stood on, so the position history is not shifted.
        keepHistory = true;
    }
    currentStepPoint_ = currentStep_;
    move(next.x, next.y, keepHistory);
}

void Monster::sendAt(platform::Event& event, double x, double y) {
    event.rearm();
    *event.dataAs<PointData>() = PointData{x, y};
    dispatchEvent(event);
}

void Monster::onChangeStateEnd() {
    if (teleportState_ == TeleportState::Hiding && waitingForAnimation_) {
        // The hide has ended: show at the target, walking on while the show plays.
        waitingForAnimation_ = false;
        ticksWaiting_ = 0;
        currentStepPoint_ = currentStep_;
        teleportState_ = TeleportState::Showing;
        teleportTimeCount_ = 0;
        showEvent_.rearm();
        dispatchEvent(showEvent_);
    } else if (teleportState_ == TeleportState::Showing) {
        teleportState_ = TeleportState::Stable;
    }
}

void Monster::destroy() {
    // With the wait cleared, a late end of the hide can no longer start a show.
    waitingForAnimation_ = false;
    ticksWaiting_ = 0;
    currentStepPoint_ = -1;
    DynamicEntity::destroy();
}

}  // namespace quorvale::engine
