/*
 * Shows why an attempt failed and, when the store has a price for it, offers a revive for coins.
 * The base panel drives the construction, layout, transitions and closing through the overrides
 * here. A press on the revive button buys from the store, whose completion event sets
 * saveMeThisTime_ and closes the screen; onFinishClosed() then hands that flag to the caller. The
 * button's listener and the store's listeners are tracked separately, by reviveHooked_ and store_,
 * so that each can be dropped more than once without harm.
 */
#include "screens/results/LevelFailPanel.hpp"

#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Image.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/common/ScreenWords.hpp"
#include "screens/results/LevelFailConstants.hpp"
#include "screens/results/LevelFailTransitions.hpp"
#include "screens/results/SaveVevadBuyButton.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

namespace {
std::string levelInGame() {
    // Levels count from 0 inside and from 1 in the reports: level 6 gives "Level 7". Without a
    // floors manager it is "Level 1".
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    return "Level " + std::to_string((floors != nullptr ? floors->currentLevelPlay() : 0) + 1);
}
}  // namespace

LevelFailPanel::LevelFailPanel(LevelFailPanelData data) : data_(std::move(data)) {
    panelName_ = PanelNames::LEVEL_FAIL;
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagScreen("Level Fail");
        analytics->platform().trackPageView("GameEndFail", true);
    }
}

// Falls and monsters share one analytics reason. Any other type gives an empty string, on which
// constructCommon() leaves the collector's summary as it was.
std::string LevelFailPanel::failureReason(const std::string& failType) {
    if (failType == "time_is_over") return ILevelCompleteSummary::REASON_OUT_OF_TIME;
    if (failType == "killed_by_falling" || failType == "killed_by_monster") return ILevelCompleteSummary::REASON_KILLED;
    return {};
}

// Only the three known types become part of a word key; the rest share one general word, so an
// unknown type never makes a key of its own.
std::string LevelFailPanel::reasonWord(const std::string& failType) {
    if (failType == "time_is_over" || failType == "killed_by_falling" || failType == "killed_by_monster") {
        return REASON_PREFIX + failType;
    }
    return OTHER_REASON_WORD;
}

// The store's listeners capture this, so they must be gone before the object is. After dispose()
// there is nothing left to remove.
LevelFailPanel::~LevelFailPanel() { stopListeningToStore(); }

// The monster's type is appended unchecked: "bat" gives "fail_monster_bat", for which there may be
// no picture. constructCommon() handles that case by falling back to "fail".
std::string LevelFailPanel::failPicture(const std::string& failType, const std::string& monsterType) {
    if (failType == "time_is_over") return "fail_by_time";
    if (failType == "killed_by_falling") return "fail_fall";
    if (failType == "killed_by_monster") return "fail_monster_" + monsterType;
    return "fail";
}

void LevelFailPanel::constructCommon() {
    KivPanel::constructCommon();
    if (IStore* store = CommonManager::instance().store()) price_ = store->getCost(REVIVE_KEY, COINS);
    // Without a price the store cannot sell the revive: no offer rather than a button that always fails.
    if (price_ >= 0) {
        // A price of 0 still makes an offer. Everywhere else a null btSaveMe_ means that there is
        // none.
        btSaveMe_ = DefaultBuyButton::create<SaveVevadBuyButton>(REVIVE_ICON, price_, PRICE_FONT, REVIVE_UP,
                                                                 REVIVE_DOWN, PRICE_ICON);
    }
    failImageName_ = failPicture(data_.failType, data_.monsterType);
    const std::string reason = failureReason(data_.failType);
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    if (IAnalyticsCollector* collector = analytics != nullptr ? analytics->collector() : nullptr;
        collector && !reason.empty()) {
        collector->levelCompleteSummury().failureReason = reason;
    }
    failImage_ = namedImage(failImageName_);
    // The comparison saves a second search when the general picture itself was the one not found.
    // In that case failImage_ stays null and the screen goes on without a picture.
    if (!failImage_ && failImageName_ != failPicture("", "")) {
        // A monster without its own picture still gets the general one.
        failImageName_ = failPicture("", "");
        failImage_ = namedImage(failImageName_);
    }
    if (failImage_) {
        failImage_->setTouchable(false);
        addChild(failImage_);
    }
    // This context describes coins bought through the balance. The revive is a different kind of
    // purchase, and onRevive() builds its own context with its own transaction id.
    auto context = std::make_shared<IAnalyticsObject>();
    context->transactionId = BasePurchaseAPI::freshTransactionId();
    context->levelInGame = levelInGame();
    context->location = "EndGame";
    context->type = "Purchase";
    context->itemType = "SoftCurrency";
    context->addGamePlayId = true;
    currencyBalance_ = CurrencyBalance::make(true, true, CurrencyBalance::DEFAULT_BUTTON, std::string{},
                                             CurrencyBalance::DEFAULT_BACK, context);
    addChild(currencyBalance_);
    addWords();
    if (btClose_) addChild(btClose_);  // above the picture and the balance
    if (btSaveMe_) addChild(btSaveMe_);
}

void LevelFailPanel::alignBeforeTransition() {
    KivPanel::alignBeforeTransition();
    // The parts take the board's scale, so that they keep their proportion to it; without a board
    // they stay at full size.
    const double s = back_ ? back_->scaleX() : 1.0;
    for (platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(currencyBalance_.get()),
                                          static_cast<platform::DisplayObject*>(failImage_.get()),
                                          static_cast<platform::DisplayObject*>(btSaveMe_.get())}) {
        if (part != nullptr) part->setScale(s);
    }
    alignWords(s);
}

// On the board, so they rise and drop with it: why above the picture, what the buttons do below them.
void LevelFailPanel::addWords() {
    // The labels are sized as shares of the board: on one 500 wide the title gets 300 and the
    // reason 350. alignWords() later applies the board's scale and sets the positions.
    const double bw = back_ ? back_->width() : 0.0;
    const double bh = back_ ? back_->height() : 0.0;
    title_ = wordLabel(TITLE_WORD, bw * 0.6, bh * 0.1, bh * 0.085);
    reason_ = wordLabel(reasonWord(data_.failType), bw * 0.7, bh * 0.08, bh * 0.065);
    // The hint depends on btSaveMe_, so the button has to be created before the words.
    hint_ = wordLabel(btSaveMe_ ? HINT_WORD : HINT_NO_REVIVE_WORD, bw * 0.8, bh * 0.07, bh * 0.05);
    for (const auto& word : {title_, reason_, hint_}) backContainer_->addChild(word);
}

void LevelFailPanel::alignWords(double s) {
    if (!back_) return;
    const double bw = back_->width();
    const double bh = back_->height();
    // Shares of the board's height, in the order of the loop below: on a board 400 high the words
    // start at 44, 88 and 320.
    const double tops[] = {0.11, 0.22, 0.8};
    int i = 0;
    for (const auto& word : {title_, reason_, hint_}) {
        word->setScale(s);
        // Centred by the width read after scaling: a word 240 wide on a board of 600 starts at
        // 180.
        word->setPosition((bw - word->width()) * 0.5, bh * tops[i++]);
    }
}

void LevelFailPanel::initTransitions() {
    // Parts that were not created get no entry, so the transitions must cope with a missing key.
    PanelObjects objects;
    if (btClose_) objects[LevelFailConstants::CLOSE_BUTTON] = btClose_;
    if (btSaveMe_) objects[LevelFailConstants::SAVE_ME_BUTTON] = btSaveMe_;
    if (failImage_) objects[LevelFailConstants::FAIL_IMG] = failImage_;
    if (backContainer_) objects[LevelFailConstants::BACKGROUND] = backContainer_;
    if (currencyBalance_) objects[LevelFailConstants::CURRENCY_BALANCE] = currencyBalance_;
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(OPEN_SOUND);
    openTransition_ = PanelTransition::create<LevelFailTransitionIn>(this, objects);
    closeTransition_ = PanelTransition::create<LevelFailTransitionOut>(this, objects);
}

void LevelFailPanel::initialized() {
    // A screen already disposed must not get its listener back.
    if (isDisposed()) return;
    hookRevive(true);
    KivPanel::initialized();
}

// Calling it twice with the same value changes nothing, so the purchase, close and dispose paths
// can each call it without knowing the button's state. It needs btSaveMe_, and so must run before
// the button is released.
void LevelFailPanel::hookRevive(bool on) {
    if (!btSaveMe_ || on == reviveHooked_) return;
    reviveHooked_ = on;
    if (on) {
        btSaveMe_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onRevive(); });
    } else {
        btSaveMe_->removeEventListener(Button::TRIGGERED, this);
    }
}

void LevelFailPanel::listenToStore() {
    IStore* store = CommonManager::instance().store();
    if (store == nullptr || store_ != nullptr) return;  // once for the screen's life
    // Kept so that stopListeningToStore() removes the listeners from the very store they were
    // added to.
    store_ = store;
    store->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [this](platform::Event& event) {
        const auto* done = event.dataAs<PurchaseCompleteData>();
        // Purchases of other items are ignored, and so is a second completion, which would
        // otherwise start the close again.
        if (done == nullptr || done->key != REVIVE_KEY || saveMeThisTime_) return;
        saveMeThisTime_ = true;
        onCloseScreen(nullptr);
    });
    store->addEventListener(StoreEvent::PURCHASE_FAILED, this, [this](platform::Event&) {
        // The button comes back only while the screen is open; once the close has begun it stays
        // dead. The event's item is not looked at, as hooking a button that is already hooked does
        // nothing.
        if (state() == State::Open) hookRevive(true);
    });
}

void LevelFailPanel::stopListeningToStore() {
    if (store_ == nullptr) return;
    store_->removeAllListeners(this);
    store_ = nullptr;
}

void LevelFailPanel::onRevive() {
    if (lockedFromDestroy_) return;
    // Unhooked before the purchase, so that a second press cannot buy twice. The listeners must
    // also be in place by then, or the store's answer would be missed.
    hookRevive(false);
    listenToStore();
    // With no store no failure event will ever hook the button again, so it is done here.
    if (store_ == nullptr) {
        hookRevive(true);
        return;
    }
    // A completed purchase closes the screen from inside purchase(), which may drop the last
    // reference to it; keep lets the lines after the call still read members.
    auto keep = weak_from_this().lock();
    IAnalyticsObject context;
    context.transactionId = BasePurchaseAPI::freshTransactionId();
    context.levelInGame = levelInGame();
    context.location = "GameEnd";
    context.type = "PurchaseVirtual";
    context.itemType = "Consumable";
    context.sku = REVIVE_KEY;
    context.quantity = 1;
    context.itemName = REVIVE_KEY;
    context.addGamePlayId = true;
    // Compared after the call, so that only a purchase completed by this press is reported, under
    // the same transaction id the store was given.
    const bool before = saveMeThisTime_;
    // The store answers inside the call.
    store_->purchase(REVIVE_KEY, 1, COINS, 0, &context);
    if (saveMeThisTime_ && !before) reportRevive(context.transactionId);
}

void LevelFailPanel::reportRevive(const std::string& transactionId) {
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    if (analytics == nullptr) return;
    // The reported price is the one read in constructCommon(), which is also the one on the
    // button.
    analytics->platform().trackPurchaseVirtual(
        PurchaseVirtualAnalyticsData::oneBoughtWithCoins("GameEnd", REVIVE_KEY, "PlayContinue", transactionId,
                                                         "SoftCurrency", price_),
        true);
}

bool LevelFailPanel::backButtonPressed() {
    // On the desktop the back key gives the attempt up, as next does, instead of leaving the game.
    simulatePressClose();
    return true;
}

void LevelFailPanel::onCloseScreen(platform::Event* event) {
    // A press during the closing animation must not buy a revive.
    hookRevive(false);
    KivPanel::onCloseScreen(event);
}

// isReplayLevel is true however the screen was closed; saveMe alone tells a bought revive from an
// attempt given up.
void LevelFailPanel::onFinishClosed() {
    ResultPanelCloseData data;
    data.panelFrom = PanelNames::LEVEL_FAIL;
    data.saveMe = saveMeThisTime_;
    data.isReplayLevel = true;
    finishWith(std::move(data));
}

void LevelFailPanel::dispose() {
    if (isDisposed()) return;
    // Comes before the button is released, since hookRevive() does nothing without one.
    hookRevive(false);
    if (btSaveMe_) {
        btSaveMe_->destroy();
        btSaveMe_->removeFromParent(true);
        btSaveMe_.reset();
    }
    if (failImage_) {
        failImage_->removeFromParent(true);
        failImage_.reset();
    }
    // The loop goes over the members' addresses, so that reset() clears the members themselves and
    // not copies.
    for (auto* word : {&title_, &reason_, &hint_}) {
        if (*word) (*word)->removeFromParent(true);
        word->reset();
    }
    if (currencyBalance_) {
        currencyBalance_->destroy();
        currencyBalance_->removeFromParent(true);
        currencyBalance_.reset();
    }
    // A late answer from the store must not reach a screen whose parts are gone.
    stopListeningToStore();
    KivPanel::dispose();
}

}  // namespace quorvale
