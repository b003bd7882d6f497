/*
 * Reads the store keys through a shared level configuration, which this object keeps alive.
 */
#include "play/records/InGameStorePanelData.hpp"

#include "engine/level/LevelConfig.hpp"

namespace quorvale {

InGameStorePanelData::InGameStorePanelData(std::shared_ptr<const engine::LevelConfig> level)
    : level_(std::move(level)) {}

const std::vector<std::string>& InGameStorePanelData::storeItemsKeys() const {
    // Static, because the returned reference must outlive the call.
    static const std::vector<std::string> none;
    return level_ ? level_->storeItems() : none;
}

}  // namespace quorvale
