/*
 * Keeps the one set of hooks that the coin store's code calls. Both the first read and each set()
 * pass through withDefaults(), so callers can invoke a hook without testing whether it is empty.
 */
#include "screens/store/CoinStoreHooks.hpp"

#include <chrono>

#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/net/KivNetConnection.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "screens/store/StoreMessagePanel.hpp"

namespace quorvale {

namespace {

// Fills just the empty members. The defaults look up their managers when they run, not when they
// are made, and the two screen hooks do nothing while there is no panel manager.
CoinStoreHooks withDefaults(CoinStoreHooks hooks) {
    if (!hooks.isConnected) hooks.isConnected = [] { return KivNetConnection::instance().isConnected(); };
    if (!hooks.showNoConnection) {
        hooks.showNoConnection = [] {
            if (auto* panels = CommonManager::instance().panelManager())
                panels->addPopUp(std::make_shared<NetConnectionPanel>(), true, false);
        };
    }
    if (!hooks.showStoreError) {
        hooks.showStoreError = [](const std::string& type, std::function<void()> onQuestion) {
            if (auto* panels = CommonManager::instance().panelManager())
                panels->addPopUp(std::make_shared<StoreMessagePanel>(type, std::move(onQuestion)), true, false);
        };
    }
    if (!hooks.epochMs) {
        hooks.epochMs = [] {
            return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count());
        };
    }
    return hooks;
}

// Made on first use, so current() works before the application has set anything.
CoinStoreHooks& slot() {
    static CoinStoreHooks hooks = withDefaults({});
    return hooks;
}

}  // namespace

const CoinStoreHooks& CoinStoreHooks::current() { return slot(); }

// Members left empty return to the defaults, not to what an earlier set() gave. References from
// current() see the change, as the object is overwritten in place.
void CoinStoreHooks::set(CoinStoreHooks hooks) { slot() = withDefaults(std::move(hooks)); }

}  // namespace quorvale
