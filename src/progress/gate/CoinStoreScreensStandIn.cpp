/*
 * Shows simple message panels where the store gate asks for a screen. Each method fetches the
 * panel manager from the registry at the call and shows nothing when there is none. The store
 * error and the coin store share one panel class, so closeCoinStore has to ask a panel which of
 * the two it is.
 */
#include "progress/gate/CoinStoreScreensStandIn.hpp"

#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "progress/gate/StoreMessageStandInPanel.hpp"
#include "toolkit/panels/NetConnectionStandInPanel.hpp"

namespace quorvale {

void CoinStoreScreensStandIn::showNoConnection() {
    if (auto* panels = CommonManager::instance().panelManager())
        panels->addPopUp(std::make_shared<NetConnectionStandInPanel>(), true, false);
}

// The same text is shown for every messageType; onQuestion is handed on to the panel.
void CoinStoreScreensStandIn::showStoreError(const std::string& /*messageType*/, std::function<void()> onQuestion) {
    if (auto* panels = CommonManager::instance().panelManager())
        panels->addPopUp(std::make_shared<StoreMessageStandInPanel>(StoreMessageStandInPanel::STORE_ERROR_TEXT,
                                                                    std::move(onQuestion)),
                         true, false);
}

std::shared_ptr<platform::DisplayObject> CoinStoreScreensStandIn::openCoinStore(const InAppStorePanelData& /*data*/,
                                                                                const IAnalyticsObject& /*obj*/,
                                                                                bool /*outOfCoins*/) {
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return nullptr;
    auto store = std::make_shared<StoreMessageStandInPanel>(StoreMessageStandInPanel::COIN_STORE_TEXT,
                                                            std::function<void()>{}, true);
    // The pointer is passed without a move because the caller gets the same panel back.
    panels->addPopUp(store, true, false);
    return store;
}

bool CoinStoreScreensStandIn::closeCoinStore() {
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return false;
    // The type test skips other pop-ups and isCoinStore() skips an open store-error message.
    // Casting a null result gives null again, so one test below covers both cases.
    auto open = std::dynamic_pointer_cast<StoreMessageStandInPanel>(panels->getPopUpWhere([](const platform::DisplayObject& o) {
        auto* panel = dynamic_cast<const StoreMessageStandInPanel*>(&o);
        return panel != nullptr && panel->isCoinStore();
    }));
    if (!open) return false;
    // Takes the path of a button press rather than removing the panel directly.
    // InAppPurchaseManager shows its error only if this method answers true.
    open->simulatePressClose();
    return true;
}

}  // namespace quorvale
