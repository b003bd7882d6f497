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
