/*
 * Reads one swipe scheme out of an XML attribute that holds JSON text. The outer structure is
 * checked first, then readSector checks and converts each entry, and the first fault ends the
 * reading with a message naming the scheme and the sector's index.
 */
#include "toolkit/touch/SchemeData.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace quorvale {

namespace {

std::optional<std::string> readSector(const nlohmann::json& entry, SchemeSector& sector) {
    if (!entry.is_object()) return "is not an object";
    for (const char* member : {"from", "to", "distance"}) {
        auto it = entry.find(member);
        if (it == entry.end() || !it->is_number()) return std::string("has no numeric \"") + member + "\"";
    }
    auto key = entry.find("key");
    if (key == entry.end() || !key->is_string()) return "has no text \"key\"";
    // Fractions are cut before the range check, so 360.9 passes as 360 while 361 is refused.
    // Checking ahead of the int casts also keeps huge values from overflowing them.
    const double from = std::trunc(entry["from"].get<double>());
    const double to = std::trunc(entry["to"].get<double>());
    if (from < 0.0 || from > 360.0 || to < 0.0 || to > 360.0) return "has degrees outside 0..360";
    sector.from = static_cast<int>(from);
    sector.to = static_cast<int>(to);
    sector.key = key->get<std::string>();
    sector.distance = entry["distance"].get<double>();
    // Optional, unlike the other members: when it is absent or not a number, the sector keeps 0.
    if (auto velocity = entry.find("velocity"); velocity != entry.end() && velocity->is_number()) {
        sector.velocity = velocity->get<double>();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SchemeData::deserialize(const pugi::xml_node& swipe) {
    if (!swipe) return std::nullopt;
    id_ = swipe.attribute("id").as_string();
    scheme_.clear();
    const std::string where = "swipe scheme '" + id_ + "'";

    // The false argument turns parse exceptions off, and bad text yields a discarded value
    // instead.
    const nlohmann::json parsed = nlohmann::json::parse(swipe.attribute("scheme").as_string(), nullptr, false);
    if (parsed.is_discarded()) return where + ": the scheme attribute is not valid JSON";
    if (!parsed.is_object()) return where + ": the scheme is not a JSON object";
    auto list = parsed.find("json");
    if (list == parsed.end() || !list->is_array()) return where + ": the scheme has no \"json\" array of sectors";

    // Sectors gather in a local list, so a fault in a later entry does not leave half a scheme
    // behind.
    std::vector<SchemeSector> sectors;
    sectors.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        SchemeSector sector;
        if (auto fault = readSector((*list)[i], sector)) {
            return where + ": sector " + std::to_string(i) + " " + *fault;
        }
        sectors.push_back(std::move(sector));
    }
    scheme_ = std::move(sectors);
    return std::nullopt;
}

}  // namespace quorvale
