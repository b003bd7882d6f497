/*
 * Gives the summaries one place to read the live inventory and store, with a fallback number when
 * the manager has none to offer.
 */
#include "analytics/summary/SummarySources.hpp"

#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"

namespace quorvale::summary_sources {

int quantity(const std::string& key) {
    const IUserInventory* inventory = CommonManager::instance().inventory();
    return inventory != nullptr ? inventory->getQuantity(key) : 0;
}

int cost(const std::string& key) {
    const IStore* store = CommonManager::instance().store();
    // The fallback is -1 and not 0, so that callers can tell an unknown cost from a free item.
    return store != nullptr ? store->getCost(key, "currency-soft") : -1;
}

}  // namespace quorvale::summary_sources
