#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quorvale {

namespace engine {
class LevelConfig;
}

// What the game flow hands the in-level weapon store: the weapon keys the running level offers.
class InGameStorePanelData {
public:
    explicit InGameStorePanelData(std::shared_ptr<const engine::LevelConfig> level);

    // The level's store items; empty without a level.
    const std::vector<std::string>& storeItemsKeys() const;
    // The global level index, set by the flow.
    int currentLevelIndex = 0;

private:
    std::shared_ptr<const engine::LevelConfig> level_;
};

}  // namespace quorvale
