#pragma once

#include <string>

namespace quorvale {

// The pick of a level on the floor map: sent by a level node (not bubbling) and sent on by its floor
// tile as a bubbling event.
struct LevelSelectEvent {
    static inline const std::string LEVEL_SELECTED = "LevelSelectEvent.levelSelected";
};

// The data of LevelSelectEvent::LEVEL_SELECTED: the level's index within its floor and the floor's id.
struct LevelSelectEventData {
    int selectedIndex = 0;
    std::string floorId;
};

}  // namespace quorvale
