#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "app/storage/EncryptedInt.hpp"

namespace quorvale {

// One entry of the inventory. The coin entry keeps its quantity masked in memory; the saved document
// holds the plain number either way.
class UserInventoryItem {
public:
    explicit UserInventoryItem(std::string key);

    const std::string& key() const { return key_; }
    std::int32_t quantity() const { return masked_ ? coins_.value() : plain_; }
    void setQuantity(std::int32_t value);
    // Appends the entry's `item` element to the parent.
    void serialize(pugi::xml_node parent) const;

private:
    std::string key_;
    bool masked_;
    EncryptedInt coins_;
    std::int32_t plain_ = 0;
};

}  // namespace quorvale
