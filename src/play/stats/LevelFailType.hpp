#pragma once

#include <string>

namespace quorvale {

// The three ways a level fails.
struct LevelFailType {
    // The level clock ran out.
    static inline const std::string TIME_IS_OVER = "time_is_over";
    // The last life was lost to a monster.
    static inline const std::string KILLED_BY_MONSTER = "killed_by_monster";
    // The ninja fell below the level area.
    static inline const std::string KILLED_BY_FALLING = "killed_by_falling";
};

}  // namespace quorvale
