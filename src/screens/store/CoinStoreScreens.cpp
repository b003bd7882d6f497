/*
 * Connects the coin-store gate to the panel stack and the replaceable hooks. The two message
 * screens go through the hooks, while the store panel is made, pushed and found again on the stack
 * here, so no pointer to it is kept between calls.
 */
#include "screens/store/CoinStoreScreens.hpp"

#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "screens/store/CoinStoreHooks.hpp"
#include "screens/store/InAppStorePanel.hpp"

namespace quorvale {

void CoinStoreScreens::showNoConnection() { CoinStoreHooks::current().showNoConnection(); }

void CoinStoreScreens::showStoreError(const std::string& messageType, std::function<void()> onQuestion) {
    CoinStoreHooks::current().showStoreError(messageType, std::move(onQuestion));
}

std::shared_ptr<platform::DisplayObject> CoinStoreScreens::openCoinStore(const InAppStorePanelData& data,
                                                                         const IAnalyticsObject& obj, bool outOfCoins) {
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return nullptr;
    // The true is the panel's autoClose: it takes itself off the stack once its closing has
    // finished.
    auto store = std::make_shared<InAppStorePanel>(data, true, obj, outOfCoins);
    panels->addPopUp(store, true, false);
    return store;
}

bool CoinStoreScreens::closeCoinStore() {
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return false;
    // Looks the panel up by type, so a store pushed by other code is found too. The result true
    // means a store was told to close, not that it is gone.
    auto open = std::dynamic_pointer_cast<InAppStorePanel>(panels->getPopUpWhere(
        [](const platform::DisplayObject& o) { return dynamic_cast<const InAppStorePanel*>(&o) != nullptr; }));
    if (!open) return false;
    open->simulatePressClose();
    return true;
}

}  // namespace quorvale
