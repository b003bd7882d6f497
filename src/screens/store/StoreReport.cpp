/*
 * Forwards the store screens' reports and sounds to the managers in the registry. Each function
 * asks for its manager at the time of the call, so no pointer is kept between calls and a manager
 * registered later is picked up. context() and levelInPlay() build values for the callers to pass
 * on and give a result even when no manager is registered.
 */
#include "screens/store/StoreReport.hpp"

#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"

namespace quorvale::StoreReport {

void tag(const std::string& name, nlohmann::json data) {
    if (auto* analytics = CommonManager::instance().analyticsManager()) analytics->onTagEvent(name, std::move(data));
}

void custom(const std::string& type, nlohmann::json payload, bool addGamePlayId) {
    if (auto* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackCustomEvent(type, payload, addGamePlayId);
    }
}

IAnalyticsCollector* collector() {
    auto* analytics = CommonManager::instance().analyticsManager();
    return analytics != nullptr ? analytics->collector() : nullptr;
}

void screen(const std::string& name) {
    if (auto* analytics = CommonManager::instance().analyticsManager()) analytics->onTagScreen(name);
}

void pageView(const std::string& name, bool addGamePlayId) {
    if (auto* analytics = CommonManager::instance().analyticsManager())
        analytics->platform().trackPageView(name, addGamePlayId);
}

// Each call asks for a new transaction id, so steps that belong to one transaction must share one
// returned object instead of calling this again.
IAnalyticsObject context(const std::string& location, const std::string& type, const std::string& itemType) {
    IAnalyticsObject obj;
    obj.location = location;
    obj.type = type;
    obj.itemType = itemType;
    obj.transactionId = BasePurchaseAPI::freshTransactionId();
    obj.addGamePlayId = true;
    return obj;
}

void sound(const std::string& name) {
    if (auto* sounds = CommonManager::instance().soundManager()) sounds->playSound(name);
}

std::string levelInPlay() {
    const IFloorsManager* floors = CommonManager::instance().floorsManager();
    // The manager counts levels from 0: a current level of 4 gives "Level 5", and no manager gives
    // "Level 1".
    return "Level " + std::to_string((floors != nullptr ? floors->currentLevelPlay() : 0) + 1);
}

}  // namespace quorvale::StoreReport
