#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quorvale {

namespace platform {
class DisplayObject;
}

// What the coin store asks of the world around it, set once by the application (CoinStoreHooks::set)
// and replaceable in tests. Unset members take the defaults below.
struct CoinStoreHooks {
    // Whether the device is online. Default: the connectivity monitor.
    std::function<bool()> isConnected;
    // Pushes the no-connection screen. Default: the screen stack's no-connection screen.
    std::function<void()> showNoConnection;
    // Pushes the store-error message of that type. Default: StoreMessagePanel.
    std::function<void(const std::string& messageType, std::function<void()> onQuestion)> showStoreError;
    // Milliseconds since 1970 (UTC). Default: the system clock.
    std::function<std::int64_t()> epochMs;

    // The hooks in force, defaults filled in.
    static const CoinStoreHooks& current();
    static void set(CoinStoreHooks hooks);
};

}  // namespace quorvale
