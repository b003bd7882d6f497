/*
 * Gives the player a weapon by key, tells listeners what is in hand, and runs the clock and loop
 * sound of a timed weapon. The weapon itself lives in the Vevad; this code reads and changes it
 * through currentWeapon(), which is null with an empty hand. After a change made here,
 * updateWeapon sends the change event and starts or stops the loop. Times are whole seconds of a
 * clock that counts down, so a start time minus the current time is the time used.
 */
#include "engine/rules/WeaponRules.hpp"

#include <map>

#include "app/api/ISoundManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/vevad/Vevad.hpp"

namespace quorvale::engine {

namespace {

const std::map<std::string, std::string> kTimedLoops = {
    {"sword_time_fireknukles", "flaming_fire_knuckle"},
    {"sword_time_laserbeam", "laser_beam_sword"},
    {"sword_time_chainsaw", "flaming_chainsaw"},
};

}  // namespace

WeaponRules::WeaponRules(RuleSeams& seams, SwordLookup swords) : seams_(seams), swords_(std::move(swords)) {
    weaponEvent_.data<WeaponData>().type.reserve(ReusedEvent::kTextRoom);
}

WeaponRules::~WeaponRules() { stopTimedChannel(); }

void WeaponRules::applySword(const std::string& key, bool rageSword) {
    const SwordConfig* config = swords_(key);
    if (!config) {
        Trace::warning("no weapon configuration for \"" + key + "\"; nothing given");
        return;
    }
    Vevad& vevad = *seams_.vevad;
    // The weapon in hand is parked before addWeapon, which may copy it onto the spare stack: the
    // copy then carries the saved time, and its clock resumes when it comes back.
    if (WeaponBase* held = vevad.currentWeapon(); held && held->isTimed())
        held->weaponTimedSavedTime = levelClockSeconds();
    vevad.addWeapon(*config, levelClockSeconds());
    updateWeapon();
    if (!rageSword) weaponMessageEvent_.send(vevad);
}

WeaponData WeaponRules::weapon() const {
    const WeaponBase* held = seams_.vevad ? seams_.vevad->currentWeapon() : nullptr;
    return held ? WeaponData{held->strikes, held->key()} : WeaponData{};
}

void WeaponRules::sendWeaponChange() {
    weaponEvent_.send<WeaponData>(seams_.events, [&](WeaponData& data) {
        const WeaponBase* held = seams_.vevad ? seams_.vevad->currentWeapon() : nullptr;
        data.num = held ? held->strikes : 0;
        if (held)
            data.type.assign(held->key());  // in the storage the event has
        else
            data.type.clear();
    });
}

void WeaponRules::updateWeapon() {
    if (!seams_.vevad) return;
    sendWeaponChange();
    const WeaponBase* held = seams_.vevad->currentWeapon();
    if (held && held->time > 0) {
        // A channel already held is left playing, so repeated updates do not stack endless loops;
        // a key without an entry in kTimedLoops starts no loop.
        if (!timedChannel_ && seams_.context.sound) {
            const auto loop = kTimedLoops.find(held->key());
            if (loop != kTimedLoops.end())
                timedChannel_ = seams_.context.sound->playSound(loop->second, 1, SoundDefines::INFINITE_LOOPS);
        }
    } else {
        stopTimedChannel();
    }
}

void WeaponRules::stopTimedChannel() {
    if (!timedChannel_) return;
    timedChannel_->stop();
    timedChannel_.reset();
}

void WeaponRules::timedWeaponClock() {
    WeaponBase* held = seams_.vevad->currentWeapon();
    if (!held || !held->isTimed()) return;
    const int now = levelClockSeconds();
    // Moves the start by the time spent parked. Started at 100, parked at 90 and resumed at 80,
    // the start becomes 90, and 90 - 80 still gives 10 seconds used.
    if (held->weaponTimedSavedTime != -1) {
        held->weaponTimedStartTime -= held->weaponTimedSavedTime - now;
        held->weaponTimedSavedTime = -1;
    }
    const int elapsed = held->weaponTimedStartTime - now;
    held->weaponTimedElapsedTime = elapsed;
    timedWeaponEvent_.send<TimedWeaponData>(seams_.events, [&](TimedWeaponData& data) {
        data.from = held->time;
        data.left = held->time - elapsed;
    });
    // With time 20, start 100 and clock 80, elapsed is 20: listeners get 0 left, then the weapon
    // breaks, and updateWeapon announces the spare or the empty hand.
    if (elapsed >= held->time) {
        seams_.vevad->breakWeapon();
        updateWeapon();
    }
}

void WeaponRules::parkTimedWeapon() {
    if (WeaponBase* held = seams_.vevad ? seams_.vevad->currentWeapon() : nullptr; held && held->isTimed())
        held->weaponTimedSavedTime = levelClockSeconds();
}

void WeaponRules::hourglassTaken() {
    if (WeaponBase* held = seams_.vevad ? seams_.vevad->currentWeapon() : nullptr; held && held->isTimed())
        held->weaponTimedStartTime += static_cast<int>(PlatfromerConstants::HOURGLASS_TIME_VALUE / 1000);
}

int WeaponRules::levelClockSeconds() const {
    const LevelUserData& record = *seams_.userData;
    if (record.levelTime != LevelConfig::NO_COUNTDOWN) return static_cast<int>(record.time);
    // Without a countdown the record's time stays 0: the whole seconds played, counted down from 0,
    // serve instead, so that a timed weapon still runs out.
    return -static_cast<int>(seams_.steps * RuleSeams::kStepMs / 1000);
}

}  // namespace quorvale::engine
