#include "progress/inventory/UserInventory.hpp"

#include <limits>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/IRageManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "progress/inventory/CatalogItem.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/UserInventoryEvent.hpp"
#include "progress/ConfigXml.hpp"

namespace quorvale {

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The absolute value of a negative amount; the lowest 32-bit value, which has none, counts as the
// highest, which already empties or fills any entry.
std::int32_t magnitude(std::int32_t negative) {
    return negative == std::numeric_limits<std::int32_t>::min() ? kMax : -negative;
}

}  // namespace

void UserInventory::addQuantity(const std::string& key, std::int32_t quantity, bool save,
                                IAnalyticsObject* analyticsObject) {
    if (quantity < 0) {
        removeQuantity(key, magnitude(quantity), save);
        return;
    }
    auto it = items_.try_emplace(key, key).first;
    std::int32_t before = it->second.quantity();
    std::int32_t after = before > kMax - quantity ? kMax : before + quantity;
    it->second.setQuantity(after);
    changed(key, save);
    if (analyticsObject != nullptr) {
        std::string reported = reportedKey(key);
        report(*analyticsObject, reported, reported, after - before);
        analyticsObject->isFree = true;
    }
}

void UserInventory::removeQuantity(const std::string& key, std::int32_t quantity, bool save,
                                   IAnalyticsObject* analyticsObject) {
    if (quantity < 0) {
        addQuantity(key, magnitude(quantity), save);
        return;
    }
    auto it = items_.find(key);
    if (it == items_.end()) return;
    std::int32_t before = it->second.quantity();
    std::int32_t after = before > quantity ? before - quantity : 0;
    it->second.setQuantity(after);
    changed(key, save);
    if (analyticsObject != nullptr) report(*analyticsObject, reportedKey(key), analyticsObject->sku, after - before);
}

std::int32_t UserInventory::getQuantity(const std::string& key) const {
    if (key == CatalogItemKey::RAGE_LEVEL && items_.count(CatalogItemKey::INFINITE_RAGE_LEVEL) != 0)
        return rageLevelLimit_;
    auto it = items_.find(key);
    return it == items_.end() ? 0 : it->second.quantity();
}

bool UserInventory::isItemExist(const std::string& key) const { return items_.count(key) != 0; }

void UserInventory::save() {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) storage = saver_;
    if (storage == nullptr) return;
    auto document = serialize();
    storage->saveValue(LocalStorageKey::INVENTORY, LocalValue::fromXml(document->document_element()), true);
}

std::unique_ptr<pugi::xml_document> UserInventory::serialize() const {
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = document->append_child("inventory");
    for (const auto& [key, item] : items_) item.serialize(root);
    return document;
}

void UserInventory::deserialize(const pugi::xml_node& document) {
    pugi::xml_node root = rootElement(document);
    if (!root) return;
    for (pugi::xml_node item : root.children("item"))
        addQuantity(item.attribute("key").value(), readQuantity(item));
}

void UserInventory::reset() {
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (const auto& [key, item] : items_) entries.emplace_back(key, item.quantity());
    for (const auto& [key, quantity] : entries) removeQuantity(key, quantity);
}

void UserInventory::changed(const std::string& key, bool save) {
    if (saver_ != nullptr) {
        auto document = serialize();
        saver_->saveValue(LocalStorageKey::INVENTORY, LocalValue::fromXml(document->document_element()), save);
    }
    dispatchEventWith(UserInventoryEvent::QUANTITY_CHANGED + key, false, UserInventoryEventData{key});
    dispatchEventWith(UserInventoryEvent::QUANTITY_CHANGED, false, UserInventoryEventData{key});
}

std::string UserInventory::reportedKey(const std::string& key) const {
    if (key != CatalogItemKey::RAGE_LEVEL && key != CatalogItemKey::CHEAP_RAGE_LEVEL) return key;
    IRageManager* rage = CommonManager::instance().rageManager();
    if (rage == nullptr) return {};
    return rage->getRageKeyByRageLevel(getQuantity(CatalogItemKey::RAGE_LEVEL)).value_or("");
}

void UserInventory::report(const IAnalyticsObject& context, const std::string& key, const std::string& itemName,
                           std::int32_t quantity) const {
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    if (analytics == nullptr) return;
    InventoryUpdateAnalyticsData data;
    data.location = context.location;
    data.transactionProvider = context.transactionProvider;
    data.transactionId = context.transactionId;
    data.type = context.type;
    data.itemType = context.itemType;
    data.itemKey = key;
    data.itemName = itemName;
    data.itemQuantity = quantity;
    analytics->platform().trackInventoryUpdate(data, context.addGamePlayId);
}

}  // namespace quorvale
