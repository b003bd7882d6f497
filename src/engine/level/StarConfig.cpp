/*
 * Reads one star's score threshold and its two reward lists from an XML node.
 */
#include "engine/level/StarConfig.hpp"

#include <pugixml.hpp>
#include <string>

#include "engine/core/Numbers.hpp"

namespace quorvale::engine {

std::vector<KeyValueEntity> StarConfig::parseRewards(const char* text) {
    std::vector<KeyValueEntity> rewards;
    // A null pointer becomes empty text first, because a string_view must not be built from null.
    const std::string_view all = text ? text : "";
    if (all.empty()) return rewards;
    for (std::string_view piece : split(all, ';')) {
        const auto parts = split(piece, ',');
        if (parts.size() < 2) continue;
        rewards.emplace_back(std::string(parts[0]), toInt(parts[1]));
    }
    return rewards;
}

void StarConfig::deserialize(const pugi::xml_node& star) {
    // A missing node leaves the fields as they were instead of clearing them.
    if (!star) return;
    scoreForObtain = toInt(star.attribute("score").value());
    originalRewards = parseRewards(star.attribute("originalRewards").value());
    replayRewards = parseRewards(star.attribute("replayRewards").value());
}

}  // namespace quorvale::engine
