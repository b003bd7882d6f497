/*
 * Builds the report of one coin store visit from the fields filled in during the visit and from
 * inventory quantities read at the time of the call. A null JSON value means the ids were not set
 * and there is nothing to report.
 */
#include "analytics/summary/InAppStorePanelSummary.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "analytics/summary/SummarySources.hpp"
#include "progress/billing/InAppPurchaseData.hpp"

namespace quorvale {

nlohmann::json InAppStorePanelSummary::summarize() {
    if (!hasIds()) return nullptr;
    int coins = 0;
    // The sum over the purchased SKUs feeds both the yes/no entry and the number, so the two
    // agree; an empty list gives "No" and 0.
    for (const std::string& sku : purchased) coins += InAppPurchaseData::getQuantityFromSKU(sku);
    // Only the two known codes get a text of their own. The empty location left by reset() also
    // ends as "Not Applicable".
    const std::string origin = originatingLocation == "out_of_coins" ? "Out of Coins Popup"
                               : originatingLocation == "add_coins"  ? "Add Coins Button"
                                                                     : "Not Applicable";
    const auto now = std::chrono::system_clock::now();
    const auto hour = std::chrono::duration_cast<std::chrono::hours>(now.time_since_epoch()).count() % 24;
    return {{"Originating Location", origin},
            {"Coins Purchased", coins > 0 ? "Yes" : "No"},
            {"Number of Coins Purchased", coins},
            {"Level #", levelId},
            {"Stage #", floorId},
            {"Hour of Day Purchased - Local Time", static_cast<int>(hour)},
            {"Rage Level", summary_sources::quantity("rage-level")},
            {"Stars Earned - Overall", summary_sources::quantity("stars")}};
}

}  // namespace quorvale
