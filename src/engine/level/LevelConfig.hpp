#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/level/StarConfig.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale::engine {

class IRandom;
class LevelIssues;
// Its header is included where the locations are read (the level's camera and physics).
class LevelLocationConfig;

// One playable level: its locations from the level file and its settings from the floor file.
class LevelConfig {
public:
    LevelConfig(std::string id, std::string floorId);
    ~LevelConfig();
    LevelConfig(const LevelConfig&) = delete;
    LevelConfig& operator=(const LevelConfig&) = delete;

    // The level file's root element; scale is the asset scale (for the cameras).
    void deserializeLocations(const pugi::xml_node& root, double scale);
    // The level's `settings` element; random draws the in-level store's alternatives.
    void deserializeSettings(const pugi::xml_node& settings, IRandom& random);

    // The time of a level that has no countdown.
    static constexpr int NO_COUNTDOWN = -1;

    // What makes the level unplayable: no start location, a start location without `physics` or
    // camera, settings without a time limit or with one that is neither positive nor NO_COUNTDOWN.
    // Empty when it can be played.
    LevelIssues check() const;

    const std::string& id() const { return id_; }
    const std::string& floorId() const { return floorId_; }
    int globalIndex = 0;

    // Seconds; -1 before the settings are read and for a level without countdown.
    int time() const { return time_; }
    // False for a level whose settings give NO_COUNTDOWN: no level clock, no time-out.
    bool hasCountdown() const { return time_ != NO_COUNTDOWN; }
    int gemScore() const { return gemScore_; }
    int scrollScore() const { return scrollScore_; }
    int timeSecondScore() const { return timeSecondScore_; }
    int getMonsterKillScore(const std::string& type) const;
    const std::vector<std::string>& storeItems() const { return storeItems_; }
    const std::vector<StarConfig>& stars() const { return stars_; }
    const std::vector<LevelLocationConfig>& locations() const { return locations_; }
    // nullptr for an id that no location has.
    const LevelLocationConfig* getLocationById(const std::string& id) const;
    const std::string& startLocationId() const { return startLocationId_; }

private:
    std::string id_;
    std::string floorId_;
    int time_ = -1;
    bool settingsRead_ = false;
    bool hasTime_ = false;
    int gemScore_ = -1;
    int scrollScore_ = -1;
    int timeSecondScore_ = -1;
    std::map<std::string, int> killScores_;
    std::vector<std::string> storeItems_;
    std::vector<StarConfig> stars_;
    std::vector<LevelLocationConfig> locations_;
    std::map<std::string, std::size_t> locationIndex_;
    std::string startLocationId_;
};

}  // namespace quorvale::engine
