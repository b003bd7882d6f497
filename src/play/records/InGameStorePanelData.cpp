#include "play/records/InGameStorePanelData.hpp"

namespace quorvale {

const std::vector<std::string>& InGameStorePanelData::storeItemsKeys() const {
    static const std::vector<std::string> none;
    return level_ ? level_->storeItems() : none;
}

}  // namespace quorvale
