/*
 * Reads the levels of one floor from XML and serves them by their position in the file.
 * Levels::deserialize passes each level element, along with the floor's common settings, to
 * LevelSettings::deserialize, which builds one self-contained record. levelIds_ keeps the order
 * and byId_ the records; both must change together, since settingsAt looks up an id from the first
 * in the second. The getters and setters by index go through settingsAt and rely on its range
 * check.
 */
#include "progress/floors/Levels.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/core/Trace.hpp"
#include "progress/requirements/Requirement.hpp"

namespace quorvale {

namespace {
// Trims first, because from_chars does not skip blanks.
bool readNumber(std::string text, double& out) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    text = text.substr(first, last - first + 1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "12px" fails, and so do "inf" and "nan", which from_chars
    // would accept.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}
}  // namespace

LevelPosition LevelSettings::parsePosition(const std::string& text) {
    const auto comma = text.find(',');
    LevelPosition point;
    if (comma == std::string::npos) return point;
    // Returns a fresh position because x may already be written: "12,abc" gives (0, 0), not (12,
    // 0). "1,2,3" gives (0, 0) too, as "2,3" is not one number.
    if (!readNumber(text.substr(0, comma), point.x) || !readNumber(text.substr(comma + 1), point.y)) return {};
    return point;
}

void LevelSettings::deserialize(const pugi::xml_node& level, const pugi::xml_node& common, const std::string& where) {
    id = level.attribute("id").value();
    url = level.attribute("url").value();
    title = level.attribute("title").value();
    position = parsePosition(level.attribute("position").value());
    requirements = Requirement::readList(level.child("Requirements"), where + " level " + id);
    // settings() reads the first child, so an element left from an earlier read would hide the new
    // one.
    settingsXML.reset();
    pugi::xml_node own = level.child("settings");
    // The copy belongs to this record's own document and stays valid after the floor file's
    // document is gone.
    pugi::xml_node filled = own ? settingsXML.append_copy(own) : settingsXML.append_child("settings");
    for (const char* name : {"scores", "store"}) {
        // Elements are taken whole, not merged: a level with its own scores keeps just those and
        // gets only the common store. An empty common node has no children, so nothing is added.
        if (!filled.child(name) && common.child(name)) filled.append_copy(common.child(name));
    }
}

// Leaves disableUnlockButton alone; FloorsManager::checkRequirements sets it from the progress on
// the floor before.
void FloorConfig::deserialize(const pugi::xml_node& floor) {
    id = floor.attribute("id").value();
    xmlId = floor.attribute("xml").value();
    unlockKey = floor.attribute("unlockKey").value();
    requirements = Requirement::readList(floor.child("Requirements"), "floor " + id);
}

void Levels::deserialize(const pugi::xml_node& xml, const std::string& where) {
    levelIds_.clear();
    byId_.clear();
    common_.reset();
    // Tested after the clearing, so a floor without a file ends up with no levels rather than its
    // old ones.
    if (!xml) return;
    const pugi::xml_node commonSettings = xml.child("commonSettings");
    if (commonSettings) common_.append_copy(commonSettings);
    // Asking an empty node for a child gives an empty node, so a floor without common settings
    // needs no special case.
    const pugi::xml_node common = commonSettings.child("settings");
    for (const pugi::xml_node& level : xml.children("level")) {
        auto settings = std::make_shared<LevelSettings>();
        settings->deserialize(level, common, where);
        // The first level with an id wins; later ones are reported and dropped.
        if (settings->id.empty() || byId_.count(settings->id) != 0) {
            errors_.push_back(where + ": level id \"" + settings->id + "\" is " +
                              (settings->id.empty() ? "missing" : "repeated") + "; that level is left out");
            Trace::warning(errors_.back());
            continue;
        }
        levelIds_.push_back(settings->id);
        // The pointer is moved only inside the assignment, after its id has been read as the key.
        byId_[settings->id] = std::move(settings);
    }
}

// With 3 levels, indexes 0 to 2 give a record and any other gives nullptr.
std::shared_ptr<LevelSettings> Levels::settingsAt(int index) const {
    if (index < 0 || index >= static_cast<int>(levelIds_.size())) return nullptr;
    return byId_.at(levelIds_[static_cast<std::size_t>(index)]);
}

LevelPosition Levels::getPositionLevel(int index) const {
    auto settings = settingsAt(index);
    return settings ? settings->position : LevelPosition{};
}

std::string Levels::getTitleLevel(int index) const {
    auto settings = settingsAt(index);
    return settings ? settings->title : std::string();
}

RequirementList Levels::getRequirementsLevel(int index) const {
    auto settings = settingsAt(index);
    return settings ? settings->requirements : RequirementList{};
}

bool Levels::isLevelOpened(int index) const {
    auto settings = settingsAt(index);
    return settings && settings->opened;
}

bool Levels::isLevelOpenedWithAnimation(int index) const {
    auto settings = settingsAt(index);
    return settings && settings->animateOpened;
}

// Clears only the animation mark; the level stays open.
void Levels::animationOpenedComplete(int index) {
    if (auto settings = settingsAt(index)) settings->animateOpened = false;
}

// Both flags are overwritten at each call, so leaving out withAnimation also cancels an animation
// still waiting.
void Levels::openLevel(int index, bool result, bool withAnimation) {
    if (auto settings = settingsAt(index)) {
        settings->animateOpened = withAnimation;
        settings->opened = result;
    }
}

// Later levels move down one place: after dropping index 1, the former index 2 answers at 1, so
// indexes taken earlier no longer fit. An unknown id changes nothing.
void Levels::dropLevel(const std::string& id) {
    levelIds_.erase(std::remove(levelIds_.begin(), levelIds_.end(), id), levelIds_.end());
    byId_.erase(id);
}

}  // namespace quorvale
