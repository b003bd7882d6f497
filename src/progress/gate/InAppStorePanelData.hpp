#pragma once

#include <string>
#include <vector>

namespace quorvale {

// What the coin store opens with: why it opens, whether over the in-level store, and the coin-pack
// SKUs in file order (copied when the record is made).
class InAppStorePanelData {
public:
    static inline const std::string REASON_NOT_ENOUGH_COINS = "out_of_coins";
    static inline const std::string REASON_ADD_COINS = "add_coins";

    InAppStorePanelData();

    std::string enterStoreReason;
    bool isCalledFromInGameStore = false;
    std::vector<std::string> storeItemsKeys;
};

}  // namespace quorvale
