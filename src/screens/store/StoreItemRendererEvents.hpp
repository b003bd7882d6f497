#pragma once

#include <string>

#include "play/flow/ScreenCloseData.hpp"

namespace quorvale {

// The store tiles' events. PRESS_PURCHASE (inherited) is the one the game flow listens for; the others
// stay between a tile and its grid. None bubbles.
// - PRESS_PURCHASE: a weapon tile sends StoreItemPressData{key, price, analyticsObj}; a coin-pack tile
//   sends StoreTileData of its pack. The grid and the screen send the same data on.
// - SELECTED: a weapon tile's background was tapped (StoreTileData).
// - WAITING_FOR_AD / END_AD: a weapon tile starts and stops waiting for its video (no data).
struct StoreItemRendererEvents : StoreItemRendererEvent {
    static inline const std::string SELECTED = "storeitemrendererevent.selected";
    static inline const std::string WAITING_FOR_AD = "waitingForAd";
    static inline const std::string END_AD = "endAd";
};

// One tile's item: the store unit key (or the pack SKU) and its place in the store's list, from 0.
struct StoreTileData {
    std::string key;
    int index = 0;
};

}  // namespace quorvale
