#pragma once

#include <memory>
#include <string>

namespace quorvale {

class LevelStatisticCollector;

// "ninjagameevent.open_in_game_store": the level score when the ninja met the monk.
struct GameScoreData {
    int score = 0;
};

// "ninjagameevent.close": the pause button, the back key, or a suspension while the clock runs
// (deactivated).
struct GameCloseData {
    int score = 0;
    bool deactivated = false;
};

// "ninjagameevent.fail": how the level was lost; monsterType is the killer's type with
// "killed_by_monster" and -1 otherwise.
struct GameFailData {
    std::string type;
    int monsterType = -1;
    int score = 0;
};

// "ninjagameevent.complete": the level's statistics, already summarised.
struct GameCompleteData {
    std::shared_ptr<LevelStatisticCollector> statistics;
};

}  // namespace quorvale
