/*
 * Settles whether this is a first run and which purchase tier the player has, through services
 * taken from the registry. One step compares the passed record with the stored inventory; the
 * other merges the stored tier with the tier the coin balance gives. A service that is absent is
 * worked around, not treated as an error.
 */
#include "progress/userdata/UserData.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/userdata/UserPurchaseStatusType.hpp"

namespace quorvale {

LocalValue UserData::emptyRecord() { return LocalValue::parseXml("<userdata/>"); }

void UserData::initialize(const pugi::xml_node& xml) {
    auto& registry = CommonManager::instance();
    ILocalStorage* storage = registry.localStorage();
    bool hasRecord = static_cast<bool>(xml);
    bool hasInventory = storage != nullptr && storage->getValue(LocalStorageKey::INVENTORY).isXml();
    atFirst_ = !hasRecord && !hasInventory;
    if (!hasRecord && hasInventory) {
        Trace::warning("The user record was missing beside a stored inventory: restored, not a first run");
        storage->saveValue(LocalStorageKey::USER_DATA, emptyRecord());
    }
    // Sent on each call when analytics is present, whether or not this is a first run.
    if (IAnalyticsManager* analytics = registry.analyticsManager())
        analytics->platform().trackFueEvent(FUEAnalyticsData{1, FUE_LOAD_START});
}

void UserData::identifyState() {
    auto& registry = CommonManager::instance();
    ILocalStorage* storage = registry.localStorage();
    int stored = 0;
    if (storage != nullptr) {
        double number = storage->getValue(LocalStorageKey::PURCHASE_STATUS).toNumber();
        // Anything unusable as a tier, such as NaN, a negative number or 1000 and above, leaves 0;
        // the bounds also keep the cast defined.
        if (std::isfinite(number) && number > 0 && number < 1000) stored = static_cast<int>(number);
    }
    std::int32_t coins =
        registry.inventory() != nullptr ? registry.inventory()->getQuantity(CatalogItemKey::CURRENCY_SOFT) : 0;
    // The tier can rise here but not fall: stored 4 with 2000 coins stays 4, stored 2 with 60000
    // coins becomes 4.
    purchaseStatus_ = std::max(stored, UserPurchaseStatusType::fromCoins(coins));
    // Written only on a change. The lowest coin tier is 1, so a stored 0 is always replaced.
    if (purchaseStatus_ != stored && storage != nullptr)
        storage->saveValue(LocalStorageKey::PURCHASE_STATUS, purchaseStatus_);
}

}  // namespace quorvale
