#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace quorvale {

// A key and a quantity: what a store unit grants or costs, what a coin pack gives.
class CatalogItem {
public:
    CatalogItem() = default;
    CatalogItem(std::string key, std::int32_t quantity) : key(std::move(key)), quantity(quantity) {}

    // Reads the attributes `key` and `quantity` (a number cut toward zero; text that is no number
    // gives 0). An empty node changes nothing.
    void deserialize(const pugi::xml_node& element);
    CatalogItem clone() const { return *this; }

    std::string key;
    std::int32_t quantity = 0;
};

// A quantity attribute as the inventory and store files write it: a number cut toward zero and held in
// the 32-bit range; an absent attribute or text that is no number gives 0.
std::int32_t readQuantity(const pugi::xml_node& element, const char* name = "quantity");

}  // namespace quorvale
