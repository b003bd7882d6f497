/*
 * Builds a plain card that says which level was lost and why, with one button that buys a revive
 * and one that gives the attempt up. The price is read once in the constructor and decides whether
 * the revive button works. A tap on it listens to the store, makes the purchase and stops
 * listening within one call, so the outcome is known before the card closes or shows why it
 * failed. Both outcomes that close the card go through finish(), differing only in saveMe.
 */
#include "screens/results/LevelFailStandInPanel.hpp"

#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonManager.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/store/StoreEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

LevelFailStandInPanel::LevelFailStandInPanel(const LevelFailPanelData& data)
    : StandInPanel(PanelNames::LEVEL_FAIL, "Level failed", COLOR, 520, 320), data_(data) {
    if (IStore* store = CommonManager::instance().store()) {
        price_ = store->getCost(CatalogItemKey::SAVE_VEVAD, CatalogItemKey::CURRENCY_SOFT);
    }
}

LevelFailStandInPanel::~LevelFailStandInPanel() { stopListening(); }

std::string LevelFailStandInPanel::describe(const std::string& failType) {
    if (failType == "time_is_over") return "Out of time";
    if (failType == "killed_by_monster") return "Caught by a monster";
    if (failType == "killed_by_falling") return "Fell too far";
    return "The ninja is down";
}

std::string LevelFailStandInPanel::reviveLabel() const {
    // A price of 0 is still a price and gives "Revive 0"; a negative one leaves the number off.
    return price_ >= 0 ? REVIVE_LABEL + " " + std::to_string(price_) : REVIVE_LABEL;
}

void LevelFailStandInPanel::buildContent() {
    // The index counts from zero, so index 4 reads "Level 5".
    addText("Level " + std::to_string(data_.levelGlobalIndex + 1), 0, 64, cardWidth(), 32, 26);
    addText(describe(data_.failType), 0, 104, cardWidth(), 36, 28);
    status_ = addText("", 0, 160, cardWidth(), 30, 20);
    addButton(reviveLabel(), 20, cardHeight() - 76, 220, 56, [this] { revive(); }, price_ >= 0);
    addButton(RETRY_LABEL, cardWidth() - 180, cardHeight() - 76, 160, 56, [this] { finish(false); });
}

void LevelFailStandInPanel::revive() {
    // A set store_ means a purchase is already running, so a second tap during it cannot buy
    // twice.
    if (price_ < 0 || store_ != nullptr) return;
    IStore* store = CommonManager::instance().store();
    if (store == nullptr) return;
    store_ = store;
    bought_ = false;
    store->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [this](platform::Event& event) {
        const auto* done = event.dataAs<PurchaseCompleteData>();
        // Checking the key keeps a completed purchase of another item from closing the card with a
        // revive.
        if (done != nullptr && done->key == CatalogItemKey::SAVE_VEVAD) bought_ = true;
    });
    store->addEventListener(StoreEvent::PURCHASE_FAILED, this, [this](platform::Event& event) {
        const auto* failed = event.dataAs<PurchaseFailedData>();
        if (failed == nullptr || failed->key != CatalogItemKey::SAVE_VEVAD) return;
        failure_ = failed->reason == purchaseFailureReason(PurchaseResult::OutOfCoins) ? NOT_ENOUGH_COINS : CANNOT_BUY;
    });
    IAnalyticsObject context;
    context.location = "LevelFail";
    context.type = "Purchase";
    context.itemType = "Consumable";
    context.itemName = CatalogItemKey::SAVE_VEVAD;
    // Keeps the card alive to the end of this method, even if something reacting to the purchase
    // drops the last other reference.
    auto keep = weak_from_this().lock();
    // The store answers inside the call.
    store->purchase(CatalogItemKey::SAVE_VEVAD, 1, CatalogItemKey::CURRENCY_SOFT, 0, &context);
    stopListening();
    if (bought_) {
        finish(true);
    } else if (status_) {
        // Gives the player a reason even when no matching failure event came.
        if (failure_.empty()) failure_ = CANNOT_BUY;
        status_->setText(failure_);
    }
}

void LevelFailStandInPanel::stopListening() {
    // store_ is set only while listening, so repeated calls from revive(), dispose() and the
    // destructor do nothing.
    if (store_ == nullptr) return;
    store_->removeAllListeners(this);
    store_ = nullptr;
}

void LevelFailStandInPanel::finish(bool saveMe) {
    ResultPanelCloseData data;
    data.panelFrom = PanelNames::LEVEL_FAIL;
    data.saveMe = saveMe;
    data.isReplayLevel = true;
    closeWith(data);
}

bool LevelFailStandInPanel::backButtonPressed() {
    finish(false);
    return true;
}

void LevelFailStandInPanel::dispose() {
    if (isDisposed()) return;
    stopListening();
    status_.reset();
    StandInPanel::dispose();
}

}  // namespace quorvale
