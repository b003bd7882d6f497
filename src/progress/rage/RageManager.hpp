#pragma once

#include <set>

#include "app/api/IRageManager.hpp"
#include "progress/rage/RageItem.hpp"

namespace quorvale {

class IStore;
class IUserInventory;

// The rage powers in configuration order, their states following the inventory. With rage level R
// (the inventory's "rage-level") the first R powers are charged; a power is unlocked once its key is
// owned. Every inventory change of a key containing "rage" refreshes all states inside the changing
// call; when that changes which powers are unlocked, the unlocked count and the infinite-rage price are
// worked out again too, wherever the change came from (rage screen, store, daily reward).
class RageManager : public IRageManager {
public:
    RageManager() = default;
    ~RageManager() override;

    void initialize() override {}
    const std::vector<std::shared_ptr<RageItem>>& rages() const override { return rages_; }
    // Uses the registry's inventory and store.
    void deserialize(const pugi::xml_node& config, const void* stats = nullptr) override;
    std::shared_ptr<RageItem> getRageByKey(const std::string& key) const override;
    bool isRage(const std::string& key) const override { return keys_.count(key) != 0; }
    int rageLevelFor(const std::string& key) const override;
    void reset() override {}
    void unlockNewRagePower() override;
    std::optional<std::string> getRageKeyByRageLevel(int level) const override;
    int unlockedRagePowers() const override { return unlockedRagePowers_; }
    int maxNumRageMechanics() const override { return static_cast<int>(configs_.size()); }
    int totalRagePowers() const override { return static_cast<int>(configs_.size()); }
    std::vector<std::shared_ptr<RageItem>> activeRages() const override;

    // The infinite-rage price from the store's prices and the locked powers; -1 when the store has no
    // price for "base-infinite-rage-level".
    std::int32_t infiniteRagePrice() const;

    static constexpr int LAST_POWER_ACHIEVEMENT = 5;

private:
    // Sets every state from the inventory; true when a power's locked state changed.
    bool updateStates(bool announce);
    void countUnlocked();
    void priceInfiniteRage();

    std::vector<RageConfig> configs_;
    std::vector<std::shared_ptr<RageItem>> rages_;
    std::set<std::string> keys_;
    int unlockedRagePowers_ = 0;
    IUserInventory* inventory_ = nullptr;
    IStore* store_ = nullptr;
};

}  // namespace quorvale
