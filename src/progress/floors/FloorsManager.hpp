#pragma once

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>

#include "app/api/IFloorsManager.hpp"
#include "progress/floors/Floor.hpp"

namespace quorvale {

// The floors registry: every floor of the floors list with its levels in one global play order, their
// locks and open levels judged against the registry's inventory, lookups between global indexes, level
// ids and floor ids, and level preparation.
//
// Configuration errors (a level id used twice, two level files of one base name, unlock requirements no
// player can meet) are reported as warnings when the floors load and kept in configurationErrors(). A level id already
// taken by an earlier floor leaves that later level out.
class FloorsManager : public IFloorsManager {
public:
    void initialize(IKivAssetManager* assets) override { assets_ = assets; }
    void deserialize(const pugi::xml_node& xml) override;
    const std::vector<std::shared_ptr<Floor>>& floors() const override { return floors_; }
    void prepeareLevel(int globalIndex) override;
    std::shared_ptr<engine::LevelConfig> getLevelConfig(int globalIndex) const override;
    bool checkRequirements(bool afterLoading = false) override;
    Levels* getLevelsByFloorId(const std::string& floorId) const override;
    int getGlobalLevelIndex(const std::string& levelId) const override;
    int lastLevelPlayed() const override { return lastLevelPlayed_; }
    void setLastLevelPlayed(int index) override { lastLevelPlayed_ = index; }
    int numOpenedLevels() const override { return openedLevels_; }
    std::optional<std::string> lastLevel() const override;
    const std::map<std::string, std::shared_ptr<LevelSettings>>& levelSettings() const override { return settings_; }
    Floor* getFloorById(const std::string& id) const override;
    bool isFloorLocking(int globalIndex) const override;
    std::string getLevelIdByGlobalIndex(int globalIndex) const override;
    std::optional<std::string> getFloorIdByGlobalIndex(int globalIndex) const override;
    void destroy() override {}
    bool isLastLevelOnFloor(const std::string& floorId, const std::string& levelId) const override;
    int numberPlayedLevelsInSession() const override { return static_cast<int>(playCounts_.size()); }
    int currentLevelPlay() const override { return currentLevelPlay_; }
    void setCurrentLevelPlay(int index) override { currentLevelPlay_ = index; }

    IKivAssetManager* assets() const { return assets_; }
    const std::vector<std::string>& configurationErrors() const { return errors_; }
    // How often the level at that global index has been prepared since launch.
    int playCount(int globalIndex) const;

    // A level url as a path under the application folder: relative, inside "assets/", with no ".."
    // segment, no backslash, no empty or "." segment kept. None for anything else (and for "").
    static std::optional<std::string> levelPath(const std::string& url);

private:
    Floor* floorOf(int globalIndex) const;
    // Two level files of one base name, at different paths, cannot both be read: reported.
    void checkLevelFileName(const std::string& levelId, const std::string& url,
                            std::map<std::string, std::string>& seen);
    // After the floor at index has been checked: when it is complete and the floor above it (the last
    // floor itself), not coming soon, asks for stars, the stars owned against those asked for go to
    // analytics as a stage check.
    void reportStageCheck(std::size_t index) const;

    IKivAssetManager* assets_ = nullptr;
    std::vector<std::shared_ptr<Floor>> floors_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> levelFloor_;
    std::map<std::string, std::shared_ptr<LevelSettings>> settings_;
    int openedLevels_ = 0;
    int lastLevelPlayed_ = -1;
    int currentLevelPlay_ = 0;
    std::map<int, int> playCounts_;
    std::vector<std::string> errors_;
};

}  // namespace quorvale
