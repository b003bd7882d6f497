/*
 * Keeps item quantities by key and carries each change through one path: addQuantity and
 * removeQuantity work out the new value, and changed() writes the document and then sends the
 * events. Between beginChanges() and endChanges() the writes are held back as two flags, and the
 * outermost end settles them with one write; the events are not held back. Reading a document also
 * goes through addQuantity, after storedQuantity has checked the text. Listeners run inside the
 * changing call and may change the inventory again, which changed() allows for.
 */
#include "progress/inventory/UserInventory.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/IRageManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "progress/ConfigXml.hpp"
#include "progress/inventory/CatalogItem.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/UserInventoryEvent.hpp"

namespace quorvale {

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The absolute value of a negative amount; the lowest 32-bit value, which has none, counts as the
// highest, which already empties or fills any entry.
std::int32_t magnitude(std::int32_t negative) {
    return negative == std::numeric_limits<std::int32_t>::min() ? kMax : -negative;
}

// A stored quantity: an optional minus and decimal digits, with an optional fraction that is cut off
// ("12.9" reads as 12), nothing else. Its value within 0..cap, and whether it had to be brought there;
// none when the text is no number of that form.
struct StoredQuantity {
    std::int32_t value = 0;
    bool clamped = false;
    bool cut = false;
};
// The cap is tested after each digit, so a text of any length cannot overflow the 64-bit sum. With
// a cap of 1, "250" stops at its first digit and gives 1, clamped.
std::optional<StoredQuantity> storedQuantity(std::string_view text, std::int32_t cap) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    bool cut = false;
    if (const auto point = text.find('.'); point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        cut = fraction.find_first_not_of('0') != std::string_view::npos;
        text = text.substr(0, point);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // Reads the whole part by itself and marks the result: "12.9" becomes "12" and returns 12 with
    // cut set, while "12.0" has no cut and falls through to the digits below.
    if (cut && !negative) {
        auto whole = storedQuantity(text, cap);
        if (whole) whole->cut = true;
        return whole;
    }
    if (negative) return StoredQuantity{0, text.find_first_not_of('0') != std::string_view::npos};
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > cap) return StoredQuantity{cap, true};
    }
    return StoredQuantity{static_cast<std::int32_t>(value), false};
}

}  // namespace

void UserInventory::addQuantity(const std::string& key, std::int32_t quantity, bool save,
                                IAnalyticsObject* analyticsObject) {
    if (quantity < 0) {
        removeQuantity(key, magnitude(quantity), save);
        return;
    }
    // An amount of 0 still creates the entry, which isItemExist() then finds; a finished level is
    // marked by its key existing.
    auto it = items_.try_emplace(key, key).first;
    std::int32_t before = it->second.quantity();
    // Compares against the space left, since adding first could overflow: 2147483600 plus 100
    // stops at 2147483647, and 47 is reported as added.
    std::int32_t after = before > kMax - quantity ? kMax : before + quantity;
    it->second.setQuantity(after);
    changed(key, save);
    if (analyticsObject != nullptr) {
        // Worked out after the change, so an added rage level is reported under the power of the
        // new level.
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
    // A key that is not held is left alone: no entry, write or event.
    if (it == items_.end()) return;
    std::int32_t before = it->second.quantity();
    // The entry stays in the map at 0, so isItemExist() still finds it. Taking 8 from 5 leaves 0
    // and reports -5.
    std::int32_t after = before > quantity ? before - quantity : 0;
    it->second.setQuantity(after);
    changed(key, save);
    if (analyticsObject != nullptr) report(*analyticsObject, reportedKey(key), analyticsObject->sku, after - before);
}

std::int32_t UserInventory::getQuantity(const std::string& key) const {
    // The infinite entry counts by being there, whatever its quantity, and the level then reads as
    // the limit. serialize() takes the numbers from the items themselves, so the limit does not
    // reach the stored document.
    if (key == CatalogItemKey::RAGE_LEVEL && items_.count(CatalogItemKey::INFINITE_RAGE_LEVEL) != 0)
        return rageLevelLimit_;
    auto it = items_.find(key);
    return it == items_.end() ? 0 : it->second.quantity();
}

bool UserInventory::isItemExist(const std::string& key) const { return items_.count(key) != 0; }

void UserInventory::endChanges() {
    // An end without a begin stops at the first test, so the count cannot drop below 0. With two
    // begins open, the first end just counts down and the second writes, if a change is owed.
    if (changeBatches_ == 0 || --changeBatches_ > 0 || !batchUnsaved_) return;
    const bool forced = batchForced_;
    batchUnsaved_ = batchForced_ = false;
    if (saver_ == nullptr) return;
    auto document = serialize();
    saver_->saveValue(LocalStorageKey::INVENTORY, LocalValue::fromXml(document->document_element()), forced);
}

void UserInventory::save() {
    // What a batch owed goes with this write when both go to the same store.
    if (saver_ == CommonManager::instance().localStorage() || CommonManager::instance().localStorage() == nullptr)
        batchUnsaved_ = batchForced_ = false;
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

std::int32_t UserInventory::quantityCap(const std::string& key) {
    if (key == CatalogItemKey::SOCIAL_REWARD_FACEBOOK || key == CatalogItemKey::SOCIAL_REWARD_TWITTER) return 1;
    return MAX_STORED_QUANTITY;
}

// Adds to what is held already, as nothing is cleared first. A document without a root changes
// nothing.
void UserInventory::deserialize(const pugi::xml_node& document) {
    pugi::xml_node root = rootElement(document);
    if (!root) return;
    bool corrected = false;
    for (pugi::xml_node item : root.children("item")) {
        const std::string key = item.attribute("key").value();
        const std::string text = item.attribute("quantity").value();
        const std::int32_t cap = quantityCap(key);
        const auto quantity = storedQuantity(text, cap);
        if (!quantity) {
            Trace::warning("Inventory: the quantity \"" + text + "\" of \"" + key +
                           "\" is not a whole number; the item is left out");
            corrected = true;
            continue;
        }
        if (quantity->cut)
            Trace::warning("Inventory: the quantity \"" + text + "\" of \"" + key + "\" is not whole; it is read as " +
                           std::to_string(quantity->value));
        if (quantity->clamped)
            Trace::warning("Inventory: the quantity \"" + text + "\" of \"" + key + "\" lies outside 0.." +
                           std::to_string(cap) + "; it is read as " + std::to_string(quantity->value));
        // The same key twice adds up, and stops at the cap too.
        auto held = items_.find(key);
        // addQuantity can raise an entry above the cap, hence the floor of 0. A reward flag listed
        // twice as 1 has room 1 and then 0: the second adds nothing and marks the document as
        // corrected.
        const std::int32_t room = held == items_.end() ? cap : std::max(0, cap - held->second.quantity());
        if (quantity->value > room)
            Trace::warning("Inventory: \"" + key + "\" is listed more than once, beyond " + std::to_string(cap));
        // Repeats that fit do not count as a correction: "stars" of 3 and 4 simply become 7.
        corrected = corrected || quantity->clamped || quantity->cut || quantity->value > room;
        // An item of quantity 0 is still added, so its key exists afterwards. With a saver set and
        // no batch open, each item added is also written.
        addQuantity(key, std::min(quantity->value, room));
    }
    // What was read goes back to the store only as corrected: the store's next write replaces the bad values.
    if (!corrected) return;
    ILocalStorage* storage = saver_ != nullptr ? saver_ : CommonManager::instance().localStorage();
    if (storage == nullptr) return;
    auto corrections = serialize();
    storage->saveValue(LocalStorageKey::INVENTORY, LocalValue::fromXml(corrections->document_element()));
}

void UserInventory::reset() {
    // Copied first, because removeQuantity runs listeners that may add or clear entries while the
    // loop goes on. The keys remain, at 0.
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (const auto& [key, item] : items_) entries.emplace_back(key, item.quantity());
    for (const auto& [key, quantity] : entries) removeQuantity(key, quantity);
}

void UserInventory::changed(const std::string& key, bool save) {
    if (saver_ != nullptr && changeBatches_ > 0) {
        batchUnsaved_ = true;
        batchForced_ = batchForced_ || save;
    } else if (saver_ != nullptr) {
        auto document = serialize();
        saver_->saveValue(LocalStorageKey::INVENTORY, LocalValue::fromXml(document->document_element()), save);
    }
    // A listener that changes the inventory comes back in here while the kept events are still
    // being sent; refilling them would swap the key under the outer listeners, so the nested
    // change gets events of its own.
    if (announcing_) {
        dispatchEventWith(UserInventoryEvent::QUANTITY_CHANGED + key, false, UserInventoryEventData{key});
        dispatchEventWith(UserInventoryEvent::QUANTITY_CHANGED, false, UserInventoryEventData{key});
        return;
    }
    announcing_ = true;
    struct Announcing {  // also when a listener throws
        bool& flag;
        ~Announcing() { flag = false; }
    } announcing{announcing_};
    keyedType_.assign(UserInventoryEvent::QUANTITY_CHANGED);
    keyedType_.append(key);
    keyedChange_.retype(keyedType_);
    keyedChange_.dataAs<UserInventoryEventData>()->key.assign(key);
    dispatchEvent(keyedChange_);
    plainChange_.rearm();
    plainChange_.dataAs<UserInventoryEventData>()->key.assign(key);
    dispatchEvent(plainChange_);
}

// Gives the two rage level keys the name of the power at the current level; without a rage manager
// or a power at that level the result is empty.
std::string UserInventory::reportedKey(const std::string& key) const {
    if (key != CatalogItemKey::RAGE_LEVEL && key != CatalogItemKey::CHEAP_RAGE_LEVEL) return key;
    IRageManager* rage = CommonManager::instance().rageManager();
    if (rage == nullptr) return {};
    return rage->getRageKeyByRageLevel(getQuantity(CatalogItemKey::RAGE_LEVEL)).value_or("");
}

// The quantity is signed: removals arrive as 0 or less. Without an analytics manager nothing is
// sent.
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
