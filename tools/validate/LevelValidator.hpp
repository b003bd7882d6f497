#pragma once

#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace quorvale::validate {

// One fault: the file, the line (0 when unknown), the element and what is wrong. A warning is what
// loads and plays but is likely not meant.
struct Fault {
    std::string file;
    int line = 0;
    std::string element;
    std::string message;
    bool warning = false;

    // "file:line: <element>: message", with "warning: " before the message of a warning
    std::string text() const;
};

// Checks our levels, their floor settings and the game configuration against every rule the engine
// relies on: whatever the engine would refuse to load, and what would load but could not be played
// (a location without a fall area, where a falling ninja would never die; gaps between floor and
// ceiling, or between two walls, too narrow for the ninja, where opposite contacts cancel and it sinks).
class LevelValidator {
public:
    // The game configuration the levels are checked against (its catalogue and weapons).
    explicit LevelValidator(const pugi::xml_node& gameConfig);

    // The configuration itself: every kind of the catalogue, the ninja's twelve parameters, the ten
    // weapons, the in-level swipe schemes.
    std::vector<Fault> checkGameConfig(const std::string& file) const;
    // A level file (its every location). With warnings given, it also gets the warnings: an open side
    // the ninja can reach (no wall there stops him, the level's own side does), and a platform that lies
    // wholly outside the area, in no cell of the collision grid, so that nothing ever collides with it.
    std::vector<Fault> checkLevelFile(const std::filesystem::path& path, std::vector<Fault>* warnings = nullptr) const;
    std::vector<Fault> checkLevelText(const std::string& file, const std::string& text,
                                      std::vector<Fault>* warnings = nullptr) const;
    // A floor file: the settings of each of its levels (and its common settings).
    std::vector<Fault> checkFloorText(const std::string& file, const std::string& text) const;

    // The floors list: a floor without levels would be stacked over the top of the map, so only the
    // last floor may be empty, and only as the floor still to come (comingSoon="true"). floorText gives
    // the text of a floor file by its `xml` name ("" when there is none).
    static std::vector<Fault> checkFloorsListText(const std::string& file, const std::string& text,
                                                  const std::function<std::string(const std::string&)>& floorText);

    // The ten weapon keys the game knows.
    static const std::vector<std::string>& weaponKeys();

private:
    pugi::xml_node config_;
};

// Reads a configuration file as the game does: plain XML, or the compressed form the baker writes.
// Throws std::runtime_error with a message when it cannot be read.
std::string readConfigText(const std::filesystem::path& path);

}  // namespace quorvale::validate
