/*
 * Copies a pack record into the store's item, wrapping its key and coins as the single catalog
 * item; discountBonus is left for calculateDiscount().
 */
#include "progress/billing/InAppPurchasableItem.hpp"

#include "progress/billing/InAppPurchaseData.hpp"

namespace quorvale {

void InAppPurchasableItem::deserialize(const InAppPurchaseData& record) {
    title = record.title;
    cost = record.cost;
    key = record.key;
    icon = record.icon;
    currency = record.currency;
    price = record.price;
    currencyCode = record.currencyCode;
    catalogItems = {CatalogItem(record.catalogItem.key(), record.catalogItem.value())};
}

}  // namespace quorvale
