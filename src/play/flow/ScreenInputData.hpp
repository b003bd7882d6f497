#pragma once

#include <string>

#include "play/records/InGameStorePanelData.hpp"
#include "play/records/LevelCompletePanelData.hpp"
#include "play/records/RagePanelData.hpp"

namespace quorvale {

// The level-failed screen: the level and how it was lost (a LevelFailType text: "time_is_over",
// "killed_by_monster", "killed_by_falling"; and for a monster its type, as the engine reports it).
struct LevelFailPanelData {
    int levelGlobalIndex = 0;
    std::string failType;
    std::string monsterType;
};

}  // namespace quorvale
