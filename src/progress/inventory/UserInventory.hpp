#pragma once

#include <map>
#include <string>

#include "app/api/IUserInventory.hpp"
#include "platform/Event.hpp"
#include "progress/inventory/UserInventoryEvent.hpp"
#include "progress/inventory/UserInventoryItem.hpp"

namespace quorvale {

// The player's possessions by item key. Quantities stay within 0..2^31-1: additions stop at the top
// instead of wrapping round, removals stop at 0. Every change puts the whole document into the saver
// (once one is set) before the change events are sent.
//
// A document read (the stored inventory, the first-run file) is checked item by item: a quantity must
// be a whole number; one that is not leaves its item out, one outside 0..quantityCap(key) is brought
// inside (a negative one to 0), each with a warning. When anything was corrected the corrected
// document goes back to the store at once (unforced), so the values as read are never written again.
class UserInventory : public IUserInventory {
public:
    // The most a stored quantity may hold (coins, stars, scores alike).
    static constexpr std::int32_t MAX_STORED_QUANTITY = 1'000'000'000;
    // The highest stored quantity of a key: 1 for the one-time reward flags, else MAX_STORED_QUANTITY.
    static std::int32_t quantityCap(const std::string& key);

    UserInventory() = default;
    ~UserInventory() override = default;

    void addQuantity(const std::string& key, std::int32_t quantity, bool save = false,
                     IAnalyticsObject* analyticsObject = nullptr) override;
    void removeQuantity(const std::string& key, std::int32_t quantity, bool save = false,
                        IAnalyticsObject* analyticsObject = nullptr) override;
    std::int32_t getQuantity(const std::string& key) const override;
    bool isItemExist(const std::string& key) const override;
    void setSaver(ILocalStorage* storage) override { saver_ = storage; }
    void save() override;
    void beginChanges() override { ++changeBatches_; }
    void endChanges() override;
    std::unique_ptr<pugi::xml_document> serialize() const override;
    void deserialize(const pugi::xml_node& document) override;
    void setRageLevelLimit(std::int32_t limit) override { rageLevelLimit_ = limit; }
    void reset() override;
    void destroy() override { items_.clear(); }

private:
    void changed(const std::string& key, bool save);
    void report(const IAnalyticsObject& context, const std::string& key, const std::string& itemName,
                std::int32_t quantity) const;
    std::string reportedKey(const std::string& key) const;

    std::map<std::string, UserInventoryItem> items_;
    ILocalStorage* saver_ = nullptr;
    // The two announcements of a change, made once and sent again (a nested change sends its own).
    platform::Event keyedChange_{std::string(), false, UserInventoryEventData{}};
    platform::Event plainChange_{UserInventoryEvent::QUANTITY_CHANGED, false, UserInventoryEventData{}};
    std::string keyedType_;
    bool announcing_ = false;
    // Open beginChanges() calls, and what their changes owe the store.
    int changeBatches_ = 0;
    bool batchUnsaved_ = false;
    bool batchForced_ = false;
    std::int32_t rageLevelLimit_ = 0;
};

}  // namespace quorvale
