/*
 * Turns pick-ups and kills into events for the level's owner; hourglasses and crates also reach
 * the weapon rules.
 */
#include "engine/rules/PickUpRules.hpp"

#include "engine/entities/Crate.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/rules/WeaponRules.hpp"

namespace quorvale::engine {

PickUpRules::PickUpRules(RuleSeams& seams, WeaponRules& weapons) : seams_(seams), weapons_(weapons) {
    // Room is reserved once so that killMonster can assign names that fit without allocating.
    killEvent_.data<MonsterKilledData>().type.reserve(ReusedEvent::kTextRoom);
}

void PickUpRules::vevadTakeScroll(const Vec2& position) {
    scrollEvent_.send<PositionData>(seams_.events, [&](PositionData& data) { data.position = position; });
}

void PickUpRules::vevadTakeHourglass() {
    hourglassEvent_.send(seams_.events);
    weapons_.hourglassTaken();
}

void PickUpRules::gemPickedUp() { gemEvent_.send(seams_.events); }

void PickUpRules::vevadTakeCrate(Crate& crate) {
    // The level index counts from 0: index 2 goes with the "Level3" step names in ShadowRules.
    if (seams_.userData->globalLevelIndex == 2) seams_.trackFueStep(14, "ObtainSword");
    weapons_.applySword(crate.swordSKU(), false);
}

void PickUpRules::killMonster(const std::string& type, const Vec2& position) {
    killEvent_.send<MonsterKilledData>(seams_.events, [&](MonsterKilledData& data) {
        data.type.assign(type);
        data.position = position;
    });
}

}  // namespace quorvale::engine
