#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/core/ReusedEvent.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/rules/RuleSeams.hpp"

namespace quorvale::platform {
class DisplayObjectContainer;
}

namespace quorvale::engine {

class Collisions;
class Shadow;

// Hiding in shadows: entering one, the taps that step out or move to another, the darkened backdrop
// and the first-use hints that point at the next shadow.
class ShadowRules {
public:
    ShadowRules(RuleSeams& seams, Collisions& collisions, std::shared_ptr<platform::DisplayObjectContainer> container);

    // Hides the ninja in the shadow, unless it is already its current shadow.
    void putVevadToShadow(Shadow& shadow, bool hide);
    void checkShadowTap(Shadow& shadow);
    // The shadow whose tap area holds a point of the level screen (converted to world units through the
    // container's offset and the screen scale), or nullptr.
    Shadow* didITouchAShadow(Vec2 tapPosition);
    void darkBG(bool state);
    void sendShowFueStep(const std::string& fueId);

private:
    // The shadow a shadow hint points at: the first of the first two that is not the current one.
    const Shadow* hintedShadow() const;

    RuleSeams& seams_;
    Collisions& collisions_;
    std::shared_ptr<platform::DisplayObjectContainer> container_;
    ReusedEvent fueEvent_{EngineEvents::SHOW_FUE_STEP, FueStepData{}};
};

}  // namespace quorvale::engine
