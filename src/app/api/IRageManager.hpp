#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace quorvale {

class RageItem;

// The rage powers: their states follow the inventory, a level applies the active ones, and infinite
// rage is priced from the locked ones.
class IRageManager {
public:
    virtual ~IRageManager() = default;

    virtual void initialize() = 0;
    // The powers in configuration order: the live items, shared with whoever shows them.
    virtual const std::vector<std::shared_ptr<RageItem>>& rages() const = 0;
    // Reads the `ragemechanics` element and subscribes to the inventory.
    virtual void deserialize(const pugi::xml_node& config, const void* stats = nullptr) = 0;
    virtual std::shared_ptr<RageItem> getRageByKey(const std::string& key) const = 0;
    virtual bool isRage(const std::string& key) const = 0;
    // The 1-based position of the power in configuration order, or -1.
    virtual int rageLevelFor(const std::string& key) const = 0;
    virtual void reset() = 0;
    // After a power's key has been bought: one more rage level (forced save), recount and reprice.
    virtual void unlockNewRagePower() = 0;
    // The key of the power at the 1-based level, or none outside 1..number of powers.
    virtual std::optional<std::string> getRageKeyByRageLevel(int level) const = 0;
    virtual int unlockedRagePowers() const = 0;
    virtual int maxNumRageMechanics() const = 0;
    virtual int totalRagePowers() const = 0;
    // The unlocked and charged powers, one per base key (the highest value).
    virtual std::vector<std::shared_ptr<RageItem>> activeRages() const = 0;
};

}  // namespace quorvale
