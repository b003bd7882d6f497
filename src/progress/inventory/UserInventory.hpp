#pragma once

#include <map>
#include <string>

#include "app/api/IUserInventory.hpp"
#include "progress/inventory/UserInventoryItem.hpp"

namespace quorvale {

// The player's possessions by item key. Quantities stay within 0..2^31-1: additions stop at the top
// instead of wrapping round, removals stop at 0. Every change puts the whole document into the saver
// (once one is set) before the change events are sent.
class UserInventory : public IUserInventory {
public:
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
    std::int32_t rageLevelLimit_ = 0;
};

}  // namespace quorvale
