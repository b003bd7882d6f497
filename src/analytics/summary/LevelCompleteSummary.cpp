/*
 * Turns the facts of one finished try into a report and then folds that try into the level's
 * stored record. The stored record is read first, the report is built from it, and the new time
 * and try are added last. Each call with ids counts as one more try, so summarize() belongs once
 * to each try, with reset() before the next one.
 */
#include "analytics/summary/LevelCompleteSummary.hpp"

#include <nlohmann/json.hpp>

#include "app/utils/SummaryUtil.hpp"

namespace quorvale {

nlohmann::json LevelCompleteSummary::summarize() {
    if (!hasIds()) return nullptr;
    // The difference of the two balances, so coins spent in the level count against it: 100 before
    // and 80 after gives -20.
    const int coinsEarned = finalCoins - originalCoins;
    const auto record = records_.getLevelAnalytics(floorId, levelId);
    // The record holds the tries before this one: 2 stored tries make this number 3, and a level
    // without a record starts at 1.
    const int tryNumber = record ? record->tries + 1 : 1;
    // This try is not in the record yet, so its time is added by hand: 120 stored and 45 now gives
    // 165.
    const int totalTime = (record ? record->totalTime : 0) + timeElapsedInLevel;
    // Longer loads get coarser buckets. The limits themselves belong to the finer side: 30 uses 1
    // and 10 uses 0.5.
    const double loadBucket = timeOfLevelLoading > 30 ? 5 : timeOfLevelLoading > 10 ? 1 : 0.5;
    nlohmann::json map = {
        {"Result", result},
        {"Failure Reason", failureReason},
        {"Try #", tryNumber},
        {"Stars Earned - Overall - Old", originalStars},
        {"Stars Earned - Overall - New", finalStars},
        {"Stars Earned - This Level", thisLevelStars},
        {"Coins - Overall - Old", originalCoins},
        {"Coins - Overall - New", finalCoins},
        {"Coins - This Level", coinsEarned},
        {"Rage Level - Old", originalRage},
        {"Rage Level - New", finalRage},
        {"Rage Level - This Level", thisLevelRage},
        {"Stage #", floorId},
        {"Level #", levelId},
        {"Time in Level - Total", SummaryUtil::getBucketFrom(totalTime, 60)},
        {"Time on Timer - Starting", SummaryUtil::getBucketFrom(timeForLevel, 15)},
        {"Time on Timer - Remaining", SummaryUtil::getBucketFrom(timeRemainingInLevel, 15)},
        {"Time on Timer - Elapsed", SummaryUtil::getBucketFrom(timeElapsedInLevel, 15)},
        {"Time to Load Level", SummaryUtil::getBucketFrom(timeOfLevelLoading, loadBucket)},
        {"Volume Changed", isVolumeChanged},
        {"Help Viewed", isHelpViewed},
        {"Level Paused", isLevelPaused},
        {"Stage - Last Level", isLastLevelOnFloor},
        {"Stage - Completed", isFloorCompleted},
        {"# of Item Purchased", numberPurchasedItems},
        {"Item Purchased to Continue", isSaveMePurchased},
        {"Score", score},
    };
    // Both tests guard a division by zero; without usable samples the report has no "FPS" entry at
    // all. The value is 60 over the mean sample, cut to a whole number: a sum of 20 over 10
    // samples has mean 2 and gives "30".
    if (fpsSamples_ > 0 && fpsSum_ != 0.0) {
        map["FPS"] = std::to_string(static_cast<int>(60.0 / (fpsSum_ / fpsSamples_)));
    }
    // Must stay after the record is read above. Stored earlier, this try would count twice in "Try
    // #" and in the total time.
    records_.storeLevelAnalyticsValue(floorId, levelId, LevelAnalyticsKey::TOTAL_TIME, timeElapsedInLevel,
                                      StoringMethodMode::ADD);
    records_.storeLevelAnalyticsValue(floorId, levelId, LevelAnalyticsKey::TRIES, 1, StoringMethodMode::ADD);
    return map;
}

void LevelCompleteSummary::reset() {
    failureReason = "Not Applicable";
    originalStars = finalStars = thisLevelStars = 0;
    originalCoins = finalCoins = thisLevelCoins = 0;
    originalRage = finalRage = thisLevelRage = 0;
    timeElapsedInLevel = timeRemainingInLevel = timeForLevel = timeOfLevelLoading = 0;
    numberPurchasedItems = 0;
    isSaveMePurchased = false;
    score = 0;
    // Sum and count are cleared together, or the next mean would mix samples of two tries.
    fpsSum_ = 0.0;
    fpsSamples_ = 0;
    // The flags belong to one level: a pause or a help view of the last level is not this one's.
    isVolumeChanged = isHelpViewed = isLevelPaused = false;
    isLastLevelOnFloor = isFloorCompleted = false;
}

}  // namespace quorvale
