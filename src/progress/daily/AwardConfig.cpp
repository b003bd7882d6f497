/*
 * Builds one day's award list, the fixed items first and the drawn ones after them. drawPercent()
 * turns a random number into a whole percent, and pickOption() walks a group's options until their
 * summed probability reaches it.
 */
#include "progress/daily/AwardConfig.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "progress/inventory/CatalogItem.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

int AwardConfig::drawPercent(double x) {
    // The result lies in 1 to 99: 0 gives 1, 0.375 gives 37, and 1.0 gives 100, cut to 99 below.
    double scaled = std::max(1.0, std::min(100.0, 100.0 * x));
    if (std::isnan(scaled)) scaled = 1.0;
    return std::min(99, static_cast<int>(scaled));
}

bool AwardConfig::pickOption(const pugi::xml_node& group, int pick, std::int32_t& value) {
    long long sum = 0;
    for (pugi::xml_node option : group.children()) {
        if (option.type() != pugi::node_element) continue;
        sum += readQuantity(option, "probability");
        // With probabilities 20, 30 and 50, a pick of 45 takes the second option, as 20 + 30
        // reaches it. If the sum stays below the pick, the group yields nothing.
        if (sum >= pick) {
            value = readQuantity(option, "value");
            return true;
        }
    }
    return false;
}

void AwardConfig::deserialize(const pugi::xml_node& xml, const std::function<double()>& random, int rageRoom) {
    day = static_cast<int>(readQuantity(xml, "id"));
    itemsList.clear();
    pugi::xml_node original = xml.child("original");
    if (original.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
        for (pugi::xml_node item : original.children("item"))
            itemsList.emplace_back(item.attribute("key").value(), readQuantity(item, "value"));
    }
    pugi::xml_node picks = xml.child("random");
    if (!picks.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) return;
    // Both draws are made before the groups are read, so the generator advances twice whichever
    // groups follow. Groups of the same key share one draw.
    const int r = drawPercent(random ? random() : 0.0);
    const int q = drawPercent(random ? random() : 0.0);
    const int room = std::max(0, rageRoom);
    for (pugi::xml_node group : picks.children("items")) {
        const std::string key = group.attribute("key").value();
        std::int32_t value = 0;
        if (key == CatalogItemKey::CURRENCY_SOFT) {
            if (pickOption(group, r, value)) itemsList.emplace_back(key, value);
        } else if (key == CatalogItemKey::RAGE_LEVEL) {
            // Cut to the room left: a drawn 5 with room for 3 adds 3, and with no room the item is
            // still listed, with 0.
            if (pickOption(group, q, value)) itemsList.emplace_back(key, std::min(value, room));
        }
    }
}

}  // namespace quorvale
