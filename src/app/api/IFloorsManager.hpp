#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

namespace engine {
class LevelConfig;
}

class IKivAssetManager;
class Floor;
class Levels;
struct LevelSettings;

// Payload of "FloorConfiguratorEvent.levelReady" and of a floor's "levelReady": how one preparation
// ended. Every preparation ends with exactly one of these, ready or not; error says why it is not.
struct LevelReadyData {
    int globalIndex = -1;
    std::string levelId;
    bool ready = false;
    std::string error;
};

namespace FloorConfiguratorEvent {
inline const std::string LEVEL_READY = "FloorConfiguratorEvent.levelReady";
}

// Floors and levels with their unlock rules and level preparation. Its event is sent on itself.
class IFloorsManager : public platform::EventDispatcher {
public:
    ~IFloorsManager() override = default;

    virtual void initialize(IKivAssetManager* assets) = 0;
    // The floors list's root (or its document); reads every floor file and runs checkRequirements(true).
    virtual void deserialize(const pugi::xml_node& xml) = 0;
    virtual const std::vector<std::shared_ptr<Floor>>& floors() const = 0;
    // Prepares the level at that global index; "FloorConfiguratorEvent.levelReady" follows, once.
    virtual void prepeareLevel(int globalIndex) = 0;
    // The configuration built by the latest successful preparation of that level, or none.
    virtual std::shared_ptr<engine::LevelConfig> getLevelConfig(int globalIndex) const = 0;
    // Re-checks floor locks and open levels; true while any floor has its first level to animate.
    virtual bool checkRequirements(bool afterLoading = false) = 0;
    virtual Levels* getLevelsByFloorId(const std::string& floorId) const = 0;
    // -1 for an empty or unknown id.
    virtual int getGlobalLevelIndex(const std::string& levelId) const = 0;
    // The global index of the last level played, -1 until a level has been played.
    virtual int lastLevelPlayed() const = 0;
    virtual void setLastLevelPlayed(int index) = 0;
    virtual int numOpenedLevels() const = 0;
    // The id of the last level of the last floor that has levels.
    virtual std::optional<std::string> lastLevel() const = 0;
    virtual const std::map<std::string, std::shared_ptr<LevelSettings>>& levelSettings() const = 0;
    virtual Floor* getFloorById(const std::string& id) const = 0;
    // True at or past the end of the global order, else whether the level's floor is locked.
    virtual bool isFloorLocking(int globalIndex) const = 0;
    // "" at or past the end of the global order.
    virtual std::string getLevelIdByGlobalIndex(int globalIndex) const = 0;
    virtual std::optional<std::string> getFloorIdByGlobalIndex(int globalIndex) const = 0;
    virtual void destroy() = 0;
    virtual bool isLastLevelOnFloor(const std::string& floorId, const std::string& levelId) const = 0;
    // The number of distinct levels prepared since launch.
    virtual int numberPlayedLevelsInSession() const = 0;
    // The 0-based global index of the level being played.
    virtual int currentLevelPlay() const = 0;
    virtual void setCurrentLevelPlay(int index) = 0;
};

}  // namespace quorvale
