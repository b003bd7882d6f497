/*
 * Keeps the coin packs in one static table and answers SKU lookups from it. The lookups go through
 * loadedTable(), which reads the configuration document on first use; load() fills the same table
 * directly and so makes that read unnecessary. The list returned by getItemsList() is the table's
 * own, so its contents change with load() and reset().
 */
#include "progress/billing/InAppPurchaseData.hpp"

#include <algorithm>
#include <map>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "progress/inventory/CatalogItem.hpp"

namespace quorvale {

namespace {

struct Table {
    bool loaded = false;
    std::vector<std::string> skus;
    std::map<std::string, KeyValueEntity> entries;
};

Table& table() {
    static Table t;
    return t;
}

void fill(Table& t, const pugi::xml_node& xml) {
    t = Table{};
    // Set before the items are read, so a document without usable items also counts as loaded and
    // is not read again.
    t.loaded = true;
    pugi::xml_node root = xml;
    // Accepts a document as well as its root element. A document may hold comments or a
    // declaration before the root, hence the search for the first element.
    if (root.type() == pugi::node_document)
        root = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    for (pugi::xml_node item : root.children("item")) {
        std::string sku = item.attribute("pu").value();
        std::int32_t coins = readQuantity(item);
        if (sku.empty() || coins < 0) {
            Trace::warning("InAppPurchaseData: coin pack without a product id or with negative coins left out");
            continue;
        }
        // Must come before the assignment below, which makes the SKU known. Items A 100, B 50, A
        // 200 give the order A, B, with 200 coins for A.
        if (!t.entries.contains(sku)) t.skus.push_back(sku);
        t.entries[sku] = KeyValueEntity(item.attribute("key").value(), coins);
    }
}

Table& loadedTable() {
    Table& t = table();
    if (!t.loaded) {
        auto* assets = CommonManager::instance().assetManager();
        const pugi::xml_document* document =
            assets != nullptr ? assets->getConfigXML(InAppPurchaseData::CONFIG_NAME) : nullptr;
        if (document != nullptr) {
            fill(t, *document);
        } else {
            // The table stays unloaded here, so the next lookup tries the asset manager again.
            Trace::warning("InAppPurchaseData: no coin-pack file");
        }
    }
    return t;
}

}  // namespace

void InAppPurchaseData::load(const pugi::xml_node& xml) { fill(table(), xml); }

void InAppPurchaseData::reset() { table() = Table{}; }

const std::vector<std::string>& InAppPurchaseData::getItemsList() { return loadedTable().skus; }

std::optional<KeyValueEntity> InAppPurchaseData::getCatalogItemFromPU(const std::string& sku) {
    const Table& t = loadedTable();
    auto found = t.entries.find(sku);
    if (found == t.entries.end()) return std::nullopt;
    return found->second;
}

int InAppPurchaseData::getQuantityFromSKU(const std::string& sku) {
    auto entry = getCatalogItemFromPU(sku);
    return entry ? entry->value() : 0;
}

}  // namespace quorvale
