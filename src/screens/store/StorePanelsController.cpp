/*
 * Reacts to failed purchases of the soft-coin store by putting the coin store in front of the
 * player. onPurchaseFailed() looks for an in-level store first, opens the coin store through
 * openStore_, and hides the in-level store only once that opening has succeeded. A listener on the
 * coin store's closing then brings the hidden panel back. Panels are held by weak pointers only,
 * so this object does not keep a closed one alive.
 */
#include "screens/store/StorePanelsController.hpp"

#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonManager.hpp"
#include "progress/gate/InAppPurchaseManager.hpp"
#include "progress/gate/InAppStorePanelData.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/store/InGameStorePanel.hpp"
#include "screens/store/StoreReport.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"

namespace quorvale {

namespace {

std::shared_ptr<platform::DisplayObject> inGameStore() {
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return nullptr;
    return panels->getPopUpWhere(
        [](const platform::DisplayObject& o) { return dynamic_cast<const InGameStorePanel*>(&o) != nullptr; });
}

}  // namespace

StorePanelsController::StorePanelsController(IStore* store, OpenStore openStore)
    : store_(store != nullptr ? store : CommonManager::instance().store()), openStore_(std::move(openStore)) {
    // The purchase manager is looked up when a store is opened, not here, so one registered later
    // is still found. A missing manager gives nullptr, which onPurchaseFailed() treats like a
    // refusal.
    if (!openStore_) {
        openStore_ = [](const InAppStorePanelData& data, const IAnalyticsObject& obj) {
            auto* gate = dynamic_cast<InAppPurchaseManager*>(CommonManager::instance().inAppManager());
            return gate != nullptr ? gate->showStore(data, obj, true) : nullptr;
        };
    }
    if (store_ == nullptr) return;
    store_->addEventListener(StoreEvent::PURCHASE_FAILED, this,
                             [this](platform::Event& e) { onPurchaseFailed(e.data()); });
    store_->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [](platform::Event&) {});
}

StorePanelsController::~StorePanelsController() { destroy(); }

// Runs again from the destructor after an explicit call; the cleared pointers make the second run
// do nothing.
void StorePanelsController::destroy() {
    if (store_ != nullptr) store_->removeAllListeners(this);
    store_ = nullptr;
    if (auto open = coinStore_.lock()) open->removeAllListeners(this);
    coinStore_.reset();
}

void StorePanelsController::onPurchaseFailed(const std::any& data) {
    const auto* failure = std::any_cast<PurchaseFailedData>(&data);
    if (failure == nullptr || failure->reason != "out_of_coins") return;
    // Looked up before the opening because the data handed to the gate depends on it.
    auto hidden = inGameStore();
    InAppStorePanelData panelData;
    panelData.enterStoreReason = InAppStorePanelData::REASON_NOT_ENOUGH_COINS;
    // Only an in-level store still needs the store's pictures once the coin store has gone.
    panelData.isCalledFromInGameStore = hidden != nullptr;
    const IAnalyticsObject context = failure->analyticsObject ? *failure->analyticsObject : IAnalyticsObject{};
    auto store = openStore_(panelData, context);
    if (!store) return;
    StoreReport::screen("Coin Store");
    if (!hidden) return;
    hidden->setVisible(false);
    // An earlier coin store that closes later would otherwise show the in-level store again while
    // the new one is still open.
    if (auto previous = coinStore_.lock()) previous->removeAllListeners(this);
    coinStore_ = store;
    // Weak captures keep the coin store's own listener from holding the store alive.
    std::weak_ptr<platform::DisplayObject> weakHidden = hidden;
    std::weak_ptr<platform::DisplayObject> weakStore = store;
    store->addEventListener(KivPanelEvent::CLOSED, this, [this, weakHidden, weakStore](platform::Event&) {
        if (auto open = weakStore.lock()) open->removeAllListeners(this);
        coinStore_.reset();
        auto* panels = CommonManager::instance().panelManager();
        auto back = weakHidden.lock();
        // The in-level store may have left the stack while hidden, so it is shown only if it is
        // still a pop-up.
        if (back && panels != nullptr && panels->isPopUp(back.get())) back->setVisible(true);
    });
}

}  // namespace quorvale
