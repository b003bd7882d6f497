#pragma once

#include <string>
#include <vector>

#include "engine/core/EventData.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/WorldEntity.hpp"

namespace quorvale::engine {

// The monsters' events, exchanged with their views.
struct MonsterEvent {
    static inline const std::string CHANGE_STATE = "monsterevent.change_state";
    static inline const std::string CHANGE_STATE_END = "monsterevent.change_state_end";
    static inline const std::string START_TELEPORT_WARNING = "startTeleportWarning";
    static inline const std::string END_TELEPORT_WARNING = "endTeleportWarning";
};

// A monster walks its recorded path one point per tick, in a loop. The teleporting kind (type "3")
// hides when its next point differs from the current one, announces where it will reappear, waits for
// its view to finish the hide animation, shows itself and reappears there; during a long hide its
// collisions are off from the 35th step of the hide to the 15th step of the show.
class Monster : public DynamicEntity {
public:
    enum class TeleportState { Stable, Hiding, Showing };
    static const std::string& teleportStateName(TeleportState state);

    Monster();

    // One tick (time, the level's seconds left, is not used).
    void moveToNextStep(double time = 0);
    // Stops waiting for the view's answers, then the base clean-up.
    void destroy() override;

    std::vector<MonsterStep>& steps() { return steps_; }
    const std::vector<MonsterStep>& steps() const { return steps_; }
    int stepsNum() const { return stepsNum_; }
    void setStepsNum(int count) { stepsNum_ = count; }
    void setType(std::string type);
    const std::string& type() const { return type_; }

    int currentStep() const { return currentStep_; }
    bool waitingForAnimation() const { return waitingForAnimation_; }
    // Ticks spent waiting for the view's answer in the current wait (0 when not waiting): an owner can
    // end a wait its view never answers.
    int ticksWaiting() const { return ticksWaiting_; }
    TeleportState telportMonsterState() const { return teleportState_; }
    int teleportTimeCount() const { return teleportTimeCount_; }

    int health = 100;
    bool killable = true;

private:
    void onChangeStateEnd();
    // Sends a teleport warning kept for sending again, at the point.
    void sendAt(platform::Event& event, double x, double y);

    std::vector<MonsterStep> steps_;
    int stepsNum_ = 0;
    int currentStep_ = 0;
    int currentStepPoint_ = -1;  // index of the point the monster stands on
    std::string type_ = MonsterType::MONSTER_1;
    bool teleports_ = false;
    bool waitingForAnimation_ = false;
    int ticksWaiting_ = 0;
    int teleportTimeCount_ = 0;
    TeleportState teleportState_ = TeleportState::Stable;
    // A teleport's events, made once and sent again (the hide and the show apart: the show may be sent
    // while the hide is still being delivered).
    platform::Event hideEvent_{MonsterEvent::CHANGE_STATE, false, StateData{"hide"}};
    platform::Event showEvent_{MonsterEvent::CHANGE_STATE, false, StateData{"show"}};
    platform::Event startWarningEvent_{MonsterEvent::START_TELEPORT_WARNING, false, PointData{}};
    platform::Event endWarningEvent_{MonsterEvent::END_TELEPORT_WARNING, false, PointData{}};
};

}  // namespace quorvale::engine
