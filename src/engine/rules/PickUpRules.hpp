#pragma once

#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/core/ReusedEvent.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/rules/RuleSeams.hpp"

namespace quorvale::engine {

class Crate;
class WeaponRules;

// What the ninja takes: scrolls, hourglasses, gems and crates, and the monsters it kills; each is
// announced to the level's owner.
class PickUpRules {
public:
    PickUpRules(RuleSeams& seams, WeaponRules& weapons);

    void vevadTakeScroll(const Vec2& position);
    void vevadTakeHourglass();
    void gemPickedUp();
    void vevadTakeCrate(Crate& crate);
    void killMonster(const std::string& type, const Vec2& position);

private:
    RuleSeams& seams_;
    WeaponRules& weapons_;
    ReusedEvent gemEvent_{EngineEvents::GEM_COLLECTED};
    ReusedEvent scrollEvent_{EngineEvents::SCROLL_COLLECTED, PositionData{}};
    ReusedEvent hourglassEvent_{EngineEvents::HOURGLASS_COLLECTED};
    ReusedEvent killEvent_{EngineEvents::MONSTER_KILLED, MonsterKilledData{}};
};

}  // namespace quorvale::engine
