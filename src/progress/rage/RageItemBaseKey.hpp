#pragma once

#include <string>

namespace quorvale {

// The base keys of the rage powers: what a level does with an active power.
struct RageItemBaseKey {
    static inline const std::string RAGE_INCREASE_TIME = "rage-increase-time";
    static inline const std::string RAGE_SURVIVE_HIT = "rage-survive-hit";
    static inline const std::string RAGE_MAGNET_ABILITY = "rage-magnet-ability";
    static inline const std::string RAGE_SPECIFIC_WEAPON = "rage-specific-weapon";
    static inline const std::string RAGE_MOVE_FASTER = "rage-move-faster";
    static inline const std::string RAGE_BACKPACK = "rage-backpack";
    static inline const std::string RAGE_MONK_DISCOUNT = "rage-monk-discount";
};

}  // namespace quorvale
