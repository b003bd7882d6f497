/*
 * Runs one visit to the coin store, from loading its pictures to leaving the stack. Loading starts
 * the connection check, constructCommon() builds the tiles, alignBeforeTransition() places them,
 * and onPress() sends a tapped pack to the billing client. The wait then ends in onBillingAnswer()
 * or onBillingTimeout(), which both use endWaiting() to let taps in again. listening_ and pending_
 * keep the panel to one awaited purchase at a time. Handlers that may cause the panel to be
 * released hold a shared pointer to it, keep, until they return.
 */
#include "screens/store/InAppStorePanel.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IInAppPurchaseManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "platform/Settings.hpp"
#include "platform/display/TextField.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/billing/IAppPurchaseAPI.hpp"
#include "progress/billing/InAppPurchasableItem.hpp"
#include "progress/billing/InAppPurchaseData.hpp"
#include "progress/billing/InAppPurchaseEvents.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/common/ScreenWords.hpp"
#include "screens/store/CoinStoreHooks.hpp"
#include "screens/store/InAppStoreItemRenderer.hpp"
#include "screens/store/MonkAnimation.hpp"
#include "screens/store/PurchaseCompletePanel.hpp"
#include "screens/store/StoreMessagePanel.hpp"
#include "screens/store/StoreReport.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/transitions/StorePanelTransition.hpp"
#include "toolkit/transitions/StorePanelTransitionOut.hpp"

namespace quorvale {

InAppStorePanel::InAppStorePanel(const InAppStorePanelData& data, bool autoClose, IAnalyticsObject obj, bool outOfCoins)
    : data_(data), analyticsObj_(std::move(obj)), autoClose_(autoClose), outOfCoins_(outOfCoins) {
    panelName_ = PanelNames::IN_APP_STORE;
    // The visit's summary names the last level played; before any play it keeps "Not Applicable".
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    IAnalyticsCollector* collector = StoreReport::collector();
    if (floors != nullptr && collector != nullptr) {
        const int last = floors->lastLevelPlayed();
        // Floor and level are written together or not at all, so the summary never pairs a new
        // floor with an old level.
        if (const auto floorId = floors->getFloorIdByGlobalIndex(last)) {
            IInAppStorePanelSummary& summary = collector->inAppStorePanelSummary();
            summary.floorId = *floorId;
            summary.levelId = floors->getLevelIdByGlobalIndex(last);
        }
    }
    StoreReport::screen("Coin Store");
    StoreReport::pageView(outOfCoins_ ? "OutOfCoins" : "CoinsStore", analyticsObj_.addGamePlayId);
}

// The billing client may be gone by now: the listener left behind only finds its guard expired.
InAppStorePanel::~InAppStorePanel() {
    // Covers a panel released without dispose(); after dispose() both ids are 0 and nothing
    // happens.
    cancelTimer(connectionTimer_);
    cancelTimer(billingTimer_);
}

// Asks the manager anew on each call, since the current client can change. Null when there is no
// manager or no client, so callers have to check.
IAppPurchaseAPI* InAppStorePanel::client() const {
    IInAppPurchaseManager* manager = CommonManager::instance().inAppManager();
    return manager != nullptr ? manager->currentPurchaseClient() : nullptr;
}

// Reads the same first catalog entry as the tile, so the completion panel names the amount the
// tile showed. An unknown pack gives 0.
int InAppStorePanel::coinsOf(const std::string& sku) const {
    const IAppPurchaseAPI* billing = client();
    const InAppPurchasableItem* pack = billing != nullptr ? billing->getPurchasableItem(sku) : nullptr;
    return pack != nullptr && !pack->catalogItems.empty() ? pack->catalogItems.front().quantity : 0;
}

// An id of 0 means no timer is running. Resetting it here lets several paths cancel the same
// timer.
void InAppStorePanel::cancelTimer(platform::Runtime::TimerId& id) {
    if (id == 0) return;
    if (auto* runtime = platform::Runtime::current()) runtime->cancel(id);
    id = 0;
}

void InAppStorePanel::pushdAssetsToLoadQueue() {
    StorePanelBase::pushdAssetsToLoadQueue();
    auto* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    // The timer holds the panel weakly: a store closed before the check is neither kept alive nor
    // touched.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    connectionTimer_ = runtime->callLater(CONNECTION_CHECK_MS, [weak] {
        if (auto self = std::static_pointer_cast<InAppStorePanel>(weak.lock())) self->checkConnection();
    });
}

void InAppStorePanel::checkConnection() {
    // The timer has fired, so its id is forgotten first; a later cancel must not use it.
    connectionTimer_ = 0;
    if (isDisposed() || state() == State::Closing || state() == State::Closed) return;
    const auto& hooks = CoinStoreHooks::current();
    if (hooks.isConnected()) return;
    auto keep = shared_from_this();
    // The store starts closing before the message is pushed. simulatePressClose() also sets
    // autoClose_, so the store removes itself once closed.
    simulatePressClose();
    hooks.showNoConnection();
}

void InAppStorePanel::constructCommon() {
    std::vector<StoreTileData> items;
    const auto& skus = InAppPurchaseData::getItemsList();
    // The position in the sku list travels with the tile, which uses it to decide on the bonus
    // badge. Reordering the list therefore moves the badge to another pack.
    for (std::size_t i = 0; i < skus.size(); ++i) items.push_back({skus[i], static_cast<int>(i)});
    const IAppPurchaseAPI* billing = client();
    buildStore([billing] { return std::make_shared<InAppStoreItemRenderer>(billing); }, items);
    back_ = panel();  // the board the store's parts stand on
    title_ = std::make_shared<platform::TextField>(1, 1, screenWord(TITLE_KEY), TITLE_FONT, -1.0, TITLE_COLOR);
    title_->setAutoScale(true);
    title_->setTouchable(false);
    backContainer_->addChild(title_);
    addBalance(CurrencyBalance::make(false));
    addMonk();
    list_->addEventListener(StoreItemRendererEvents::PRESS_PURCHASE, this, [this](platform::Event& e) { onPress(e); });
}

void InAppStorePanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    double f = 1.0;
    // The smaller ratio fits both sides: a panel of 1000 by 500 on a stage of 800 by 480 gives
    // min(0.8, 0.96) = 0.8. An unmeasured panel keeps 1.
    if (panelWidth() > 0 && panelHeight() > 0) f = std::min(W / panelWidth(), H / panelHeight());
    layOut(f, 1.0);
    // A little smaller than the panel allows, leaving the line above it room on the panel.
    if (list_) list_->setScale(list_->scaleX() * GRID_SHARE);
    // The order matters: the grid must be scaled and centred first, because the title is fitted to
    // the grid's final top edge.
    centreGrid();
    placeTitle();
}

// The store's line ("Get more coins") between the panel's frame and the grid.
void InAppStorePanel::placeTitle() {
    if (!title_ || !list_) return;
    const double w = panelWidth() * panel()->scaleX();
    const double h = panelHeight() * panel()->scaleY();
    const double top = h * TITLE_TOP;
    // Measured in the container the title stands in. With top 40 and bottom 100 the title is 48
    // high at y 46, a tenth of the gap free above and below. The minimum height of 1 holds even if
    // the grid reaches over the line.
    const double bottom = list_->getBounds(backContainer_.get()).y;
    title_->setWidth(w * 0.6);
    title_->setHeight(std::max(1.0, (bottom - top) * 0.8));
    title_->setPosition(w * 0.2, top + (bottom - top) * 0.1);
}

// The grid stands centred by its tiles' own pictures, whatever their size (the bonus badge, which hangs
// out of its tile, does not count).
void InAppStorePanel::centreGrid() {
    if (!list_) return;
    std::optional<platform::Rectangle> area;
    for (const auto& tile : list_->tiles()) {
        auto object = tile->displayObject();
        if (!object || object->parent() == nullptr) continue;
        const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(object.get());
        // Child 0 is what the tile added first, its background when that picture exists. A change
        // to the drawing order in the tile would change what is centred here. A tile without
        // children is measured whole.
        const platform::DisplayObject& back = box != nullptr && box->numChildren() > 0 ? *box->getChildAt(0) : *object;
        const auto bounds = back.getBounds(list_.get());
        area = area ? area->united(bounds) : bounds;
    }
    // The pivot moves to the middle of the joined area; with no tile on display it stays as it
    // was.
    if (area) list_->setPivot(area->x + area->width / 2, area->y + area->height / 2);
}

void InAppStorePanel::initTransitions() {
    PanelObjects open;
    open[BACKGROUND] = backContainer_;
    PanelObjects close = open;
    // The monk joins just the closing set, which is copied from the opening one before this. It
    // may be null, then the background closes alone.
    if (monk_) close[StorePanelTransitionOut::MONK] = monk_;
    openTransition_ = PanelTransition::create<StorePanelTransition>(this, open);
    closeTransition_ = PanelTransition::create<StorePanelTransitionOut>(this, close);
    StoreReport::sound(OPEN_SOUND);
}

void InAppStorePanel::initialized() {
    // Stops a panel already disposed of from being reported as loaded.
    if (isDisposed()) return;
    StoreReport::tag("purchase", {{"store_load", "1"}, {data_.enterStoreReason, "1"}});
    StorePanelBase::initialized();
}

void InAppStorePanel::onPress(const platform::Event& event) {
    // Taps count only while the store is fully open and no purchase is awaited. The checks below
    // leave without changing anything, so a tap that cannot be served does not lock the store.
    if (!listening_ || pending_ || isDisposed() || state() != State::Open) return;
    const auto* tile = event.dataAs<StoreTileData>();
    IAppPurchaseAPI* billing = client();
    if (tile == nullptr || billing == nullptr || !billing->isSupported()) return;
    if (billing->getPurchasableItem(tile->key) == nullptr) return;
    auto keep = shared_from_this();
    showPreloader(PURCHASE_DIM);
    // Both flags must be set before buyItem(), because the client may answer inside that call; set
    // afterwards, they would undo endWaiting() and leave the store waiting.
    listening_ = false;
    pending_ = true;
    StoreReport::sound(BUY_SOUND);
    // One listener per client is enough for several purchases; adding it at each tap would handle
    // one answer more than once. When the client has changed, the old one is left first.
    if (followedClient_ != billing) {
        if (followedClient_ != nullptr) followedClient_->removeAllListeners(this);
        followedClient_ = billing;
        // The client can outlive the panel, so the callback tests this guard before it touches any
        // member.
        std::weak_ptr<int> life = life_;
        billing->addEventListener(InAppPurchaseEvents::PURCHASE_COMPLETE, this, [this, life](platform::Event& e) {
            if (!life.expired()) onBillingAnswer(e);
        });
    }
    // Each purchase reports with a context of its own.
    purchaseContext_ = analyticsObj_;
    // The copy keeps the opener's fields and gets its own transaction id and sku. It is a member,
    // not a local, because buyItem() is given its address.
    purchaseContext_.transactionId = BasePurchaseAPI::freshTransactionId();
    purchaseContext_.sku = tile->key;
    const std::string sku = tile->key;
    billing->buyItem(sku, &purchaseContext_);
    // An answer during buyItem() may have led to disposal, after which nothing more is reported or
    // scheduled.
    if (isDisposed()) return;
    StoreReport::tag("purchase", {{"purchase_complete", sku}, {data_.enterStoreReason, "1"}});
    // If the answer came during the call, pending_ is false again and no timeout is needed.
    if (pending_) {
        auto* runtime = platform::Runtime::current();
        if (runtime == nullptr) return;
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        billingTimer_ = runtime->callLater(BILLING_TIMEOUT_MS, [weak] {
            if (auto self = std::static_pointer_cast<InAppStorePanel>(weak.lock())) self->onBillingTimeout();
        });
    }
}

// Joins two sources: location and level come from whoever opened the store, the transaction's
// details from the answer.
PurchaseAnalyticsData InAppStorePanel::purchaseRecord(const InAppPurchaseCompleteData& answer) const {
    const IAnalyticsObject& done = answer.analytics;
    PurchaseAnalyticsData record;
    record.location = analyticsObj_.location;
    record.itemType = "SoftCurrency";
    record.action = done.action;
    record.transactionId = done.transactionId;
    record.transactionProvider = done.transactionProvider;
    record.paymentProvider = done.paymentProvider;
    record.currencyCode = done.currencyCode;
    record.itemKey = done.sku;
    // The billing client names the pack in the context it filled; the opener's context names no item.
    record.itemName = !done.itemName.empty() ? done.itemName : done.sku;
    record.itemQuantity = std::to_string(done.quantity);
    record.amount = answer.price;
    record.levelInGame = analyticsObj_.levelInGame;
    return record;
}

// Handles success and failure: both are tracked and end the wait, while the rest depends on state.
// pending_ is not asked, so an answer arriving after the timeout is still recorded and a late
// success still shows its panel.
void InAppStorePanel::onBillingAnswer(const platform::Event& event) {
    if (isDisposed()) return;
    const auto* answer = event.dataAs<InAppPurchaseCompleteData>();
    if (answer == nullptr) return;
    auto keep = shared_from_this();
    const IAnalyticsObject& done = answer->analytics;
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    if (analytics != nullptr) analytics->platform().trackPurchase(purchaseRecord(*answer), done.addGamePlayId);
    if (answer->state) {
        // The billing client has credited the coins already: nothing is added here.
        if (auto* storage = CommonManager::instance().localStorage()) {
            storage->saveValue(LocalStorageKey::LAST_PURCHASED_TIME, CoinStoreHooks::current().epochMs(), true);
        }
        if (auto* panels = CommonManager::instance().panelManager()) {
            panels->addPopUp(std::make_shared<PurchaseCompletePanel>(coinsOf(done.sku)), true, false);
        }
        if (IAnalyticsCollector* collector = StoreReport::collector())
            collector->inAppStorePanelSummary().addPurchasedItem(done.sku);
        StoreReport::custom("SaleRTB",
                            {{"EventId", platform::Settings::get(SALE_TOKEN_SETTING, "")}, {"Revenue", answer->price}});
        // Remembered for onCloseScreen(), which reports a cancelled visit when nothing was bought.
        purchaseSmth_ = true;
    }
    endWaiting();
}

void InAppStorePanel::onBillingTimeout() {
    billingTimer_ = 0;
    if (isDisposed() || !pending_) return;
    auto keep = shared_from_this();
    // The wait ends before the error is shown, so the preloader is gone and the store takes taps
    // again behind the message. The empty callback means no question handler is passed.
    endWaiting();
    CoinStoreHooks::current().showStoreError(StoreMessagePanel::NO_ANSWER, {});
}

void InAppStorePanel::endWaiting() {
    // After an answer the timeout must not fire as well. When the timeout itself calls this, the
    // id is already 0.
    cancelTimer(billingTimer_);
    pending_ = false;
    listening_ = true;
    removePreloader();
}

void InAppStorePanel::simulatePressClose() {
    // Set before closing, so onFinishClosed() takes the panel off the stack even if it was opened
    // with autoClose false.
    autoClose_ = true;
    StorePanelBase::simulatePressClose();
}

bool InAppStorePanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void InAppStorePanel::onCloseScreen(platform::Event* event) {
    // A second close request while closing returns here, which keeps the sound, page view and
    // summary from being sent twice.
    if (state() == State::Closing || state() == State::Closed || isDisposed()) return;
    auto keep = shared_from_this();
    StoreReport::sound(CLOSE_SOUND);
    StorePanelBase::onCloseScreen(event);
    if (!purchaseSmth_) StoreReport::pageView("PurchaseCancel", analyticsObj_.addGamePlayId);
    if (auto* analytics = CommonManager::instance().analyticsManager())
        analytics->tagEventFromSummary("Coins Store - Summary");
}

void InAppStorePanel::onFinishClosed() {
    auto keep = shared_from_this();
    KivPanelEvent closed(KivPanelEvent::CLOSED);
    // Listeners hear of the closing before the panel leaves the stack. Without autoClose_ it stays
    // there, and removing it is left to other code.
    dispatchEvent(closed);
    if (autoClose_) removeFromStack();
}

void InAppStorePanel::dispose() {
    if (isDisposed()) return;
    cancelTimer(connectionTimer_);
    cancelTimer(billingTimer_);
    // The client must lose its listener while the panel still exists, since it is registered under
    // this pointer.
    if (followedClient_ != nullptr) {
        followedClient_->removeAllListeners(this);
        followedClient_ = nullptr;
    }
    destroyParts();
    if (title_) {
        title_->removeFromParent(true);
        title_.reset();
    }
    // A store opened from the in-game store leaves the shared pictures loaded. Otherwise they are
    // released after the parts that show them are destroyed.
    if (!data_.isCalledFromInGameStore) releaseStoreAssets();
    StorePanelBase::dispose();
}

}  // namespace quorvale
