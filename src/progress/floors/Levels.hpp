#pragma once

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "progress/requirements/IRequirement.hpp"

namespace quorvale {

class IKivAssetManager;

struct LevelPosition {
    double x = 0;
    double y = 0;
    bool operator==(const LevelPosition&) const = default;
};

// One level entry of a floor file. `settings` is the level's own `settings` element with the floor's
// common `scores` and `store` copied in where the level has none; the level configuration reads it.
struct LevelSettings {
    std::string id;
    std::string url;
    std::string title;
    LevelPosition position;
    pugi::xml_document settingsXML;
    RequirementList requirements;
    bool opened = false;
    bool animateOpened = false;

    pugi::xml_node settings() const { return settingsXML.child("settings"); }
    // Reads a `level` element; common is the first `settings` of the floor's common settings.
    void deserialize(const pugi::xml_node& level, const pugi::xml_node& common, const std::string& where);
    // "x,y" read as two numbers; an absent, empty or unreadable text gives (0, 0).
    static LevelPosition parsePosition(const std::string& text);
};

// The attributes of one `Floor` of the floors list.
struct FloorConfig {
    std::string id;
    std::string xmlId;
    std::string unlockKey;
    RequirementList requirements;
    bool disableUnlockButton = false;

    bool iUnlockButtonExist() const { return !unlockKey.empty() && !disableUnlockButton; }
    void deserialize(const pugi::xml_node& floor);
};

// A floor's levels in floor-file order. Lookups by an index outside the list answer (0, 0), "", no
// requirements or false; the setters do nothing there.
class Levels {
public:
    void initialize(IKivAssetManager* assets) { assets_ = assets; }
    // The floor file's root, or an empty node for a floor without a file. A level id repeated within the
    // file is left out and reported in errors.
    void deserialize(const pugi::xml_node& xml, const std::string& where = "floor file");

    const std::vector<std::string>& levelIds() const { return levelIds_; }
    const std::map<std::string, std::shared_ptr<LevelSettings>>& levelSettingsById() const { return byId_; }
    const pugi::xml_document& commonSettingsXML() const { return common_; }
    // The configuration errors found while reading.
    const std::vector<std::string>& errors() const { return errors_; }

    std::shared_ptr<LevelSettings> settingsAt(int index) const;
    LevelPosition getPositionLevel(int index) const;
    std::string getTitleLevel(int index) const;
    RequirementList getRequirementsLevel(int index) const;
    bool isLevelOpened(int index) const;
    bool isLevelOpenedWithAnimation(int index) const;
    void animationOpenedComplete(int index);
    void openLevel(int index, bool result, bool withAnimation = false);
    // Leaves a level out (its id belongs to an earlier floor).
    void dropLevel(const std::string& id);

private:
    IKivAssetManager* assets_ = nullptr;
    std::vector<std::string> levelIds_;
    std::map<std::string, std::shared_ptr<LevelSettings>> byId_;
    pugi::xml_document common_;
    std::vector<std::string> errors_;
};

}  // namespace quorvale
