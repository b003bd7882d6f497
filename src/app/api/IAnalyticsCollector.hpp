/*
 * Defines what analytics gathers about play: a per-level record that converts to JSON, and
 * summaries that are filled mostly through their public fields. A summary is filled first, then
 * turned into tags by summarize(), and cleared by reset() before it gathers again. The collector
 * hands summaries out by reference, so callers write straight into the object it returns. Level
 * records come back by value, so changing one does not change what is stored; changes go through
 * storeLevelAnalyticsValue().
 */
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {

// One level's record: finished tries and the level clock's seconds summed over them.
struct LevelAnalytics {
    std::string id;
    std::string floorId;
    int tries = 0;
    int totalTime = 0;

    nlohmann::json serialize() const;
    // Reads the four keys back; a missing or non-numeric number reads as 0. A non-object is ignored.
    void deserialize(const nlohmann::json& obj);
};

// These are not the JSON keys: the total is "totalTime" here but "time" in
// LevelAnalytics::serialize().
struct LevelAnalyticsKey {
    static inline const std::string TRIES = "tries";
    static inline const std::string TOTAL_TIME = "totalTime";
};

// Storing uses REWRITE unless the caller passes a mode, so adding to a value has to be asked for
// with ADD.
struct StoringMethodMode {
    static inline const std::string REWRITE = "rewrite";
    static inline const std::string ADD = "add";
};

struct SummaryKey {
    static inline const std::string LEVEL_SELECT_PANEL = "SummaryKey.LEVEL_SELECT_PANEL";
    static inline const std::string RAGE_PANEL = "SummaryKey.RAGE_PANEL";
    static inline const std::string IN_GAME_STORE_PANEL = "SummaryKey.IN_GAME_STORE_PANEL";
    static inline const std::string IN_APP_STORE_PANEL = "SummaryKey.IN_APP_STORE_PANEL";
    static inline const std::string LEVEL_COMPLETE = "SummaryKey.LEVEL_COMPLETE";
};

// Facts a screen or a level gathers; summarize() gives the tag map (null without both ids).
class IBaseSummary {
public:
    virtual ~IBaseSummary() = default;
    std::string floorId;
    std::string levelId;
    // The result is a reference, so the empty default is a static that outlives the call; an
    // override must also return a string that lives on.
    virtual const std::string& key() const {
        static const std::string none;
        return none;
    }
    virtual nlohmann::json summarize() = 0;
    virtual void reset() = 0;

protected:
    // Tests only for empty text, so a placeholder such as "Not Applicable" counts as an id.
    bool hasIds() const { return !floorId.empty() && !levelId.empty(); }
};

class ILevelCompleteSummary : public IBaseSummary {
public:
    static inline const std::string RESULT_FAIL = "Fail";
    static inline const std::string RESULT_SUCCESS = "Success";
    static inline const std::string RESULT_RESTART = "Restart";
    static inline const std::string REASON_OUT_OF_TIME = "Out of Time";
    static inline const std::string REASON_KILLED = "Killed";

    std::string result;
    unsigned tries = 0;
    std::string failureReason = "Not Applicable";
    int originalStars = 0, finalStars = 0, thisLevelStars = 0;
    int originalCoins = 0, finalCoins = 0, thisLevelCoins = 0;
    int originalRage = 0, finalRage = 0, thisLevelRage = 0;
    int timeElapsedInLevel = 0, timeRemainingInLevel = 0, timeForLevel = 0, timeOfLevelLoading = 0;
    bool isVolumeChanged = false, isHelpViewed = false, isLevelPaused = false;
    bool isLastLevelOnFloor = false, isFloorCompleted = false;
    int numberPurchasedItems = 0;
    bool isSaveMePurchased = false;
    int score = 0;

    // Keeps a running sum and a count instead of the samples: 0.5 and 1.0 leave 1.5 over 2, a mean
    // of 0.75. The count is 0 until the first call, so check it before dividing.
    void addFPS(double frameRateCoef) {
        fpsSum_ += frameRateCoef;
        ++fpsSamples_;
    }

protected:
    // Both fields must be cleared together, or a later mean mixes two levels.
    double fpsSum_ = 0.0;
    int fpsSamples_ = 0;
};

class IInGameStorePanelSummary : public IBaseSummary {
public:
    // The ids belong to the base class, so they are assigned in the body, not in an initializer
    // list. The text makes hasIds() true from the start; emptying the ids in reset() would make it
    // false.
    IInGameStorePanelSummary() { floorId = levelId = "Not Applicable"; }
    bool isItemPurchased = false;
    std::string itemKey = "Not Applicable";
    unsigned timeInStore = 0, timeElapsedInLevel = 0, timeRemainingInGame = 0;
};

class IRagePanelSummary : public IBaseSummary {
public:
    int originalCoins = 0, originalRage = 0, finalCoins = 0, finalRage = 0;
    std::vector<std::string> abilities;
    int numPurchasedAbilities = 0;
};

class ILevelSelectPanelSummary : public IBaseSummary {
public:
    int numStars = 0;
    std::string actionTaken;
};

class IInAppStorePanelSummary : public IBaseSummary {
public:
    IInAppStorePanelSummary() { floorId = levelId = "Not Applicable"; }
    std::string originatingLocation;
    std::vector<std::string> purchased;
    // Duplicates are kept in purchase order: buying the same sku twice gives two entries.
    void addPurchasedItem(const std::string& sku) { purchased.push_back(sku); }
};

// The per-level records stored under "Analytics" and the five screen summaries.
class IAnalyticsCollector {
public:
    virtual ~IAnalyticsCollector() = default;
    // The value is a double while tries and totalTime are int, so storing it in a record narrows
    // it.
    virtual void storeLevelAnalyticsValue(const std::string& floorId, const std::string& levelId,
                                          const std::string& key, double value,
                                          const std::string& mode = StoringMethodMode::REWRITE) = 0;
    // An empty optional can tell a level without a record from one whose counts are 0.
    virtual std::optional<LevelAnalytics> getLevelAnalytics(const std::string& floorId,
                                                            const std::string& levelId) const = 0;
    virtual void initialize() = 0;
    virtual void save() = 0;
    virtual ILevelSelectPanelSummary& levelSelectPanelSummary() = 0;
    virtual ILevelCompleteSummary& levelCompleteSummury() = 0;
    virtual IRagePanelSummary& ragePanelSummary() = 0;
    virtual IInGameStorePanelSummary& inGameStorePanelSummary() = 0;
    virtual IInAppStorePanelSummary& inAppStorePanelSummary() = 0;
};

}  // namespace quorvale
