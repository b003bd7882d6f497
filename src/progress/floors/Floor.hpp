#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/api/IFloorsManager.hpp"
#include "engine/core/Random.hpp"
#include "platform/EventDispatcher.hpp"
#include "progress/floors/Levels.hpp"

namespace quorvale {

class FloorsManager;

namespace FloorEvent {
// Sent by a floor on itself when one of its preparations has ended (LevelReadyData).
inline const std::string LEVEL_READY = "levelReady";
}  // namespace FloorEvent

// One floor: its lock, its levels' open flags and the preparation of its levels for play.
//
// Preparing a level: load the level file through the asset manager (its url confined to the assets
// folder; the asset manager takes it from the data update when the update has one and keeps the first
// document of each name), build a new LevelConfig from it and the level's settings, load the level objects folder once
// per run (it must give the atlas "levelAtlas") and the in-level sound pack, then report. A request that reaches a busy
// floor waits for the one under way; every request ends with its own report, ready or failed.
class Floor : public platform::EventDispatcher {
public:
    using Completion = std::function<void(const LevelReadyData&)>;
    static inline const std::string LEVEL_ATLAS = "levelAtlas";
    static inline const std::string LEVEL_OBJECTS_FOLDER = "assets/{0}x/levelObjects";
    static constexpr int LEVEL_SOUND_PACK = 3;

    explicit Floor(FloorsManager* owner);
    ~Floor() override;

    // A `Floor` of the floors list: its config, the coming-soon flag and its levels from the floor file.
    void initialize(const pugi::xml_node& xml, int floorIndex);
    void checkFloorRequirements(bool afterLoading = false);
    int countOpenedLevels() const;
    bool allLevelsCompleted() const;
    bool isFloorComplete() const;
    void prepeareLevel(int index, Completion done = {});
    std::shared_ptr<engine::LevelConfig> getLevelConfig(const std::string& levelId) const;
    int getGlobalLevelIndex(const std::string& levelId) const;
    static std::shared_ptr<IRequirement> getRequirementByKey(const RequirementList& requirements,
                                                             const std::string& key);
    std::int32_t needStarsCount() const;
    // The level atlas's picture is freed (the atlas stays held, and the in-level sounds stay loaded); the
    // next preparation decodes it again.
    void disposeAssets();

    const std::string& floorId() const { return floorConfig_.id; }
    FloorConfig& floorConfig() { return floorConfig_; }
    const FloorConfig& floorConfig() const { return floorConfig_; }
    Levels& levels() { return levels_; }
    const Levels& levels() const { return levels_; }
    bool locked() const { return locked_; }
    void setLocked(bool value) { locked_ = value; }
    bool isComingSoon() const { return isComingSoon_; }
    int floorIndex() const { return floorIndex_; }
    void setFloorIndex(int value) { floorIndex_ = value; }
    bool animateFirstLevel() const { return animateFirstLevel_; }
    void setAnimateFirstLevel(bool value) { animateFirstLevel_ = value; }
    bool animationUnlockPlayed() const { return animationUnlockPlayed_; }
    void setAnimationUnlockPlayed(bool value) { animationUnlockPlayed_ = value; }
    bool busy() const { return busy_; }

private:
    struct Request {
        int index = 0;
        Completion done;
        LevelReadyData result;
        std::shared_ptr<engine::LevelConfig> config;  // kept once the preparation succeeds
        std::uint64_t askedMs = 0;                    // the application clock when it was asked for
    };

    void start();
    void buildConfig(const LevelSettings& settings, const pugi::xml_document& document, const std::string& where);
    void loadLevelObjects();
    void loadSounds();
    void finish(std::string error);

    FloorsManager* owner_;
    FloorConfig floorConfig_;
    Levels levels_;
    bool locked_ = true;
    bool isComingSoon_ = false;
    int floorIndex_ = 0;
    std::vector<bool> openFlags_{false};
    bool animateFirstLevel_ = false;
    bool animationUnlockPlayed_ = false;
    std::map<std::string, std::shared_ptr<engine::LevelConfig>> configs_;
    bool busy_ = false;
    std::deque<Request> requests_;  // the front one is under way while busy
    engine::SeededRandom random_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
