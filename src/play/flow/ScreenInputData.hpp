#pragma once

#include <string>
#include <vector>

#include "engine/level/LevelConfig.hpp"
#include "engine/level/StarConfig.hpp"

namespace quorvale {

// The records the game flow fills and hands to the screens it opens. Every field is filled by the
// flow: the initial values are not the flow's defaults.

// The rage screen.
struct RagePanelData {
    // Rage levels won by the level just completed; 0 from the level select, after a fail or a quit.
    int numObtainedRages = 0;
    // The last level ended in success (false only on the first rage screen after a fail or a quit).
    bool levelSucceed = false;
    // The global index of the level Play starts.
    int currentLevelIndex = 0;
    // Without Play the screen closes itself and the flow returns to the level select.
    bool showPlayButton = false;
};

// The in-level weapon store: the weapon keys the running level offers, and its global index.
struct InGameStorePanelData {
    InGameStorePanelData() = default;
    explicit InGameStorePanelData(const engine::LevelConfig& config) : storeItemsKeys(config.storeItems()) {}

    std::vector<std::string> storeItemsKeys;
    int currentLevelIndex = 0;
};

// The level-failed screen: the level and how it was lost (a LevelFailType text: "time_is_over",
// "killed_by_monster", "killed_by_falling"; and for a monster its type, as the engine reports it).
struct LevelFailPanelData {
    int levelGlobalIndex = 0;
    std::string failType;
    std::string monsterType;
};

// The level-complete screen: the finished attempt as the level's statistics summarised it. The flow
// copies it from the statistics once the level is complete; the screen only reads it.
struct LevelCompletePanelData {
    int totalScore = 0;
    int numStars = 0;
    int totalMonsters = 0;
    int killedMonsters = 0;
    int totalScrolls = 0;
    int collectedScrolls = 0;
    // Seconds left on the clock.
    int timeLeft = 0;
    // Coins granted by this run's stars.
    double softCurrencyRewards = 0;
    // Rage-level rewards of this run.
    int numRages = 0;
    std::string levelId;
    int levelGlobalIndex = 0;
    std::vector<engine::StarConfig> starsData;
};

}  // namespace quorvale
