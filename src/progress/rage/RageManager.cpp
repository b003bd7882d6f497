/*
 * Tracks which rage powers are owned and charged, and prices infinite rage from the ones still
 * locked. deserialize builds the powers in file order, and that order gives the levels their
 * meaning: level n stands for the nth power. From then on the inventory's change event drives
 * updateStates(), and a changed lock brings a new count and price. The manager holds plain
 * pointers to the inventory and the store, so both must outlive its use of them.
 */
#include "progress/rage/RageManager.hpp"

#include <cmath>
#include <map>

#include "app/api/ISocialManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/UserInventoryEvent.hpp"

namespace quorvale {

RageManager::~RageManager() {
    if (inventory_ != nullptr) inventory_->removeAllListeners(this);
}

void RageManager::deserialize(const pugi::xml_node& config, const void*) {
    auto& registry = CommonManager::instance();
    // The listener captures this manager, so it is taken off the old inventory before the pointer
    // changes.
    if (inventory_ != nullptr) inventory_->removeAllListeners(this);
    inventory_ = registry.inventory();
    store_ = registry.store();
    configs_.clear();
    rages_.clear();
    keys_.clear();
    for (pugi::xml_node element : config.children("rage")) {
        RageConfig rage;
        rage.deserialize(element);
        keys_.insert(rage.key);
        configs_.push_back(rage);
    }
    if (inventory_ != nullptr) {
        inventory_->addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [this](platform::Event& event) {
            const auto* data = event.dataAs<UserInventoryEventData>();
            if (data == nullptr || data->key.find("rage") == std::string::npos) return;
            if (updateStates(true)) {
                countUnlocked();
                priceInfiniteRage();
            }
        });
    }
    for (const RageConfig& rage : configs_) rages_.push_back(std::make_shared<RageItem>(rage));
    // New items start locked, so owned powers look freshly unlocked here; passing false keeps the
    // achievement from being submitted on loading.
    updateStates(false);
    countUnlocked();
    priceInfiniteRage();
}

bool RageManager::updateStates(bool announce) {
    std::int32_t level = inventory_ != nullptr ? inventory_->getQuantity(CatalogItemKey::RAGE_LEVEL) : 0;
    bool lockChanged = false;
    bool lastUnlocked = false;
    for (std::size_t i = 0; i < rages_.size(); ++i) {
        RageItem& item = *rages_[i];
        bool wasLocked = item.locked();
        RageItemState state;
        state.locked = inventory_ == nullptr || inventory_->getQuantity(item.key()) <= 0;
        // With level 2, the powers at index 0 and 1 are charged and index 2 gets the button; a
        // level at or past the number of powers leaves no button.
        state.raged = static_cast<std::int64_t>(i) < level;
        state.showBuyRageButton = static_cast<std::int64_t>(i) == level;
        item.deserialize(state);
        if (wasLocked != state.locked) lockChanged = true;
        if (i + 1 == rages_.size() && wasLocked && !state.locked) lastUnlocked = true;
    }
    if (announce && lastUnlocked) {
        ISocialManager* social = CommonManager::instance().socialManager();
        if (ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr)
            board->submitAchievementByNum(LAST_POWER_ACHIEVEMENT);
    }
    return lockChanged;
}

void RageManager::countUnlocked() {
    unlockedRagePowers_ = 0;
    for (const auto& item : rages_)
        if (!item->locked()) ++unlockedRagePowers_;
}

std::int32_t RageManager::infiniteRagePrice() const {
    if (store_ == nullptr) return -1;
    const std::string& coins = CatalogItemKey::CURRENCY_SOFT;
    std::int32_t base = store_->getCost(CatalogItemKey::BASE_INFINITE_RAGE_LEVEL, coins);
    if (base < 0) return -1;
    double price = base;
    for (const auto& item : rages_) {
        if (!item->locked()) continue;
        std::int32_t cost = store_->getCost(item->key(), coins);
        if (cost < 0) continue;  // a power the store does not sell adds nothing
        // Cut after each power, not at the end: from a base of 1000, two locked powers at 55 give
        // 1049 and then 1098, where a single cut would give 1099.
        price = std::trunc(price + 0.9 * cost);
    }
    return price >= INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(price);
}

void RageManager::priceInfiniteRage() {
    if (store_ == nullptr) return;
    std::int32_t price = infiniteRagePrice();
    if (price < 0) {
        Trace::warning("Rage powers: the store has no price for \"" + CatalogItemKey::BASE_INFINITE_RAGE_LEVEL +
                       "\", so infinite rage cannot be priced and keeps the store file's price");
        return;
    }
    store_->setCostTo(CatalogItemKey::INFINITE_RAGE_LEVEL, CatalogItemKey::CURRENCY_SOFT, price);
}

std::shared_ptr<RageItem> RageManager::getRageByKey(const std::string& key) const {
    for (const auto& item : rages_)
        if (item->key() == key) return item;
    return nullptr;
}

int RageManager::rageLevelFor(const std::string& key) const {
    for (std::size_t i = 0; i < configs_.size(); ++i)
        if (configs_[i].key == key) return static_cast<int>(i) + 1;
    return -1;
}

void RageManager::unlockNewRagePower() {
    if (inventory_ != nullptr) inventory_->addQuantity(CatalogItemKey::RAGE_LEVEL, 1, true);
    // The listener recounts and prices when a lock changes; a raised level alone changes none, so
    // both are done here as well.
    countUnlocked();
    priceInfiniteRage();
}

// Counterpart of rageLevelFor(): levels start at 1, so level 1 is the first configured power, and
// 0 or less gives none.
std::optional<std::string> RageManager::getRageKeyByRageLevel(int level) const {
    if (level < 1 || level > static_cast<int>(configs_.size())) return std::nullopt;
    return configs_[static_cast<std::size_t>(level - 1)].key;
}

std::vector<std::shared_ptr<RageItem>> RageManager::activeRages() const {
    std::map<std::string, std::shared_ptr<RageItem>> best;
    for (const auto& item : rages_) {
        if (item->locked() || !item->raged()) continue;
        auto [it, added] = best.try_emplace(item->baseKey(), item);
        // Of powers sharing a base key the highest value wins, so with 10 and 20 both charged 20
        // is kept; on a tie the earlier one stays.
        if (!added && item->value() > it->second->value()) it->second = item;
    }
    std::vector<std::shared_ptr<RageItem>> active;
    // The map puts the result in base key order, not file order.
    for (auto& [base, item] : best) active.push_back(item);
    return active;
}

}  // namespace quorvale
