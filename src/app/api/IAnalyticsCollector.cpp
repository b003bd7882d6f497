/*
 * Converts one level's record to and from a JSON object; both directions must keep the same four
 * key names, where totalTime goes under "time".
 */
#include "app/api/IAnalyticsCollector.hpp"

#include <nlohmann/json.hpp>

namespace quorvale {

nlohmann::json LevelAnalytics::serialize() const {
    return {{"id", id}, {"floorId", floorId}, {"time", totalTime}, {"tries", tries}};
}

void LevelAnalytics::deserialize(const nlohmann::json& obj) {
    if (!obj.is_object()) return;
    auto text = [&](const char* k) {
        return obj.contains(k) && obj[k].is_string() ? obj[k].get<std::string>() : std::string();
    };
    // A fractional number passes the check and loses its fraction: 12.7 reads as 12.
    auto number = [&](const char* k) { return obj.contains(k) && obj[k].is_number() ? obj[k].get<int>() : 0; };
    id = text("id");
    floorId = text("floorId");
    totalTime = number("time");
    tries = number("tries");
}

}  // namespace quorvale
