#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/EventData.hpp"
#include "engine/core/ReusedEvent.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/rules/RuleSeams.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace quorvale::engine {

class Lantern;
class Monster;
class WeaponRules;

// The ninja's lives: a monster's hit with its knock-back and the blinking invulnerability after it,
// the two deaths (by a monster, by a fall), letting go of a lantern, and the revive.
class LifeRules {
public:
    LifeRules(RuleSeams& seams, WeaponRules& weapons, int fallMargin);
    ~LifeRules();

    // A monster hurts the ninja: a life lost with knock-back, or death; nothing while invulnerable.
    void hitVevad(Monster& monster);
    void onKnockedCompleted();
    void onDiesCompleted();
    // Motion stops and the ninja is dying.
    void vevadGetToFallDeathArea();
    // A ninja that falls past the fall margin is dead.
    void fallCheck();
    void removeVevadFromLantern(Lantern* lanternAttached);
    void saveVevad();

private:
    void knockBack();
    void blinkStep();
    void endInvulnerability();
    void sendDead(const std::string& type, const std::string& monsterType);

    RuleSeams& seams_;
    WeaponRules& weapons_;
    int fallMargin_;
    std::optional<std::string> killerType_;
    bool fallDeath_ = false;
    bool blinkVisible_ = true;
    std::shared_ptr<platform::DelayedCall> blink_;
    std::shared_ptr<platform::DelayedCall> invulnerability_;
    ReusedEvent dyingEvent_{EngineEvents::VEVAD_DYING};
    ReusedEvent deadEvent_{EngineEvents::VEVAD_DEAD, VevadDeadData{}};
    ReusedEvent diesEvent_{VevadEvent::ANIM_DIES};
    ReusedEvent hitVevadEvent_{VevadEvent::ANIM_HIT_VEVAD, FlagData{}};
};

}  // namespace quorvale::engine
