/*
 * Builds the sorted pack list and carries out the grant and the answer of a purchase. setPacks()
 * joins the service's details with the coin-pack file, then has calculateDiscount() order and rate
 * the result. grantCoins() reads the coins from that file and not from items_, so it works before
 * any details have arrived; dispatchComplete() uses the list just for the price text. Pointers
 * from getPurchasableItem() reach into items_ and end with the next setPacks().
 */
#include "progress/billing/BasePurchaseAPI.hpp"

#include <uuid/uuid.h>

#include <algorithm>
#include <cmath>

#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/utils/Utils.hpp"
#include "progress/billing/InAppPurchaseData.hpp"
#include "progress/billing/InAppPurchaseEvents.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

namespace {
// NaN compares false with everything, which would break the strict weak ordering std::stable_sort
// requires.
double sortKey(double price) { return std::isnan(price) ? INFINITY : price; }
}  // namespace

const InAppPurchasableItem* BasePurchaseAPI::getPurchasableItem(const std::string& sku) const {
    for (const auto& item : items_)
        if (item.key == sku) return &item;
    return nullptr;
}

void BasePurchaseAPI::calculateDiscount(std::vector<InAppPurchasableItem>& items) {
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const InAppPurchasableItem& a, const InAppPurchasableItem& b) {
        return sortKey(a.price) < sortKey(b.price);
    });
    // Read after the sort, when the front pack is the cheapest. If even that one has a NaN price,
    // the checks below leave each bonus at 0.
    const double q0 = InAppPurchaseData::getQuantityFromSKU(items.front().key);
    const double p0 = items.front().price;
    for (auto& item : items) {
        item.discountBonus = 0.0;
        const double q = InAppPurchaseData::getQuantityFromSKU(item.key);
        // Written as !(x > 0) so that NaN is caught along with zero and negative values; it also
        // keeps the divisions below from dividing by zero.
        if (!(q0 > 0) || !(p0 > 0) || !(item.price > 0) || !(q > 0)) continue;
        const double fair = q / q0 * p0;
        // With 100 coins at 0.99 as the cheapest, 500 coins at 3.99 have a fair price of 4.95;
        // 0.96 x 10 / 3.99 is about 2.41, plus 0.5 floors to 2, so the bonus is 0.2.
        item.discountBonus = std::floor((fair - item.price) * 10.0 / item.price + 0.5) / 10.0;
    }
}

std::string BasePurchaseAPI::freshTransactionId() {
    uuid_t id;
    uuid_generate(id);
    // The text form of a UUID has 36 characters, plus the terminating zero.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

void BasePurchaseAPI::setPacks(const std::vector<PackDetail>& details) {
    items_.clear();
    for (const auto& detail : details) {
        auto entry = InAppPurchaseData::getCatalogItemFromPU(detail.sku);
        if (!entry) {
            Trace::warning("BasePurchaseAPI: details for a product the coin-pack file does not list");
            continue;
        }
        // Looks through the packs added so far, so the first detail of a repeated SKU wins.
        if (getPurchasableItem(detail.sku) != nullptr) continue;
        InAppPurchaseData record;
        record.title = detail.title;
        record.cost = detail.priceText;
        record.currency = detail.priceText;
        record.key = detail.sku;
        record.icon = detail.sku;
        record.catalogItem = *entry;
        CurrencyEntity parsed = Utils::parsePrice(detail.priceText);
        record.price = parsed.number();
        record.currencyCode = parsed.code();
        InAppPurchasableItem item;
        item.deserialize(record);
        items_.push_back(std::move(item));
    }
    calculateDiscount(items_);
    isDataRecived_ = !items_.empty();
}

void BasePurchaseAPI::grantCoins(const std::string& sku, IAnalyticsObject& context) {
    auto* inventory = CommonManager::instance().inventory();
    const int coins = InAppPurchaseData::getQuantityFromSKU(sku);
    if (inventory == nullptr) {
        Trace::warning("BasePurchaseAPI: no inventory to grant the coins to");
        return;
    }
    inventory->addQuantity(CatalogItemKey::CURRENCY_SOFT, coins, true, &context);
}

void BasePurchaseAPI::dispatchComplete(bool state, const std::string& sku, const IAnalyticsObject& context) {
    const InAppPurchasableItem* pack = getPurchasableItem(sku);
    // A SKU without a pack is still answered, with an empty price text.
    dispatchEventWith(InAppPurchaseEvents::PURCHASE_COMPLETE, false,
                      InAppPurchaseCompleteData{state, pack != nullptr ? pack->cost : std::string(), context});
}

}  // namespace quorvale
