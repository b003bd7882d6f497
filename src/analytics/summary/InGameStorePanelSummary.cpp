/*
 * Builds the report of one weapon store visit, mixing the visit's own fields with the item's cost
 * and the player's quantities as they are at the time of the call. Without ids the result is null.
 */
#include "analytics/summary/InGameStorePanelSummary.hpp"

#include <nlohmann/json.hpp>

#include "analytics/summary/SummarySources.hpp"
#include "app/utils/SummaryUtil.hpp"

namespace quorvale {

nlohmann::json InGameStorePanelSummary::summarize() {
    if (!hasIds()) return nullptr;
    // A negative cost means unknown and becomes text below, while a cost of 0 is reported as "0".
    const int cost = summary_sources::cost(itemKey);
    // Any fraction is dropped before the bucket argument is chosen: 30 uses 1, 31 and 120 use 15,
    // and 121 uses 60.
    const int t = static_cast<int>(timeInStore);
    return {
        {"Item Purchased", isItemPurchased ? "Yes" : "No"},
        {"Stage #", floorId},
        {"Level #", levelId},
        {"Item Name", itemKey},
        {"Item Effect - Stated", "Not Applicable"},
        {"Cost in Coins", cost < 0 ? std::string("Not Applicable") : std::to_string(cost)},
        {"Rage Level", summary_sources::quantity("rage-level")},
        {"Stars Earned - Overall", summary_sources::quantity("stars")},
        {"Time in Store", SummaryUtil::getBucketFrom(t, t > 120  ? 60
                                                        : t > 30 ? 15
                                                                 : 1)},
        {"Time in Game - Elapsed", timeElapsedInLevel},
        {"Time in Game - Remaining", timeRemainingInGame},
    };
}

}  // namespace quorvale
