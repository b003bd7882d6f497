/*
 * Gives the code that saves a value and the code that reads it back one spelling of its key. The
 * strings go into the saved document, so changing one leaves values stored under the old key
 * unread.
 */
#pragma once

#include <string>

namespace quorvale {

// Keys of local storage. "Analytics", "drmDateData" and "sendOpenGraph" are used by their owners
// without a constant.
struct LocalStorageKey {
    static inline const std::string LAST_PURCHASED_TIME = "lastPurchasedTime";
    static inline const std::string USER_DATA = "userData";
    static inline const std::string INVENTORY = "inventory";
    // At sound start-up "0" mutes effects and music; any other value, or none, turns sound on.
    static inline const std::string SOUND_TURN_ON = "soundTurnOn";
    static inline const std::string ASSETS_UPDATE_VERSION = "assetsUpdateVersion";
    static inline const std::string ASSETS_UPDATE_BASE_PATH = "assetsUpdateBasePath";
    static inline const std::string GAME_RATED_VERSION = "ratedVersion";
    static inline const std::string TRACKED_FUE_STEP = "trackedFueStep";
    static inline const std::string TRACKED_STAGES_STEP = "trackedStagesStep";
    static inline const std::string BUILD_VERSION = "gameVersion";
    static inline const std::string GAME_RATE_TRIED_IN_LEVEL = "gameRateTriedInLevel";
    static inline const std::string PURCHASE_STATUS = "purchaseStatus";
};

}  // namespace quorvale
