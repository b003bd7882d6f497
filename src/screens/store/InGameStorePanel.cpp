/*
 * Runs the in-level store screen from its opening to its disposal. The constructor reports the
 * pause of play and starts following the store service, and dispose() undoes both.
 * constructCommon() builds the tiles, balance and monk and passes tile presses on from the screen.
 * onAddCoins() puts a coin store over the hidden screen, held in inAppStore_ until it closes or
 * this screen is disposed. Whether disposal counts as leaving without a purchase depends on two
 * flags, one set by the close path and one by the store's purchase event.
 */
#include "screens/store/InGameStorePanel.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "progress/gate/InAppStorePanelData.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/store/IRewardedVideo.hpp"
#include "screens/store/InAppStorePanel.hpp"
#include "screens/store/StoreItemRenderer.hpp"
#include "screens/store/StoreReport.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/transitions/StorePanelTransition.hpp"

namespace quorvale {

namespace {
// Without a current runtime the time is 0; dispose() clamps its subtraction, so a missing clock
// there gives 0 seconds in store.
std::uint64_t displayClock() {
    auto* runtime = platform::Runtime::current();
    return runtime != nullptr ? runtime->nowMs() : 0;
}
}  // namespace

// Level numbers in reports are 1-based: currentLevelIndex 0 is sent as "Level1" here. The purchase
// listener keeps only a weak reference to life_ and tests it before touching the screen. The first
// completed purchase is enough, so the listener then unsubscribes itself.
InGameStorePanel::InGameStorePanel(const InGameStorePanelData& data, IRewardedVideo* video)
    : data_(data), video_(video), store_(CommonManager::instance().store()) {
    panelName_ = PanelNames::IN_GAME_STORE;
    StoreReport::screen("Item Store");
    StoreReport::pageView("InGameStore", true);
    if (store_ != nullptr) {
        followingStore_ = true;
        std::weak_ptr<int> life = life_;
        store_->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [this, life](platform::Event&) {
            if (life.expired()) return;
            purchaseSmth_ = true;
            stopFollowingStore();
        });
    }
    if (auto* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackPauseGamePlay("Level" + std::to_string(data_.currentLevelIndex + 1), 0);
    }
}

// The store may be gone by now: the listener left behind only finds its guard expired.
InGameStorePanel::~InGameStorePanel() = default;

IRewardedVideo* InGameStorePanel::registryVideo() {
    // The cast gives nullptr both for a missing ads service and for one that does not implement
    // the rewarded-video interface.
    return dynamic_cast<IRewardedVideo*>(CommonManager::instance().adsManager());
}

std::string InGameStorePanel::levelText() const { return "Level " + std::to_string(data_.currentLevelIndex + 1); }

// Reached from the purchase listener and again from dispose(); the flag makes the second call do
// nothing.
void InGameStorePanel::stopFollowingStore() {
    if (!followingStore_) return;
    followingStore_ = false;
    if (store_ != nullptr) store_->removeEventListener(StoreEvent::PURCHASE_COMPLETE, this);
}

void InGameStorePanel::constructCommon() {
    timeStamp_ = displayClock();
    std::vector<StoreTileData> items;
    const auto& keys = data_.storeItemsKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) items.push_back({keys[i], static_cast<int>(i)});
    IRewardedVideo* video = video_;
    const std::string level = levelText();
    // The tile factory captures copies of the service pointer and the level text, not the screen
    // itself.
    buildStore([video, level] { return std::make_shared<StoreItemRenderer>(video, level); }, items);
    back_ = panelPicture();  // the board everything of this screen stands on

    auto context = std::make_shared<IAnalyticsObject>(StoreReport::context("InGameStore", "Purchase", "SoftCurrency"));
    context->levelInGame = levelText();
    addBalance(CurrencyBalance::make(true, false, CurrencyBalance::DEFAULT_BUTTON, std::string{},
                                     CurrencyBalance::DEFAULT_BACK, context));
    currencyBalance_->addEventListener(CurrencyBalanceEvent::PRESS, this,
                                       [this](platform::Event& e) { onAddCoins(e); });
    addMonk();
    StoreReport::tag("in_game_purchase",
                     {{"level_" + std::to_string(data_.currentLevelIndex + 1), "1"}, {"open_IG_store", "1"}});
    list_->addEventListener(StoreItemRendererEvents::PRESS_PURCHASE, this, [this](platform::Event& e) {
        if (isDisposed()) return;
        auto keep = shared_from_this();  // the flow removes the screen from inside this delivery
        StoreReport::sound(BUY_SOUND);
        // A new event carries the tile's data on, so listeners of the screen never need to know
        // the list.
        platform::Event press(StoreItemRendererEvents::PRESS_PURCHASE, false, e.data());
        dispatchEvent(press);
    });
}

// The smaller of the width and height fits wins, with 100 asset units of height kept free. With an
// asset factor of 1, a 960 by 640 stage and an 800 by 540 panel, the fits are 1.2 and 1.0, so f is
// 1.0. A panel without a size keeps f at 1. The grid fit runs last so that its scale stands.
void InGameStorePanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    double f = 1.0;
    if (panelWidth() > 0 && panelHeight() > 0) {
        f = std::min(W / panelWidth(), H / (panelHeight() + 100 * CommonConstants::ASSETS_SCALE_FACTOR));
    }
    layOut(f, f);
    fitGridWithButtons(f);
}

// The confirm and cancel buttons stand beside the outer tiles: the grid shrinks until both columns of
// them lie on the panel's inner board too.
void InGameStorePanel::fitGridWithButtons(double f) {
    // The widest confirm button is taken as the width of both side columns. With f = 1, a grid of
    // 600, buttons of 50 and room for 630, the needed 700 is too wide and the grid is scaled to
    // 630 / 700 = 0.9. A grid that already fits keeps the scale it has.
    if (!list_) return;
    double side = 0.0;
    for (const auto& tile : list_->tiles()) {
        const auto* renderer = dynamic_cast<const StoreItemRenderer*>(tile.get());
        if (renderer != nullptr && renderer->yes()) side = std::max(side, renderer->yes()->width());
    }
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    const double grid = 2.0 * StoreItemList::TILE_WIDTH() + 3.0 * StoreItemList::PADDING();
    const double room = panelWidth() - 2.0 * INNER_MARGIN * s;
    if (grid + 2.0 * side > room && grid + 2.0 * side > 0) list_->setScale(f * room / (grid + 2.0 * side));
}

// Only the opening gets a transition; closeTransition_ is left empty.
void InGameStorePanel::initTransitions() {
    PanelObjects objects;
    objects[BACKGROUND] = backContainer_;
    openTransition_ = PanelTransition::create<StorePanelTransition>(this, objects);
    closeTransition_.reset();
    StoreReport::sound(OPEN_SOUND);
}

bool InGameStorePanel::backButtonPressed() {
    // While the coin store covers this hidden screen, the key is reported as not handled here.
    if (!visible()) return false;
    simulatePressClose();
    return true;
}

// The state check keeps a repeated close from sending the cancel tag and sound twice. A removal by
// the game flow does not pass through here, so leftByPlayer_ stays false then.
void InGameStorePanel::onCloseScreen(platform::Event* event) {
    if (state() == State::Closing || state() == State::Closed || isDisposed()) return;
    StoreReport::tag("in_game_purchase",
                     {{"level_" + std::to_string(data_.currentLevelIndex + 1), "1"}, {"cancel_IG_store", "1"}});
    StoreReport::sound(CLOSE_SOUND);
    auto keep = shared_from_this();
    // Left without buying: said once the store has gone (disposal comes at the end of this turn).
    leftByPlayer_ = true;
    KivPanel::onCloseScreen(event);
}

void InGameStorePanel::onAddCoins(const platform::Event& event) {
    // An open coin store makes further presses do nothing. The panel manager is checked before
    // hiding, since otherwise the screen would vanish with nothing opened over it.
    if (isDisposed() || inAppStore_) return;
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return;
    setVisible(false);
    StoreReport::tag("purchase", {{"purchase_start", "1"}, {"add_coins", "1"}});
    if (IAnalyticsCollector* collector = StoreReport::collector()) {
        collector->inAppStorePanelSummary().originatingLocation = InAppStorePanelData::REASON_ADD_COINS;
    }
    InAppStorePanelData data;
    data.enterStoreReason = InAppStorePanelData::REASON_ADD_COINS;
    data.isCalledFromInGameStore = true;
    IAnalyticsObject context;
    if (const auto* press = event.dataAs<CurrencyBalanceEventData>(); press != nullptr && press->analyticsObj) {
        // The press's context is copied, so setting addGamePlayId below leaves the sender's object
        // unchanged.
        context = *press->analyticsObj;
    }
    context.addGamePlayId = true;
    inAppStore_ = std::make_shared<InAppStorePanel>(data, true, context);
    // The coin store's close is what makes this screen visible again; the reference is dropped
    // too, which lets the next press open a new one.
    inAppStore_->addEventListener(KivPanelEvent::CLOSED, this, [this](platform::Event&) {
        if (inAppStore_) inAppStore_->removeAllListeners(this);
        inAppStore_.reset();
        if (!isDisposed()) setVisible(true);
    });
    StoreReport::screen("Coin Store");
    panels->addPopUp(inAppStore_, true, false);
}

void InGameStorePanel::closeCoinStore() {
    if (!inAppStore_) return;
    // The member is emptied and the listeners are removed before the pop-up goes, so a closed
    // event sent during the removal cannot show this screen again in the middle of its disposal.
    auto store = std::move(inAppStore_);
    inAppStore_.reset();
    store->removeAllListeners(this);
    if (auto* panels = CommonManager::instance().panelManager(); panels != nullptr && panels->isPopUp(store.get())) {
        panels->removePopUp(store.get(), true);
    }
}

// A second call returns at once, so the resume record and page views are sent once per screen.
void InGameStorePanel::dispose() {
    if (isDisposed()) return;
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    if (analytics != nullptr)
        analytics->platform().trackResumeGamePlay("Level" + std::to_string(data_.currentLevelIndex + 1));
    stopFollowingStore();
    StoreReport::pageView("GameContinue", true);
    if (analytics != nullptr) {
        const std::uint64_t now = displayClock();
        if (IAnalyticsCollector* collector = analytics->collector()) {
            // Whole seconds, rounded down: opened at 5000 ms and disposed at 17900 ms gives 12.
            // The value has to be written before the summary is tagged below.
            collector->inGameStorePanelSummary().timeInStore =
                static_cast<unsigned>((now > timeStamp_ ? now - timeStamp_ : 0) / 1000);
        }
        analytics->tagEventFromSummary("Item Store - Summary");
    }
    if (leftByPlayer_ && !purchaseSmth_) StoreReport::pageView("PurchaseVirtualCancel", true);
    // Everything that shows the store's pictures goes before the pictures do.
    closeCoinStore();
    destroyParts();
    releaseStoreAssets();
    StorePanelBase::dispose();
}

}  // namespace quorvale
