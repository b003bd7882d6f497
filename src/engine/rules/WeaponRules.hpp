#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/ReusedEvent.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/level/SwordConfig.hpp"
#include "engine/rules/RuleSeams.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace quorvale {
class ISoundClipChannel;
}

namespace quorvale::engine {

// The weapon in hand: giving one, announcing it, the loop sound of a timed weapon and its clock against
// the level clock (parked while the level is not played, raised by an hourglass).
class WeaponRules {
public:
    using SwordLookup = std::function<const SwordConfig*(const std::string&)>;

    WeaponRules(RuleSeams& seams, SwordLookup swords);
    ~WeaponRules();

    void applySword(const std::string& key, bool rageSword);
    // "engine.weapon_change" for the weapon in hand, and its loop sound.
    void updateWeapon();
    // One tick of a timed weapon's clock.
    void timedWeaponClock();
    void parkTimedWeapon();
    // The hourglass raises the level clock: a timed weapon's elapsed time stays the same.
    void hourglassTaken();
    void stopTimedChannel();
    WeaponData weapon() const;

private:
    // What a timed weapon is measured against: the record's seconds left (see the .cpp for a level
    // without a countdown).
    int levelClockSeconds() const;
    void sendWeaponChange();

    RuleSeams& seams_;
    SwordLookup swords_;
    std::shared_ptr<ISoundClipChannel> timedChannel_;
    ReusedEvent timedWeaponEvent_{EngineEvents::UPDATE_TIMED_WEAPON, TimedWeaponData{}};
    ReusedEvent weaponEvent_{EngineEvents::WEAPON_CHANGE, WeaponData{}};
    ReusedEvent weaponMessageEvent_{VevadEvent::ANIM_MESSAGE_WEAPON};
};

}  // namespace quorvale::engine
