/*
 * Gathers one level's data from two XML sources and judges whether it can be played. Locations and
 * settings are read by separate calls, and a missing element leaves the object as it was. The
 * readers report nothing themselves: they record what was present, and the check turns gaps into
 * readable issues. Lookups by location id go through an index into the location list.
 */
#include "engine/level/LevelConfig.hpp"

#include <pugixml.hpp>

#include "engine/core/LevelIssues.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/Random.hpp"
#include "engine/level/LevelLocationConfig.hpp"

namespace quorvale::engine {

LevelConfig::LevelConfig(std::string id, std::string floorId) : id_(std::move(id)), floorId_(std::move(floorId)) {}

// Defined here because the header only forward-declares LevelLocationConfig, and destroying the
// vector needs the complete type.
LevelConfig::~LevelConfig() = default;

void LevelConfig::deserializeLocations(const pugi::xml_node& root, double scale) {
    if (!root) return;
    startLocationId_ = root.attribute("startLocationId").value();
    for (const pugi::xml_node& element : root.children("location")) {
        LevelLocationConfig location;
        location.deserialize(element, scale);
        // Stores a position and not a pointer, since the vector may move its elements as it grows.
        // If two locations share an id, both stay in the list but lookup finds the later one.
        locationIndex_[location.id()] = locations_.size();
        locations_.push_back(std::move(location));
    }
}

void LevelConfig::deserializeSettings(const pugi::xml_node& settings, IRandom& random) {
    if (!settings) return;
    settingsRead_ = true;
    // Kept apart from the value, so check can tell a missing limit from an unusable one.
    hasTime_ = static_cast<bool>(settings.attribute("time"));
    time_ = toInt(settings.attribute("time").value());
    const pugi::xml_node scores = settings.child("scores");
    gemScore_ = toInt(scores.child("gem").attribute("score").value());
    scrollScore_ = toInt(scores.child("scroll").attribute("score").value());
    timeSecondScore_ = toInt(scores.child("time").attribute("score").value());

    storeItems_.clear();
    const pugi::xml_attribute pu = settings.child("store").attribute("pu");
    if (pu) {
        // Semicolons separate the items and "$" separates alternatives for one item: "a;b$c;d"
        // gives a, then b or c, then d. Only an item with alternatives draws from random, so
        // editing the list can shift later draws from the same source.
        for (std::string_view part : split(pu.value(), ';')) {
            const auto alternatives = split(part, '$');
            if (alternatives.size() > 1)
                storeItems_.emplace_back(alternatives[random.index(static_cast<int>(alternatives.size()))]);
            else
                storeItems_.emplace_back(part);
        }
    }

    for (const pugi::xml_node& monster : scores.child("monsters").children("monster"))
        killScores_[monster.attribute("type").value()] = toInt(monster.attribute("score").value());

    stars_.clear();
    for (const pugi::xml_node& element : settings.child("stars").children("star")) {
        StarConfig star;
        star.deserialize(element);
        stars_.push_back(std::move(star));
    }
}

int LevelConfig::getMonsterKillScore(const std::string& type) const {
    const auto it = killScores_.find(type);
    return it == killScores_.end() ? 0 : it->second;
}

// The pointer goes into locations_, so reading more locations can invalidate it.
const LevelLocationConfig* LevelConfig::getLocationById(const std::string& id) const {
    const auto it = locationIndex_.find(id);
    return it == locationIndex_.end() ? nullptr : &locations_[it->second];
}

LevelIssues LevelConfig::check() const {
    LevelIssues issues;
    const LevelLocationConfig* start = getLocationById(startLocationId_);
    // Only the first fault of the start location is reported, because each test relies on the one
    // before it having passed.
    if (!start) {
        issues.add("level " + id_ + ": the start location \"" + startLocationId_ + "\" is not in the level file");
    } else if (!start->physicsXML()) {
        issues.add("level " + id_ + ": location \"" + start->id() + "\" has no physics element");
    } else if (!start->hasCamera() || start->camera().width <= 0 || start->camera().height <= 0) {
        issues.add("level " + id_ + ": cameraW and cameraH must be positive numbers", start->physicsXML());
    }
    // Judged separately from the location, so both kinds of issue can appear together. A time of
    // 180 or -1 passes, 0 or -5 does not.
    if (settingsRead_ && !hasTime_) {
        issues.add("level " + id_ + ": the settings give no time limit");
    } else if (settingsRead_ && hasCountdown() && time_ <= 0) {
        issues.add("level " + id_ + ": the time limit must be positive (or -1 for no countdown)");
    }
    if (!settingsRead_) issues.add("level " + id_ + ": no settings were read");
    return issues;
}

}  // namespace quorvale::engine
