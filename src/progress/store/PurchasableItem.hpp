#pragma once

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "progress/inventory/CatalogItem.hpp"

namespace quorvale {

// One unit of the store: what it grants, what it costs per currency (the file's base costs, kept
// unchanged, and the current ones after discounts and overrides), and its picture.
class PurchasableItem {
public:
    // Reads a `purchasableunit` element.
    void deserialize(const pugi::xml_node& unit);

    const std::string& key() const { return key_; }
    const std::string& icon() const { return icon_; }
    const std::vector<CatalogItem>& catalogItems() const { return catalogItems_; }
    const std::vector<CatalogItem>& costs() const { return costs_; }
    // The current price in that currency, or -1.
    std::int32_t getCost(const std::string& currency) const;
    // Overrides one price; a currency the file did not list gets an entry of its own, outside the costs
    // list, that no discount touches.
    void setCost(const std::string& currency, std::int32_t quantity);
    double discount() const { return discount_; }
    // Clamps the rate to 0..1 and recomputes every file cost from its base: base x (1 - rate), cut.
    void setDiscount(double rate);

private:
    std::string key_;
    std::string icon_;
    std::vector<CatalogItem> catalogItems_;
    std::vector<CatalogItem> costs_;
    std::vector<CatalogItem> baseCosts_;
    std::map<std::string, std::int32_t> addedCosts_;
    double discount_ = 0;
};

}  // namespace quorvale
