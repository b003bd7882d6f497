/*
 * Keeps the purchasable units by key and carries out purchases against the inventory it was given.
 * A purchase passes its checks in order before anything changes, then takes the currency, adds the
 * grants, saves and announces completion; a failed check goes through fail, which announces the
 * refusal and hands the result back. Price changes act on the same stored units, so the next
 * lookup or purchase sees them.
 */
#include "progress/store/Store.hpp"

#include <cmath>
#include <limits>

#include "app/api/IFloorsManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "progress/ConfigXml.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/StoreEvent.hpp"

namespace quorvale {

Store::Store(IUserInventory* inventory) : inventory_(inventory) {}

void Store::initialize(const pugi::xml_node& xml) {
    pugi::xml_node root = rootElement(xml);
    if (!root) return;
    for (pugi::xml_node element : root.children("purchasableunit")) {
        PurchasableItem unit;
        unit.deserialize(element);
        // A repeated key replaces the earlier unit, and a further call adds to the units already
        // held.
        units_[unit.key()] = unit;
    }
}

std::int32_t Store::getCost(const std::string& key, const std::string& currency) const {
    auto it = units_.find(key);
    return it == units_.end() ? -1 : it->second.getCost(currency);
}

// The pointer leads into the store's own map, so it must not be used after destroy.
const PurchasableItem* Store::getPuItem(const std::string& key) const {
    auto it = units_.find(key);
    return it == units_.end() ? nullptr : &it->second;
}

std::string Store::levelInGame() {
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    // The level number is shifted by one for the label: a current level of 4 gives "Level5".
    // Without a floors manager the label is empty.
    return floors != nullptr ? "Level" + std::to_string(floors->currentLevelPlay() + 1) : std::string();
}

PurchaseResult Store::purchase(const std::string& key, std::int32_t quantity, const std::string& currency,
                               double additionalPrice, IAnalyticsObject* obj) {
    auto it = units_.find(key);
    if (it == units_.end() || inventory_ == nullptr) return fail(key, PurchaseResult::UnknownUnit, currency, -1, obj);
    const PurchasableItem& unit = it->second;
    if (quantity != 1) return fail(key, PurchaseResult::BadQuantity, currency, -1, obj);
    std::int32_t cost = unit.getCost(currency);
    if (cost < 0) return fail(key, PurchaseResult::NoPrice, currency, -1, obj);
    // The sum is formed in double so the range can be tested before the cast: a price of 500 with
    // 3000 additional gives 3500.
    double exact = std::trunc(static_cast<double>(cost) * quantity + additionalPrice);
    // NaN needs its own test, since it compares false with everything and would slip past both
    // range checks.
    if (std::isnan(exact) || exact > std::numeric_limits<std::int32_t>::max())
        return fail(key, PurchaseResult::Overflow, currency, -1, obj);
    // A negative additional price can pull the sum below 0; refusing it here keeps a purchase from
    // paying coins out. A total of exactly 0 goes through.
    if (exact < 0) return fail(key, PurchaseResult::NoPrice, currency, -1, obj);
    auto total = static_cast<std::int32_t>(exact);
    // This is the one refusal that passes a real total on, because the shortage record reports how
    // much was needed.
    if (total > inventory_->getQuantity(currency)) return fail(key, PurchaseResult::OutOfCoins, currency, total, obj);

    IAnalyticsObject spend;
    IAnalyticsObject grant;
    if (obj != nullptr) {
        std::string level = levelInGame();
        spend.type = "Use";
        spend.location = obj->location;
        spend.transactionId = obj->transactionId;
        spend.transactionProvider = "app";
        spend.sku = currency;
        spend.quantity = total;
        spend.levelInGame = level;
        spend.itemType = "SoftCurrency";
        spend.itemName = currency;
        spend.addGamePlayId = obj->addGamePlayId;
        // The grant record starts as a copy of the spend record, so the location, transaction and
        // level agree. Its sku and quantity still hold the currency's values until the grant loop
        // sets them for each item.
        grant = spend;
        grant.type = "PurchaseVirtual";
        grant.itemType = obj->itemType;
    }
    // The unit's grants are copied: a listener of the inventory's events may not reach into the unit.
    std::vector<CatalogItem> grants = unit.catalogItems();
    inventory_->removeQuantity(currency, total, false, obj != nullptr ? &spend : nullptr);
    for (const CatalogItem& item : grants) {
        grant.sku = item.key;
        grant.quantity = item.quantity;
        inventory_->addQuantity(item.key, item.quantity, false, obj != nullptr ? &grant : nullptr);
    }
    // One save follows the charge and all grants, and it comes before the completion event, so
    // listeners hear of the purchase after the save call.
    inventory_->save();
    if (key == CatalogItemKey::RAGE_LEVEL || key == CatalogItemKey::CHEAP_RAGE_LEVEL)
        analytics_.isRageLevelPurchased = true;
    else
        analytics_.isItemsPurchased = true;
    dispatchEventWith(StoreEvent::PURCHASE_COMPLETE, false,
                      PurchaseCompleteData{key, total, total, obj != nullptr ? obj->transactionId : std::string()});
    return PurchaseResult::Complete;
}

PurchaseResult Store::fail(const std::string& key, PurchaseResult result, const std::string& currency,
                           std::int32_t total, const IAnalyticsObject* obj) {
    PurchaseFailedData data{key, nullptr, purchaseFailureReason(result)};
    // A shortage of coins gets an analytics record when the caller gave a context, and no warning;
    // the other refusals get a warning and no record.
    if (result == PurchaseResult::OutOfCoins) {
        if (obj != nullptr) {
            auto record = std::make_shared<IAnalyticsObject>();
            record->type = "Purchase";
            record->location = "OutOfCoins_" + obj->location;
            record->transactionId = obj->transactionId;
            record->sku = currency;
            record->quantity = total;
            record->levelInGame = levelInGame();
            record->itemType = "SoftCurrency";
            record->itemName = currency;
            data.analyticsObject = std::move(record);
        }
    } else {
        Trace::warning("Store: the purchase of \"" + key + "\" is refused (" + data.reason + ")");
    }
    // The move comes last because the warning above still reads the reason.
    dispatchEventWith(StoreEvent::PURCHASE_FAILED, false, std::move(data));
    return result;
}

void Store::setDiscountTo(double rate, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        auto it = units_.find(key);
        // Unknown keys are passed over and the rest still get the rate. Unlike setCostTo, this
        // sends no event.
        if (it != units_.end()) it->second.setDiscount(rate);
    }
}

void Store::setCostTo(const std::string& key, const std::string& currency, std::int32_t quantity) {
    auto it = units_.find(key);
    if (it == units_.end()) return;
    it->second.setCost(currency, quantity);
    // The key in the event name lets a listener follow a single unit; an unknown key has already
    // returned without an event.
    dispatchEventWith(StoreEvent::COST_UPDATED + key, false, CostUpdatedData{key, currency, quantity});
}

void Store::destroy() {
    // Afterwards each price lookup gives -1, getPuItem gives null and a purchase is refused as an
    // unknown unit.
    units_.clear();
    inventory_ = nullptr;
}

}  // namespace quorvale
