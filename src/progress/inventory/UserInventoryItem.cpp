#include "progress/inventory/UserInventoryItem.hpp"

#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

UserInventoryItem::UserInventoryItem(std::string key)
    : key_(std::move(key)), masked_(key_ == CatalogItemKey::CURRENCY_SOFT) {}

void UserInventoryItem::setQuantity(std::int32_t value) {
    if (masked_)
        coins_.setValue(value);
    else
        plain_ = value;
}

void UserInventoryItem::serialize(pugi::xml_node parent) const {
    pugi::xml_node item = parent.append_child("item");
    // The XML writer escapes the key, so quotes, '<' and '&' in a key cannot break the document.
    item.append_attribute("key") = key_.c_str();
    item.append_attribute("quantity") = quantity();
}

}  // namespace quorvale
