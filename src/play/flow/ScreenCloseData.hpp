#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/api/IAnalyticsObject.hpp"

namespace quorvale {

// What the screens between and over levels hand back to the game flow: the data of their
// "kivpanelevent.closed" (std::any holding one of these records), and the in-level store's purchase
// request. A screen closed with none of these (credits, help, the pause menu, the quit confirmation,
// the in-level store) sends no data.

// The level select: the cut-scenes button, or the level picked.
struct LevelSelectCloseData {
    bool isCutscenes = false;
    // With isCutscenes false: the floor's configuration id, the level's index within that floor
    // (from 0) and the level's id.
    std::string floorId;
    int levelIndex = -1;
    std::string levelId;
};

// The rage screen: it closed without Play having started a level (its Play button was not offered).
struct RagePanelCloseData {
    bool withoutPlayButton = false;
};

// The cut-scenes: whether the credits follow (the cut-scenes were started from the level select's
// button, or they were the ending ones).
struct CutscenesCloseData {
    bool showCredits = false;
};

// Both result screens. The level-failed screen sends panelFrom "PanelNames.level_fail", saveMe (the
// revive was bought there) and isReplayLevel true; the level-complete screen sends panelFrom
// "PanelNames.level_complete", isReplayLevel (the player chose to replay) and the finished level's id.
struct ResultPanelCloseData {
    std::string panelFrom;
    bool saveMe = false;
    bool isReplayLevel = false;
    std::string levelId;
};

// The in-level store re-sends each weapon tile's purchase request from itself.
struct StoreItemRendererEvent {
    static inline const std::string PRESS_PURCHASE = "storeitemrendererevent.press_purchase";
};

// PRESS_PURCHASE: the weapon key, the coins the tile asks (the store price, or 0 for an offer the
// player has already earned) and the tile's analytics context.
struct StoreItemPressData {
    std::string key;
    std::int32_t price = 0;
    std::shared_ptr<IAnalyticsObject> analyticsObj;
};

}  // namespace quorvale
