/*
 * Reports the level the player picked, working out the star total and whether the level was played
 * before from the inventory at the time of the call.
 */
#include "analytics/summary/LevelSelectPanelSummary.hpp"

#include <nlohmann/json.hpp>

#include "analytics/summary/SummarySources.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

nlohmann::json LevelSelectPanelSummary::summarize() {
    if (!hasIds()) return nullptr;
    numStars = summary_sources::quantity("stars");
    // A nonzero star quantity for the level is what marks it as played. Without an inventory the
    // quantity is 0, so the level is reported as new.
    const bool played = summary_sources::quantity(CatalogItemKey::getLevelStarKeyFrom(levelId)) != 0;
    actionTaken = played ? "Play Completed Level" : "Play New Level";
    return {{"Stage #", floorId}, {"Level #", levelId}, {"# of Stars", numStars}, {"Action Taken", actionTaken}};
}

void LevelSelectPanelSummary::reset() {
    floorId.clear();
    levelId.clear();
    numStars = 0;
    actionTaken.clear();
}

}  // namespace quorvale
