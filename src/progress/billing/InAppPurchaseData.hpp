#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/utils/KeyValueEntity.hpp"

namespace quorvale {

// The coin packs of the coin-pack file ("inAppStore": items with pu, key and quantity), and the record
// one pack is built from.
//
// The static table is filled on first use from the configuration document "inAppStore" and kept for the
// run: the SKUs in file order, each listed once (a later item with the same SKU replaces the earlier
// entry in its place), and for each SKU its key and coins. An item without an SKU, or granting a
// negative number of coins, is left out.
class InAppPurchaseData {
public:
    static inline const std::string CONFIG_NAME = "inAppStore";

    // Replaces the table by the items of the document (its root element's item children).
    static void load(const pugi::xml_node& xml);
    // Empties the table; the next use reads the configuration document again.
    static void reset();

    static const std::vector<std::string>& getItemsList();
    static std::optional<KeyValueEntity> getCatalogItemFromPU(const std::string& sku);
    // The coins of the SKU; 0 for an unknown one.
    static int getQuantityFromSKU(const std::string& sku);

    // The record one pack is built from.
    std::string title;
    std::string cost;      // the price as the billing service shows it
    std::string key;       // the SKU
    std::string icon;      // texture name: the SKU
    std::string currency;  // the same price text
    KeyValueEntity catalogItem;
    double price = 0.0;  // the amount of the price text
    std::string currencyCode;
};

}  // namespace quorvale
