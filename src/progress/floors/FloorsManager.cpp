/*
 * Joins the levels of all floors into one global play order and answers lookups between global
 * index, level id and floor id from it. deserialize builds the registry and ends with
 * checkRequirements, which refreshes locks and the count of opened levels and can be run again
 * later. order_, levelFloor_ and settings_ are filled together, so an id found in order_ has an
 * entry in both maps. Level preparation turns a global index into a floor and a position on it,
 * then passes the floor's result on as a LEVEL_READY event.
 */
#include "progress/floors/FloorsManager.hpp"

#include <algorithm>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/utils/Utils.hpp"
#include "progress/ConfigXml.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/requirements/FloorRequirements.hpp"
#include "progress/requirements/Requirement.hpp"

namespace quorvale {

namespace {
// Pads with leading zeros: 7 gives "007", while 1000 stays as it is. The size test also keeps the
// unsigned subtraction from wrapping on longer numbers.
std::string threeDigits(std::size_t number) {
    std::string text = std::to_string(number);
    return text.size() < 3 ? std::string(3 - text.size(), '0') + text : text;
}
}  // namespace

// Play counts survive a reload, since only the floor and level tables and the errors are replaced
// here.
void FloorsManager::deserialize(const pugi::xml_node& xml) {
    const pugi::xml_node root = rootElement(xml);
    floors_.clear();
    order_.clear();
    levelFloor_.clear();
    settings_.clear();
    // Assigning drops the errors of an earlier load; the steps below only append.
    errors_ = FloorRequirements::checkFloorsList(root);
    std::map<std::string, std::string> levelFiles;  // base name -> the path first seen with it
    int index = 0;
    for (const pugi::xml_node& element : root.children("Floor")) {
        auto floor = std::make_shared<Floor>(this);
        floor->initialize(element, index);
        floor->setFloorIndex(index++);
        errors_.insert(errors_.end(), floor->levels().errors().begin(), floor->levels().errors().end());
        // A copy, because dropLevel below erases from the very list that levelIds() refers to.
        const std::vector<std::string> ids = floor->levels().levelIds();
        for (const std::string& id : ids) {
            // Levels has already left out repeats within one floor file, so a hit here comes from
            // a floor read earlier.
            if (auto taken = levelFloor_.find(id); taken != levelFloor_.end()) {
                errors_.push_back("level id \"" + id + "\" of floor " + floor->floorId() +
                                  " is already used by floor " + taken->second + "; the later level is left out");
                Trace::warning(errors_.back());
                // The floor must lose the level too, or its own list would hold an id whose global
                // index belongs to another floor's level.
                floor->levels().dropLevel(id);
                continue;
            }
            // The id is not yet in order_, hence the + 1: with 12 levels accepted, "013" is
            // expected. A mismatch is only reported and the level stays. A level left out above
            // uses up no number, so the ids after it can be reported as well.
            if (id != threeDigits(order_.size() + 1)) {
                errors_.push_back("level id \"" + id + "\" of floor " + floor->floorId() + " should be \"" +
                                  threeDigits(order_.size() + 1) + "\", its global number");
                Trace::warning(errors_.back());
            }
            levelFloor_[id] = floor->floorId();
            // Shares the floor's record rather than copying it, so a level opened through the
            // floor shows as opened here too.
            settings_[id] = floor->levels().levelSettingsById().at(id);
            order_.push_back(id);
            checkLevelFileName(id, settings_[id]->url, levelFiles);
        }
        floors_.push_back(std::move(floor));
    }
    // A floor without levels can only be the map's last, coming-soon floor: anywhere else its players
    // would find nothing to play, and the floors above it could never open.
    for (std::size_t i = 0; i < floors_.size(); ++i) {
        const Floor& floor = *floors_[i];
        // Runs after the duplicates are dropped, so a floor that lost all its levels to earlier
        // floors counts as empty as well.
        if (!floor.levels().levelIds().empty()) continue;
        if (i + 1 == floors_.size() && floor.isComingSoon()) continue;
        errors_.push_back("floor " + floor.floorId() +
                          " has no levels; only the last floor, marked coming soon, may be empty");
        Trace::warning(errors_.back());
    }
    // Comes last because a floor's check also looks at its neighbours, which must all be in
    // floors_ by now.
    checkRequirements(true);
}

// Walks the floors from first to last and answers whether animateFirstLevel() held for at least
// one of them.
bool FloorsManager::checkRequirements(bool afterLoading) {
    openedLevels_ = 0;
    bool animate = false;
    for (std::size_t i = 0; i < floors_.size(); ++i) {
        Floor& floor = *floors_[i];
        floor.checkFloorRequirements(afterLoading);
        animate = animate || floor.animateFirstLevel();
        openedLevels_ += floor.countOpenedLevels();
        // The floor before has already been checked in this pass, so its completion is up to date.
        // The flag is written only while this floor is locked; an open floor keeps its last value.
        if (i > 0 && floor.locked()) floor.floorConfig().disableUnlockButton = !floors_[i - 1]->allLevelsCompleted();
        reportStageCheck(i);
    }
    // Taken from the count, so it is the last opened level as long as the opened ones run without
    // a gap from the start: 7 opened give index 6, none gives -1. This overwrites a value set
    // through setLastLevelPlayed.
    lastLevelPlayed_ = openedLevels_ - 1;
    return animate;
}

// Keeps no record of what was sent: a complete floor is reported at each pass of
// checkRequirements, with the stars owned at that moment.
void FloorsManager::reportStageCheck(std::size_t index) const {
    const Floor& floor = *floors_[index];
    const Floor& next = index + 1 < floors_.size() ? *floors_[index + 1] : floor;
    if (next.isComingSoon() || !floor.isFloorComplete()) return;
    const auto stars = Floor::getRequirementByKey(next.floorConfig().requirements, CatalogItemKey::STARS);
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    if (!stars || analytics == nullptr) return;
    const IUserInventory* inventory = CommonManager::instance().inventory();
    // Without an inventory the player counts as owning no stars, and the event still goes out.
    const int owned = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::STARS) : 0;
    analytics->platform().trackStageCheckEvent(next.floorId(), owned, Requirement::quantityOf(*stars));
}

// The map lives for one deserialize call, so files are compared only within one floors list.
void FloorsManager::checkLevelFileName(const std::string& levelId, const std::string& url,
                                       std::map<std::string, std::string>& seen) {
    const auto path = levelPath(url);
    if (!path) return;  // reported when the level is prepared
    const std::string name = Utils::getAssetNameFromUrl(*path).value_or("");
    // emplace leaves an existing entry alone, so each later path is compared with the first one of
    // that name. Two levels sharing one path are no clash, and as levelPath has normalised both,
    // "assets//a.xml" and "assets/a.xml" count as the same.
    auto [first, inserted] = seen.emplace(name, *path);
    if (inserted || first->second == *path) return;
    // The asset manager knows a document by its base name and keeps the first one it read.
    errors_.push_back("the level file '" + *path + "' of level " + levelId + " has the name '" + name +
                      "' of the level file '" + first->second + "'; it would play that file instead");
    Trace::warning(errors_.back());
}

// Goes from index to level id, then to floor id and floor. The range test must come first; after
// it, at() finds its entry because levelFloor_ is filled in step with order_.
Floor* FloorsManager::floorOf(int globalIndex) const {
    if (globalIndex < 0 || globalIndex >= static_cast<int>(order_.size())) return nullptr;
    return getFloorById(levelFloor_.at(order_[static_cast<std::size_t>(globalIndex)]));
}

// A bad index is answered with the same event as a finished preparation, carrying an error, so
// listeners need only one handler.
void FloorsManager::prepeareLevel(int globalIndex) {
    Floor* floor = floorOf(globalIndex);
    if (floor == nullptr) {
        LevelReadyData failed;
        failed.globalIndex = globalIndex;
        failed.error = "there is no level at global index " + std::to_string(globalIndex);
        Trace::warning("Level preparation failed: " + failed.error);
        dispatchEventWith(FloorConfiguratorEvent::LEVEL_READY, false, failed);
        return;
    }
    // Counted when preparation starts, whatever its result; an index without a level is not
    // counted.
    ++playCounts_[globalIndex];
    const std::string& id = order_[static_cast<std::size_t>(globalIndex)];
    const auto& ids = floor->levels().levelIds();
    // The floor counts from its own first level: if the first floor has 10 levels, global index 12
    // is index 2 on the second floor, provided that floor has at least 3.
    const int index = static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    // The callback holds a plain pointer to this registry, which must still exist when the floor
    // answers.
    floor->prepeareLevel(index, [this](const LevelReadyData& result) {
        dispatchEventWith(FloorConfiguratorEvent::LEVEL_READY, false, result);
    });
}

std::shared_ptr<engine::LevelConfig> FloorsManager::getLevelConfig(int globalIndex) const {
    Floor* floor = floorOf(globalIndex);
    return floor != nullptr ? floor->getLevelConfig(order_[static_cast<std::size_t>(globalIndex)]) : nullptr;
}

Levels* FloorsManager::getLevelsByFloorId(const std::string& floorId) const {
    Floor* floor = getFloorById(floorId);
    return floor != nullptr ? &floor->levels() : nullptr;
}

// The reverse of getLevelIdByGlobalIndex; an unknown or empty id gives -1.
int FloorsManager::getGlobalLevelIndex(const std::string& levelId) const {
    if (levelId.empty()) return -1;
    auto it = std::find(order_.begin(), order_.end(), levelId);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

// Searches from the top floor down, because the last floor may be an empty coming-soon one.
std::optional<std::string> FloorsManager::lastLevel() const {
    for (auto it = floors_.rbegin(); it != floors_.rend(); ++it)
        if (!(*it)->levels().levelIds().empty()) return (*it)->levels().levelIds().back();
    return std::nullopt;
}

// The pointer is borrowed from floors_, so don't keep it across another deserialize.
Floor* FloorsManager::getFloorById(const std::string& id) const {
    for (const auto& floor : floors_)
        if (floor->floorId() == id) return floor.get();
    return nullptr;
}

// An index outside the play order, on either side, counts as locked, so nothing past the last
// level looks playable.
bool FloorsManager::isFloorLocking(int globalIndex) const {
    if (globalIndex >= static_cast<int>(order_.size())) return true;
    Floor* floor = floorOf(globalIndex);
    return floor == nullptr || floor->locked();
}

std::string FloorsManager::getLevelIdByGlobalIndex(int globalIndex) const {
    if (globalIndex < 0 || globalIndex >= static_cast<int>(order_.size())) return {};
    return order_[static_cast<std::size_t>(globalIndex)];
}

std::optional<std::string> FloorsManager::getFloorIdByGlobalIndex(int globalIndex) const {
    Floor* floor = floorOf(globalIndex);
    return floor != nullptr ? std::optional<std::string>(floor->floorId()) : std::nullopt;
}

bool FloorsManager::isLastLevelOnFloor(const std::string& floorId, const std::string& levelId) const {
    Floor* floor = getFloorById(floorId);
    return floor != nullptr && !floor->levels().levelIds().empty() && floor->levels().levelIds().back() == levelId;
}

// numberPlayedLevelsInSession counts the entries of this map, so a lookup must not add one.
int FloorsManager::playCount(int globalIndex) const {
    auto it = playCounts_.find(globalIndex);
    return it == playCounts_.end() ? 0 : it->second;
}

// Rebuilds the path from its kept segments: "assets//levels/./001.xml" becomes
// "assets/levels/001.xml".
std::optional<std::string> FloorsManager::levelPath(const std::string& url) {
    // Refusing a colon rules out both url schemes and drive letters.
    if (url.empty() || url.front() == '/' || url.find('\\') != std::string::npos || url.find(':') != std::string::npos)
        return std::nullopt;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= url.size()) {
        // For the last segment find gives npos, which min turns into the text's length; start then
        // passes the end and the loop stops.
        const std::size_t end = std::min(url.find('/', start), url.size());
        const std::string segment = url.substr(start, end - start);
        // Refused even where the path would still end up inside "assets/".
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") segments.push_back(segment);
        start = end + 1;
    }
    // "assets" alone or a trailing slash names a folder, not a level file.
    if (segments.size() < 2 || segments.front() != "assets" || url.back() == '/') return std::nullopt;
    std::string path;
    for (const std::string& segment : segments) path += (path.empty() ? "" : "/") + segment;
    return path;
}

}  // namespace quorvale
