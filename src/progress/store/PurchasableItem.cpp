/*
 * Holds one store unit's grants and prices, keeping the loaded costs beside the current ones so
 * that a discount can be worked out again from the start. Prices for currencies outside the loaded
 * list live in a separate map, which getCost consults second.
 */
#include "progress/store/PurchasableItem.hpp"

#include <algorithm>
#include <cmath>

namespace quorvale {

namespace {

std::vector<CatalogItem> readItems(const pugi::xml_node& list) {
    std::vector<CatalogItem> items;
    for (pugi::xml_node element : list.children("catalogitem")) {
        CatalogItem item;
        item.deserialize(element);
        items.push_back(item);
    }
    return items;
}

}  // namespace

void PurchasableItem::deserialize(const pugi::xml_node& unit) {
    key_ = unit.attribute("key").value();
    icon_ = unit.attribute("icon") ? unit.attribute("icon").value() : key_;
    catalogItems_ = readItems(unit.child("catalogitems"));
    costs_ = readItems(unit.child("costs"));
    // The two lists must keep the same length and order, because setDiscount pairs them by index.
    baseCosts_ = costs_;
    addedCosts_.clear();
    discount_ = 0;
}

std::int32_t PurchasableItem::getCost(const std::string& currency) const {
    for (const CatalogItem& cost : costs_)
        if (cost.key == currency) return cost.quantity;
    auto it = addedCosts_.find(currency);
    return it == addedCosts_.end() ? -1 : it->second;
}

void PurchasableItem::setCost(const std::string& currency, std::int32_t quantity) {
    for (CatalogItem& cost : costs_) {
        if (cost.key == currency) {
            cost.quantity = quantity;
            return;
        }
    }
    addedCosts_[currency] = quantity;
}

void PurchasableItem::setDiscount(double rate) {
    discount_ = std::isnan(rate) ? 0.0 : std::clamp(rate, 0.0, 1.0);
    // Working from the base keeps repeated discounts from compounding and also replaces a price
    // that setCost gave a listed currency. A base of 99 at rate 0.5 gives 49.5, cut to 49; rate 0
    // brings the base back.
    for (std::size_t i = 0; i < costs_.size(); ++i)
        costs_[i].quantity = static_cast<std::int32_t>(std::trunc(baseCosts_[i].quantity * (1.0 - discount_)));
}

}  // namespace quorvale
