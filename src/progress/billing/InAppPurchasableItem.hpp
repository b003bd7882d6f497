#pragma once

#include <string>
#include <vector>

#include "progress/inventory/CatalogItem.hpp"

namespace quorvale {

class InAppPurchaseData;

// One coin pack as the coin store shows it: title, price text and amount, the coins (one catalog
// item) and the bonus ratio against the cheapest pack.
class InAppPurchasableItem {
public:
    void deserialize(const InAppPurchaseData& record);

    std::string title;
    std::string cost;
    std::string key;
    std::string icon;
    std::string currency;
    double price = 0.0;
    std::string currencyCode;
    std::vector<CatalogItem> catalogItems;
    double discountBonus = 0.0;
};

}  // namespace quorvale
