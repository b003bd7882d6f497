#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

class Floor;

// Everything a floor tile of the map is built from. The level select fills the floor's part (one per
// floor, the top floor first); the floor map adds the shared layers and the tile's place before it
// hands the record to the tile.
struct FloorDescriptor {
    // Ids of levels whose stars the player is pointed to (the same list in every record).
    std::vector<std::string> levelsToHighlight;
    std::vector<std::string> levelIds;
    // This floor is locked, the floor below it is not (or it is the bottom floor), and there are hints.
    bool highlightLock = false;
    Floor* floor = nullptr;
    std::string floorId;
    int floorIndex = 0;
    int requiredStars = 0;
    int numFloors = 1;

    // Filled by the map.
    std::shared_ptr<platform::Sprite> chainContainer;
    std::shared_ptr<platform::Sprite> nodesContainer;
    std::shared_ptr<platform::Sprite> arrowsContainer;
    std::shared_ptr<platform::Sprite> animationsContainer;
    platform::Point coords;
};

}  // namespace quorvale
