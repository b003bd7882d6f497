/*
 * Reports a visit of the rage screen by setting the old coin and rage figures held in the fields
 * against the state found when summarize() runs.
 */
#include "analytics/summary/RagePanelSummary.hpp"

#include <nlohmann/json.hpp>

#include "analytics/summary/SummarySources.hpp"

namespace quorvale {

nlohmann::json RagePanelSummary::summarize() {
    if (!hasIds()) return nullptr;
    finalCoins = summary_sources::quantity("currency-soft");
    // The new level is the number of abilities in the list, not an inventory quantity.
    finalRage = static_cast<int>(abilities.size());
    std::string names;
    int cost = 0;
    for (const std::string& ability : abilities) {
        names += (names.empty() ? "" : ",") + ability;
        // An unknown cost is -1 and must not lower the sum: costs of 50, -1 and 30 add up to 80.
        if (const int c = summary_sources::cost(ability); c > 0) cost += c;
    }
    return {{"Stage #", floorId},
            {"Level #", levelId},
            {"# of Coins - Old", originalCoins},
            {"# of Coins - New", finalCoins},
            {"Rage Level - Old", originalRage},
            {"Rage Level - New", finalRage},
            {"Ability Name", names},
            {"Ability Cost", cost}};
}

void RagePanelSummary::reset() {
    floorId.clear();
    levelId.clear();
    originalCoins = originalRage = finalCoins = finalRage = 0;
    abilities.clear();
}

}  // namespace quorvale
