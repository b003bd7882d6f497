/*
 * Supplies the short and default forms of the tracking calls by filling in the missing arguments
 * and forwarding to virtual methods. An implementation that overrides the full forms therefore
 * receives the short ones too.
 */
#include "app/api/IAnalyticsManager.hpp"

#include <nlohmann/json.hpp>

namespace quorvale {

nlohmann::json InventoryUpdateAnalyticsData::toJson() const {
    // levelInGame is not part of the payload, and empty texts are sent as empty strings.
    return {{"location", location},           {"transactionProvider", transactionProvider},
            {"transactionId", transactionId}, {"type", type},
            {"itemType", itemType},           {"itemKey", itemKey},
            {"itemName", itemName},           {"itemQuantity", itemQuantity}};
}

// Defined outside the header, which only forward-declares json: turning nullptr into a json
// argument needs the complete type.
void IPlatformAnalyticsManager::trackCustomEvent(const std::string& type) { trackCustomEvent(type, nullptr, false); }

void IPlatformAnalyticsManager::trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool addGamePlayId) {
    trackCustomEvent(INVENTORY_UPDATE_EVENT, data.toJson(), addGamePlayId);
}

void IPlatformAnalyticsManager::trackResumeGamePlay(const std::string& level, const std::string& gameMode,
                                                    const std::string& gameSubMode) {
    trackResumeGamePlay(level, gameMode, gameSubMode, nullptr, true);
}

void IPlatformAnalyticsManager::trackPauseGamePlay(const std::string& level, double score) {
    trackPauseGamePlay(level, score, nullptr, true);
}

void IPlatformAnalyticsManager::trackPageView(const std::string& pageName, bool addGamePlayId) {
    // The nested braces make an object, so page "Shop" gives {"PageName": "Shop"}.
    trackCustomEvent("Pageview", {{"PageName", pageName}}, addGamePlayId);
}

void IAnalyticsManager::onTagEvent(const std::string& tagName) { onTagEvent(tagName, nullptr); }

}  // namespace quorvale
