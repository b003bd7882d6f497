#pragma once

#include <memory>

#include "engine/core/ReusedEvent.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/rules/RuleSeams.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace quorvale::engine {

class ExitWalk;
class WeaponRules;

// The gate: opened when the last gem is taken, and the ninja's walk into it that ends the level.
class GateRules {
public:
    GateRules(RuleSeams& seams, WeaponRules& weapons);
    ~GateRules();

    void openGates();
    // The exit sequence starts; the ninja's reachedExit becomes true.
    void vevadReachedExit(double gateX, double gateY);
    // The view's answer to the walk into the gate: the level is done.
    void onGoToGateCompleted();

private:
    RuleSeams& seams_;
    WeaponRules& weapons_;
    // Made with the level, started when the ninja reaches the gate.
    std::shared_ptr<ExitWalk> exitWalk_;
    ReusedEvent openGateEvent_{VevadEvent::ANIM_MESSAGE_OPEN_GATE};
    ReusedEvent goToGateEvent_{VevadEvent::ANIM_GO_TO_GATE};
    ReusedEvent startedExitEvent_{EngineEvents::STARTED_EXIT};
    ReusedEvent reachedExitEvent_{EngineEvents::REACHED_EXIT};
};

}  // namespace quorvale::engine
