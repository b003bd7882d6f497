/*
 * Takes the pack keys at construction, so a list loaded later doesn't reach an existing record.
 */
#include "progress/gate/InAppStorePanelData.hpp"

#include "progress/billing/InAppPurchaseData.hpp"

namespace quorvale {

InAppStorePanelData::InAppStorePanelData() : storeItemsKeys(InAppPurchaseData::getItemsList()) {}

}  // namespace quorvale
