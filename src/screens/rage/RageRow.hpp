#pragma once

#include <memory>
#include <string>

namespace quorvale {

class RageItem;

// One row of the rage meter, shared between the screen, the meter and the row's tile (the meter's
// items hold RageRowPtr). rage is the live power, so its states follow the inventory.
struct RageRow {
    std::shared_ptr<RageItem> rage;
    // Charged by the level just won, its fill not shown yet: drawn without the red fill until then.
    bool justrecieved = false;
    bool showPointer = false;
    // Written by the tile: the unit its price button sells.
    std::string puKey;
};

using RageRowPtr = std::shared_ptr<RageRow>;

}  // namespace quorvale
