#pragma once

#include <string>

namespace quorvale::engine {

// The player's record for one level attempt: filled by the level controller from the level and the
// active rage powers, read and changed by the engine.
struct LevelUserData {
    int gemsToCollect = 0;
    int lives = 1;
    // Whole seconds left on the level clock.
    double time = 0;
    // The level's own time limit in seconds, without rage additions.
    int levelTime = 0;
    // Milliseconds added by hourglasses.
    double earnedTime = 0;
    bool moveFaster = false;
    // Weapon key given at the start by a rage power; "-1" for none.
    std::string swordType = "-1";
    // Squared magnet radius in world units; 0 for no magnet.
    double magnetic = 0;
    bool backpack = false;
    std::string levelId;
    int globalLevelIndex = 0;

    void destroy() {}
};

}  // namespace quorvale::engine
