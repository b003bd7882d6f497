#pragma once

#include <string>

namespace quorvale::engine {

// Payloads of the entities' events.

// {state: text}: a position state, a teleport phase ("hide", "show").
struct StateData {
    std::string state;
};

// {state: Boolean}: in a shadow or not, blinking or not.
struct FlagData {
    bool state = false;
};

// {state, weaponExists}: an attack or knock-back clip of the hanging ninja starts (true) or ends
// (false); at the end, whether the ninja still holds a weapon.
struct HitMonsterData {
    bool state = false;
    bool weaponExists = false;
};

// {x, y}: where a teleporting monster will reappear.
struct PointData {
    double x = 0;
    double y = 0;
};

// {swordTexture, swordKey}: the hanging ninja's weapon after a break, "-1" for none.
struct SwordData {
    std::string swordTexture;
    std::string swordKey;
};

}  // namespace quorvale::engine
