/*
 * Runs the rage meter screen from loading to disposal. Setup is a chain of callbacks: sound pack,
 * then character animations, then the base panel's construction, layout and opening move. After
 * that the shared RageListDispatcher carries row presses in and the end of the row animations
 * back. A purchase refreshes rage_ and replays the charge on the list and the character together.
 * Play and close are one-way: playPressed_ and closing_ are set first, and the delayed calls and
 * late events that arrive afterwards check such flags before acting.
 */
#include "screens/rage/RagePanel.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IDailyRewardsManager.hpp"
#include "app/api/IDepot.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/DepotKey.hpp"
#include "app/core/Trace.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "platform/Juggler.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/rage/RageItem.hpp"
#include "progress/store/StoreEvent.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/common/Placement.hpp"
#include "screens/rage/CurrentLevel.hpp"
#include "screens/rage/RageAdverts.hpp"
#include "screens/rage/RageList.hpp"
#include "screens/rage/RageListDispatcher.hpp"
#include "screens/rage/RageListEvent.hpp"
#include "screens/rage/RageRow.hpp"
#include "screens/rage/RageRules.hpp"
#include "screens/rage/RageTransition.hpp"
#include "screens/rage/Retire.hpp"
#include "screens/rage/VevadAnimations.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

namespace {

const std::vector<std::string> kSwipeSounds{"gestureMoveSwipe1", "gestureMoveSwipe2", "gestureMoveSwipe3"};
// Each of these events ends the wait for an interstitial and leads to begin(). A failed load
// counts as an end too, so the start is still recorded when no advert appears.
const std::vector<std::string> kInterstitialEnds{IRageAdverts::LOADING_FAIL, IRageAdverts::DISMISS_AD,
                                                 IRageAdverts::CLOSE_AD, IRageAdverts::CLICK_AD};
const std::vector<std::string> kVideoEnds{IRageAdverts::AD_CLICKED, IRageAdverts::AD_FAILED, IRageAdverts::AD_ERROR,
                                          IRageAdverts::AD_STOPPED};

void playSound(const std::string& name) {
    if (ISoundManager* sound = CommonManager::instance().soundManager()) sound->playSound(name);
}

// The generator is static, so it is seeded once and later calls continue its sequence. The
// remainder keeps the index inside the list: with three sounds it is 0, 1 or 2.
void playSwipeSound() {
    static std::minstd_rand random(std::random_device{}());
    playSound(kSwipeSounds[random() % kSwipeSounds.size()]);
}

// Missing storage and a null stored value both come back as nullopt, so the rating rule has a
// single "not stored" case to handle.
std::optional<std::string> storedText(ILocalStorage* storage, const std::string& key) {
    if (storage == nullptr) return std::nullopt;
    LocalValue value = storage->getValue(key);
    if (value.isNull()) return std::nullopt;
    return value.textForm();
}

platform::TweenTarget targetOf(const std::shared_ptr<platform::DisplayObject>& object) {
    return platform::TweenTarget(object);
}

}  // namespace

// rage_ is read before obtained_ because it is the upper bound of the clamp: 5 obtained powers at
// rage level 3 count as 3. The level must not be negative, since std::clamp needs its lower bound
// to be no greater than the upper one.
RagePanel::RagePanel(const RagePanelData& data, RageScreenHooks hooks) : data_(data), hooks_(std::move(hooks)) {
    panelName_ = PanelNames::RAGE;
    rage_ = currentRage();
    obtained_ = std::clamp(data_.numObtainedRages, 0, rage_);
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        if (IAnalyticsCollector* collector = analytics->collector()) {
            IRagePanelSummary& summary = collector->ragePanelSummary();
            const auto [stage, level] = summaryPackage();
            summary.floorId = stage;
            summary.levelId = level;
            IUserInventory* inventory = CommonManager::instance().inventory();
            // Coins and rage are noted here, before this screen can sell anything, so the summary
            // keeps the values the player came in with.
            summary.originalCoins = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::CURRENCY_SOFT) : 0;
            summary.originalRage = rage_;
        }
        analytics->onTagScreen("Rage Panel");
        analytics->platform().trackPageView("RagePanel");
    }
}

RagePanel::~RagePanel() {
    if (!isDisposed()) dispose();
}

// Gives the floor id first and the level id second, for the level index the screen was opened
// with. Without a floors manager both are empty strings, and an unknown floor id is empty as well.
std::pair<std::string, std::string> RagePanel::summaryPackage() const {
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    if (floors == nullptr) return {};
    return {floors->getFloorIdByGlobalIndex(data_.currentLevelIndex).value_or(""),
            floors->getLevelIdByGlobalIndex(data_.currentLevelIndex)};
}

int RagePanel::currentRage() const {
    IUserInventory* inventory = CommonManager::instance().inventory();
    return inventory != nullptr ? inventory->getQuantity(CatalogItemKey::RAGE_LEVEL) : 0;
}

int RagePanel::powerCount() const {
    IRageManager* rages = CommonManager::instance().rageManager();
    return rages != nullptr ? static_cast<int>(rages->rages().size()) : 0;
}

// The floors manager's current level wins over the index the screen was opened with, which is only
// the fallback. Indexes start at zero and the text at one: index 6 gives "Level 7" with the space
// and "Level7" without.
std::string RagePanel::levelText(bool withSpace) const {
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    const int index = floors != nullptr ? floors->currentLevelPlay() : data_.currentLevelIndex;
    return std::string(withSpace ? "Level " : "Level") + std::to_string(index + 1);
}

// Turns false as soon as close() starts, while the object and its parts still exist for the
// closing move. Callbacks that would start new work check this; clean-up that must still run
// during closing checks isDisposed() alone.
bool RagePanel::alive() const { return !isDisposed() && !closing_; }

void RagePanel::pushdAssetsToLoadQueue() {
    std::string folder = FOLDER;
    // FOLDER must contain "{0}": without it find returns npos and replace throws. The scale factor
    // is cut to a whole number, so a factor of 2 puts "2" into the path.
    folder.replace(folder.find("{0}"), 3, std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)));
    // The atlas stays loaded after the first opening (its picture is freed while the screen is gone);
    // the libraries are disposed with the screen, so only they are loaded again.
    if (assets_ != nullptr && assets_->hasAtlas(ATLAS)) {
        folder += "/" + ANIMATIONS_FOLDER;
        atlasesToRestore_.push_back(ATLAS);
    }
    preloadAssetsList_.emplace_back(std::filesystem::path(folder));
}

// Only starts the chain; the base construct() waits until onNinjaReady(). The listener is added
// before the load is requested, so an answer given inside that call is heard too. Without a sound
// manager the chain goes on at once.
void RagePanel::construct() {
    if (!alive()) return;
    ISoundManager* sound = CommonManager::instance().soundManager();
    if (sound == nullptr) {
        onSoundPack();
        return;
    }
    sound->addEventListener(SoundManagerEvent::SOUNDS_PACK_LOADED, this, [this](platform::Event&) { onSoundPack(); });
    sound->loadSoundsPack(SOUND_PACK);
}

void RagePanel::onSoundPack() {
    if (ISoundManager* sound = CommonManager::instance().soundManager()) {
        sound->removeEventListener(SoundManagerEvent::SOUNDS_PACK_LOADED, this);
    }
    // The panel may have been closed while the sounds were loading. The check on ninja_ keeps a
    // repeated event from building a second set of animations.
    if (!alive() || ninja_) return;
    ninja_ = std::make_shared<VevadAnimations>();
    // READY is subscribed before init(), so it is not missed if init() finishes at once.
    ninja_->addEventListener(VevadAnimations::READY, this, [this](platform::Event&) { onNinjaReady(); });
    ninja_->init();
}

void RagePanel::onNinjaReady() {
    if (ninja_) ninja_->removeEventListener(VevadAnimations::READY, this);
    if (!alive()) return;
    KivPanel::construct();
    // Touches on the overlay never close this screen.
    constructed_ = false;
}

// Builds the parts in drawing order, later children above earlier ones. ninja_ is used without a
// check, so it must exist by now; onNinjaReady() is what lets the base construction begin.
void RagePanel::constructCommon() {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    background_ = namedImage(BACKGROUND);
    if (background_) backContainer_->addChild(background_);
    // Without a play button play_ stays null, which is why the layout and the later steps test it
    // before use.
    if (data_.showPlayButton) {
        play_ = std::make_shared<Button>();
        if (auto skin = namedImage(data_.levelSucceed ? PLAY_SKIN : REPLAY_SKIN)) play_->setDefaultSkin(skin);
        backContainer_->addChild(play_);
    }
    // The character is added after the play button and so lies above it; if it took touches it
    // could block the button.
    ninja_->setTouchable(false);
    backContainer_->addChild(ninja_);

    auto context = std::make_shared<IAnalyticsObject>();
    context->location = "RagePanel";
    context->type = "Purchase";
    context->transactionId = BasePurchaseAPI::freshTransactionId();
    context->levelInGame = levelText(true);
    context->itemType = "SoftCurrency";
    context->addGamePlayId = false;
    balance_ = CurrencyBalance::make(true, true, BALANCE_BUTTON, std::string(), BALANCE_BACK, context);
    backContainer_->addChild(balance_);

    badge_ = std::make_shared<CurrentLevel>();
    int stars = 0;
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    IUserInventory* inventory = CommonManager::instance().inventory();
    if (floors != nullptr && inventory != nullptr) {
        const std::string levelId = floors->getLevelIdByGlobalIndex(data_.currentLevelIndex);
        // The star count stays 0 when a manager or the level id is missing. The badge then gets
        // the level number counted from one and a star count held within 0 to 3.
        if (!levelId.empty()) stars = inventory->getQuantity(CatalogItemKey::getLevelStarKeyFrom(levelId));
    }
    badge_->init(std::to_string(data_.currentLevelIndex + 1), std::clamp(stars, 0, 3));
    backContainer_->addChild(badge_);

    menu_ = std::make_shared<Button>();
    if (auto skin = namedImage(MENU_SKIN)) menu_->setDefaultSkin(skin);
    // The menu button is created even when it is not offered, just hidden, so layout and listeners
    // can use it without a null check. It becomes null only after onPlay() has retired it or on
    // disposal.
    menu_->setVisible(data_.showPlayButton);
    backContainer_->addChild(menu_);

    list_ = KivTileList::create<RageList>(ROWS, 1, static_cast<int>(TILE_WIDTH * s), static_cast<int>(TILE_HEIGHT * s));
    // Handles one infinite rage purchase: the first event that carries purchase data removes the
    // listener, while an event without data leaves it in place. The data is copied so the handler
    // does not depend on the event's payload.
    list_->addEventListener(RageListEvent::PURCHASE_INFINITY_COMPLETE, this, [this](platform::Event& e) {
        if (const auto* data = e.dataAs<PurchaseCompleteData>()) {
            list_->removeEventListener(RageListEvent::PURCHASE_INFINITY_COMPLETE, this);
            const PurchaseCompleteData copy = *data;
            onPurchaseComplete(copy);
        }
    });
    // The list is a sibling placed directly above backContainer_, not a child of it, so that the
    // transition can move the two separately.
    addChildAt(list_, getChildIndex(backContainer_.get()) + 1);
    buildRows();
}

// The list runs from the last power at the top to the first at the bottom, the reverse of the
// manager's order. With 5 powers, row 0 takes rages()[4] and row 4 takes rages()[0]. The manager
// is used without a check inside the loop because powerCount() gives 0 when there is none.
void RagePanel::buildRows() {
    IRageManager* rages = CommonManager::instance().rageManager();
    const int count = powerCount();
    const RageRules::RowsPlan plan = RageRules::planRows(count, rage_, obtained_, data_.levelSucceed);
    std::vector<std::any> rows;
    newKeys_.clear();
    for (int r = 0; r < count; ++r) {
        auto row = std::make_shared<RageRow>();
        row->rage = rages->rages()[static_cast<std::size_t>(count - 1 - r)];
        row->justrecieved = plan.rows[static_cast<std::size_t>(r)].justrecieved;
        row->showPointer = plan.rows[static_cast<std::size_t>(r)].showPointer;
        // The keys are gathered in row order from the top, so the highest new power comes first.
        // initialized() hands them to chargeUp() after its delay.
        if (row->justrecieved) newKeys_.push_back(row->rage->key());
        rows.emplace_back(row);
    }
    list_->setDataProvider(std::move(rows));
    if (count > 0) list_->scrollToIndex(plan.scrollIndex);
}

// Sizes every part for the stage and places it for the opening move. Play, menu and badge are
// parked at y = H, just below the stage, while their resting heights go into playY_, menuY_ and
// badgeY_; onOpeningDone() slides them there.
void RagePanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    const double b = 5 * s;
    // The unscaled size of the picture, read before any scale is set. Without a picture the stage
    // size stands in, which makes k equal to 1. A picture 1000 high on a stage 750 high gives
    // 0.75.
    const double ownW = background_ && background_->texture() ? background_->width() : W;
    const double ownH = background_ && background_->texture() ? background_->height() : H;
    const double k = ownH > 0 ? H / ownH : 1.0;
    const double listScale = list_->listHeight() > 0 ? H / list_->listHeight() : 1.0;
    list_->setScale(listScale);
    list_->setPosition(0, 0);
    if (background_) {
        background_->setScale(k);
        // The background takes the width the scaled list leaves free. With a stage 1000 wide, a
        // tile 300 wide and a list scale of 1.2, that is 1000 - 360 = 640. The maximum keeps it
        // from going negative on a narrow stage.
        background_->setWidth(std::max(0.0, W - TILE_WIDTH * s * listScale));
        background_->setPosition(W - background_->width(), 0);
    }
    ninja_->setScale(k);
    ninja_->setPosition(0.6 * W, 0.5 * H);
    // The smaller of two limits, one from the width and one from the height. A stage 1000 wide
    // with a picture 1100 wide gives 0.5, which wins over a k of 0.75.
    balance_->setScale(std::min(0.55 * W / ownW, k));
    placeTopRight(*balance_, W - b, b);
    if (play_) {
        play_->setScale(k);
        play_->setX(W - play_->width() - b);
        playY_ = H - play_->height() - b;
        play_->setY(H);
    }
    menu_->setScale(k);
    // Scales are set before widths and heights are read, because the positions depend on the
    // scaled sizes. The menu's bottom edge rests one and a half of its heights above the stage's
    // bottom, and the badge stands against its left side.
    menu_->setX(W - menu_->width() - 1.2 * b);
    menuY_ = H - 2.5 * menu_->height();
    menu_->setY(H);
    badge_->setScale(0.8 * k);
    badge_->setX(menu_->x() - badge_->width());
    badgeY_ = menuY_ - 2 * s;
    badge_->setY(H);
}

// Both transitions are built now over the same two objects. They must not run together, so close()
// destroys the opening one if it is still moving.
void RagePanel::initTransitions() {
    playSound("ragePanelTransitionIn");
    PanelObjects objects{{RageTransition::BACKGROUND, backContainer_}, {RageTransition::RAGE_LIST, list_}};
    openTransition_ = PanelTransition::create<RageTransition>(this, objects, true);
    closeTransition_ = PanelTransition::create<RageTransition>(this, objects, false);
}

// Connects input and starts the opening animations. The dispatcher is shared and outlives the
// panel, so what is subscribed here under this has to be removed in dispose().
void RagePanel::initialized() {
    KivPanel::initialized();
    if (!alive()) return;
    list_->initialize();
    if (play_) play_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onPlay(); });
    menu_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { close(); });
    auto& dispatcher = RageListDispatcher::instance();
    // One handler serves both kinds of price button; the key in the event says what is bought.
    auto onBuy = [this](platform::Event& e) {
        if (const auto* data = e.dataAs<RageKeyData>()) purchase(data->key);
    };
    dispatcher.addEventListener(RageListEvent::PRESS_BUY_RAGE, this, onBuy);
    dispatcher.addEventListener(RageListEvent::PRESS_BUY_UNLOCK, this, onBuy);
    dispatcher.addEventListener(RageListEvent::PRESS_FOR_REVIEW, this, [this](platform::Event& e) {
        if (const auto* data = e.dataAs<RageKeyData>()) ninja_->showByRageKey(data->key);
    });
    if (data_.levelSucceed) {
        playSwipeSound();
        ninja_->showByTypes({VevadAnimations::RUN_INTO});
    } else {
        playSound("ragePanelFallIn");
        ninja_->showByType(VevadAnimations::COOL_DOWN);
    }
    // With new powers the opening counts as done only when the list reports the end of its
    // animations, so the listener is in place before the delayed charge starts. Without new powers
    // nothing would send that report, so the step is called directly.
    if (obtained_ > 0) {
        dispatcher.addEventListener(RageListEvent::COMPLETE_RAGE_LIST_ANIMATION, this,
                                    [this](platform::Event&) { onOpeningDone(); });
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        delays_.push_back(platform::Runtime::get().juggler().delayCall(
            [weak] {
                // The delayed call holds only a weak pointer, so it does not keep the panel alive,
                // and it does nothing once closing has begun.
                if (auto self = std::static_pointer_cast<RagePanel>(weak.lock()); self && self->alive()) {
                    self->chargeUp(self->newKeys_);
                }
            },
            CHARGE_UP_DELAY));
    } else {
        onOpeningDone();
    }
}

// Plays one charge for the given powers: the rows fill, the character acts and a flash covers the
// background when its sequence nears the end. Used for powers gained in the level and for those
// bought here.
void RagePanel::chargeUp(const std::vector<std::string>& keys) {
    IRageManager* rages = CommonManager::instance().rageManager();
    // A flash still waiting or fading from an earlier charge is reused. It starts invisible and
    // ignores touches, so it does not block the buttons beneath it. As a child of backContainer_
    // it lies below the list.
    if (!flash_) {
        flash_ =
            std::make_shared<platform::Quad>(CommonConstants::STAGE_WIDTH, CommonConstants::STAGE_HEIGHT, FLASH_COLOR);
        flash_->setAlpha(0);
        flash_->setTouchable(false);
        backContainer_->addChild(flash_);
    }
    // Locked powers still charge in the list, which gets the full set of keys, but the character
    // only performs unlocked ones.
    std::vector<std::string> unlocked;
    for (const std::string& key : keys) {
        auto rage = rages != nullptr ? rages->getRageByKey(key) : nullptr;
        if (rage && !rage->locked()) unlocked.push_back(key);
    }
    const std::vector<std::string> types = ninja_->getAnimationTypesFromRageKeys(unlocked);
    // The flash waits longer for each power the character shows: none gives 0.4 seconds, two give
    // 0.4 + 2 * 0.5 = 1.4.
    const double delay = 0.4 + 0.5 * static_cast<double>(types.size());
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    delays_.push_back(platform::Runtime::get().juggler().delayCall(
        [weak] {
            auto self = std::static_pointer_cast<RagePanel>(weak.lock());
            // Only disposal stops the flash, not closing, so a flash already due still shows while
            // the screen moves out.
            if (!self || self->isDisposed() || !self->flash_) return;
            auto flash = self->flash_;
            flash->setAlpha(1);
            auto fade = platform::Runtime::get().juggler().tween(targetOf(flash), 0.4);
            fade->animate("alpha", 0.0);
            // The quad is captured by value, so it stays valid until the fade ends. flash_ is
            // cleared only if it still points to this quad; the next chargeUp() then creates a new
            // one.
            fade->setOnComplete([weak, flash] {
                flash->removeFromParent(true);
                if (auto panel = std::static_pointer_cast<RagePanel>(weak.lock()); panel && panel->flash_ == flash) {
                    panel->flash_.reset();
                }
            });
        },
        delay));
    playSound("ragePanelChargeUp");
    list_->showIncreseRageLevel(keys);
    std::vector<std::string> sequence{VevadAnimations::FIRED_UP};
    sequence.insert(sequence.end(), types.begin(), types.end());
    ninja_->showByTypes(sequence);
}

// Reached directly or through the dispatcher. Removing the listener and setting openingDone_ make
// it run once, so charges bought later do not bring the offers back.
void RagePanel::onOpeningDone() {
    RageListDispatcher::instance().removeEventListener(RageListEvent::COMPLETE_RAGE_LIST_ANIMATION, this);
    if (openingDone_ || !alive()) return;
    openingDone_ = true;
    auto& juggler = platform::Runtime::get().juggler();
    if (!data_.showPlayButton) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        // Without a play button the screen closes itself. The id is kept so that close() and
        // dispose() can cancel the call, with 0 meaning none is pending; it is zeroed first so
        // that close() does not cancel a call already running.
        autoClose_ = platform::Runtime::get().callLater(AUTO_CLOSE_MS, [weak] {
            if (auto self = std::static_pointer_cast<RagePanel>(weak.lock())) {
                self->autoClose_ = 0;
                self->close();
            }
        });
        return;
    }
    if (play_) juggler.tween(targetOf(play_), 0.2)->animate("y", playY_);
    juggler.tween(targetOf(menu_), 0.3)->animate("y", menuY_);
    juggler.tween(targetOf(badge_), 0.3)->animate("y", badgeY_);
    offerRatingOrReward();
}

// Makes at most one offer: the daily reward is considered only when the rating prompt is not due.
// The attempt is stored for this level index even if no prompt hook is set.
void RagePanel::offerRatingOrReward() {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    const int i = data_.currentLevelIndex;
    if (RageRules::offerRatePrompt(i, storedText(storage, LocalStorageKey::BUILD_VERSION),
                                   storedText(storage, LocalStorageKey::GAME_RATED_VERSION),
                                   storedText(storage, LocalStorageKey::GAME_RATE_TRIED_IN_LEVEL))) {
        if (hooks_.openRatePrompt) {
            hooks_.openRatePrompt();
        } else {
            Trace::line("RagePanel: no rating prompt to offer at level index " + std::to_string(i));
        }
        // Written through at once: an offer must not come back after the application is killed.
        if (storage != nullptr) storage->saveValue(LocalStorageKey::GAME_RATE_TRIED_IN_LEVEL, std::to_string(i), true);
        return;
    }
    if (IDailyRewardsManager* rewards = CommonManager::instance().dailyRewards()) rewards->showPopUp();
}

// Starts the game flow once. playPressed_ also blocks purchases and the back button from here on.
// The advert rule runs at once, while PLAY_GAME is sent only after the play button has dropped
// away.
void RagePanel::onPlay() {
    if (playPressed_ || !alive()) return;
    playPressed_ = true;
    // Holds the panel until this function returns, in case something called along the way lets go
    // of the last other reference.
    auto keep = std::static_pointer_cast<RagePanel>(shared_from_this());
    auto& registry = CommonManager::instance();
    if (IFloorsManager* floors = registry.floorsManager()) floors->setCurrentLevelPlay(data_.currentLevelIndex);
    if (IAnalyticsManager* analytics = registry.analyticsManager()) {
        // A new attempt: the events from here on carry a fresh game-play id.
        analytics->setGamePlayId(BasePurchaseAPI::freshTransactionId());
        analytics->platform().trackPageView("GameStart", true);
    }
    playSound(CLICK_SOUND);
    play_->removeEventListener(Button::TRIGGERED, this);
    menu_->removeEventListener(Button::TRIGGERED, this);
    play_->setTouchable(false);
    menu_->setTouchable(false);
    balance_->lockClick(true);
    playSwipeSound();
    ninja_->showByType(VevadAnimations::RUN_OUT);

    IKivAssetManager* assets = registry.assetManager();
    auto frames =
        assets != nullptr ? assets->getTextures(PRELOADER) : std::vector<std::shared_ptr<platform::Texture>>{};
    // The clip is sized and centred on the play button while that still exists, but joins the
    // screen only after the button is gone. For a button of 200 by 100 and a clip of 100 by 100
    // the fit is min(2, 1) = 1. The container's x is added because the clip becomes a child of the
    // panel itself.
    if (!frames.empty()) {
        preloaderClip_ = std::make_shared<platform::MovieClip>(frames, 30.0);
        preloaderClip_->setLoop(true);
        preloaderClip_->setTouchable(false);
        const double fit = std::min(play_->width() / std::max(1.0, preloaderClip_->width()),
                                    play_->height() / std::max(1.0, preloaderClip_->height()));
        preloaderClip_->setScale(fit);
        preloaderClip_->setPosition(backContainer_->x() + play_->x() + (play_->width() - preloaderClip_->width()) * 0.5,
                                    play_->y() + (play_->height() - preloaderClip_->height()) * 0.5);
    }
    const double H = CommonConstants::STAGE_HEIGHT;
    auto& juggler = platform::Runtime::get().juggler();
    for (const auto& part : std::vector<std::shared_ptr<platform::DisplayObject>>{menu_, badge_}) {
        juggler.tween(targetOf(part), 0.2, platform::Transitions::EASE_IN_OUT_BACK)
            ->animate("y", H + 2 * part->height());
    }
    auto drop = juggler.tween(targetOf(play_), 0.2, platform::Transitions::EASE_IN_OUT_BACK);
    drop->animate("y", H + 2 * play_->height());
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    drop->setOnComplete([weak] {
        auto self = std::static_pointer_cast<RagePanel>(weak.lock());
        if (!self || self->isDisposed()) return;
        // Running tweens are taken off before each button is handed over, so none goes on moving a
        // retired one. The reset leaves the member null whatever the callee did with the moved
        // pointer; close() and dispose() rely on that null.
        for (auto* part : {&self->play_, &self->menu_}) {
            if (!*part) continue;
            platform::Runtime::get().juggler().removeTweens(targetOf(*part));
            retireButtonLater(std::move(*part));
            part->reset();
        }
        if (self->badge_) {
            platform::Runtime::get().juggler().removeTweens(targetOf(self->badge_));
            self->badge_->removeFromParent(true);
            self->badge_.reset();
        }
        if (self->preloaderClip_) {
            self->addChild(self->preloaderClip_);
            platform::Runtime::get().juggler().add(self->preloaderClip_);
            self->preloaderClip_->play();
        }
        // Sent last, when the buttons are gone and the preloader is running, so listeners find the
        // screen in its waiting state.
        KivPanelEvent play(KivPanelEvent::PLAY_GAME);
        self->dispatchEvent(play);
    });
    list_->setTouchable(false);
    runAdsRule();
}

// Chooses an advert from the number of plays and opened levels and from what the advert service
// can show. A play count that is missing or not a number counts as 0, and without a service both
// availability flags are false. Each branch leads to begin().
void RagePanel::runAdsRule() {
    auto& registry = CommonManager::instance();
    int plays = 0;
    if (IDepot* depot = registry.depot()) {
        const nlohmann::json value = depot->getData(DepotKey::NUM_PLAYS);
        if (value.is_number()) plays = value.get<int>();
    }
    IFloorsManager* floors = registry.floorsManager();
    const int opened = floors != nullptr ? floors->numOpenedLevels() : 0;
    IRageAdverts* adverts = hooks_.adverts.get();
    const bool supported = adverts != nullptr && adverts->isSupported(IRageAdverts::INTERSTITIAL_NETWORK);
    const bool loaded = adverts != nullptr && adverts->isFlexAdLoaded();
    switch (RageRules::chooseAdvert(plays, opened, supported, loaded)) {
        case RageRules::Advert::Interstitial:
            waitingForAd_ = true;
            for (const std::string& type : kInterstitialEnds) {
                adverts->addEventListener(type, this, [this](platform::Event&) { begin(); });
            }
            // The end events are subscribed before the request. A false result means no advert is
            // to be waited for, so the start is recorded directly.
            if (!adverts->preloadInterstitialAd(IRageAdverts::INTERSTITIAL_NETWORK, true)) begin();
            return;
        case RageRules::Advert::Video:
            waitingForAd_ = true;
            for (const std::string& type : kVideoEnds) {
                adverts->addEventListener(type, this, [this](platform::Event&) { begin(); });
            }
            adverts->showFlexAd();
            return;
        case RageRules::Advert::None:
            begin();
            return;
    }
}

// One advert can send several end events, such as a click followed by a dismissal. The first one
// counts; the counter and the removed listeners keep the game start from being tracked twice.
void RagePanel::begin() {
    if (begins_ > 0) return;
    if (hooks_.adverts) hooks_.adverts->removeAllListeners(this);
    waitingForAd_ = false;
    ++begins_;
    IFloorsManager* floors = CommonManager::instance().floorsManager();
    // A failed level is a replay, and so is one with later levels already open. At index 4, six
    // opened levels give 5 > 4, a replay; five give 4 > 4, a first attempt.
    const bool replay =
        !data_.levelSucceed || (floors != nullptr && floors->numOpenedLevels() - 1 > data_.currentLevelIndex);
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackBeginGamePlay("Level" + std::to_string(data_.currentLevelIndex + 1), replay,
                                                 IAnalyticsManager::GAME_MODE);
    }
}

// Buys one item for soft currency. Nothing happens without a store, during closing or after play
// was pressed. The listeners exist only around the store call, so purchases made elsewhere do not
// reach this screen through them.
void RagePanel::purchase(const std::string& key) {
    IStore* store = CommonManager::instance().store();
    if (store == nullptr || !alive() || playPressed_) return;
    store->addEventListener(StoreEvent::PURCHASE_COMPLETE, this, [this](platform::Event& e) {
        if (const auto* data = e.dataAs<PurchaseCompleteData>()) {
            const PurchaseCompleteData copy = *data;
            onPurchaseComplete(copy);
        }
    });
    store->addEventListener(StoreEvent::PURCHASE_FAILED, this, [this](platform::Event&) { stopListeningToStore(); });
    purchaseContext_ = std::make_shared<IAnalyticsObject>();
    purchaseContext_->location = "RagePanel";
    purchaseContext_->sku = key;
    purchaseContext_->quantity = 1;
    purchaseContext_->levelInGame = levelText(false);
    // "Rage" marks the normal and the cheap rage level; a power's own key is recorded as
    // "RageLevel".
    purchaseContext_->itemType =
        key == CatalogItemKey::RAGE_LEVEL || key == CatalogItemKey::CHEAP_RAGE_LEVEL ? "Rage" : "RageLevel";
    purchaseContext_->transactionId = BasePurchaseAPI::freshTransactionId();
    purchaseContext_->itemName = key;
    purchaseContext_->addGamePlayId = false;
    // The store receives a bare pointer, so the member keeps the context alive beyond this
    // function.
    store->purchase(key, 1, CatalogItemKey::CURRENCY_SOFT, 0, purchaseContext_.get());
    // The store answers inside the call; whatever it said, this screen listens no longer.
    stopListeningToStore();
}

void RagePanel::stopListeningToStore() {
    if (IStore* store = CommonManager::instance().store()) store->removeAllListeners(this);
}

// Takes purchases from the store and the infinite one from the list. A rage level charges the
// powers between the old and new level; any other key is treated as the unlocking of a power.
// Analytics come last, so they report the updated rage level.
void RagePanel::onPurchaseComplete(const PurchaseCompleteData& data) {
    stopListeningToStore();
    if (!alive()) return;
    IRageManager* rages = CommonManager::instance().rageManager();
    const int count = powerCount();
    const std::string& key = data.key;
    // purchasedAbilities_ is a running total for this screen, so only its growth is added to the
    // summary. Going from 2 to 5 adds 3, not 5.
    const int abilitiesBefore = purchasedAbilities_;
    if (key == CatalogItemKey::RAGE_LEVEL || key == CatalogItemKey::CHEAP_RAGE_LEVEL ||
        key == CatalogItemKey::INFINITE_RAGE_LEVEL) {
        const int old = rage_;
        rage_ = currentRage();
        std::vector<std::string> keys;
        for (int i : RageRules::chargedPowers(old, rage_, count))
            keys.push_back(rages->rages()[static_cast<std::size_t>(i)]->key());
        chargeUp(keys);
        purchasedAbilities_ += static_cast<int>(keys.size());
    } else {
        // The unlock comes before the rage level is read and the rows are animated, so both see
        // the new state.
        if (rages != nullptr) rages->unlockNewRagePower();
        rage_ = currentRage();
        ninja_->showByRageKey(key);
        list_->showUnlockAnimation(key);
        // Levels count from one and powers from zero: level 3 charges index 2. The range check
        // also covers a missing manager, because count is then 0 and no level passes.
        if (rage_ >= 1 && rage_ <= count) chargeUp({rages->rages()[static_cast<std::size_t>(rage_ - 1)]->key()});
        ++purchasedAbilities_;
        playSound("ragePanelUnlockPower");
        playSound("vevadUnlockRageVO1");
    }
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        if (IAnalyticsCollector* collector = analytics->collector()) {
            collector->ragePanelSummary().numPurchasedAbilities += purchasedAbilities_ - abilitiesBefore;
        }
        analytics->onTagEvent("rage_panel_purchase", {{key, std::to_string(data.currency)},
                                                      {"level_" + std::to_string(data_.currentLevelIndex + 1), "1"},
                                                      {"rage_level", std::to_string(rage_)}});
        analytics->platform().trackPurchaseVirtual(purchaseRecord(data, rages, count));
        if (rage_ == 4) analytics->platform().trackFueEvent(FUEAnalyticsData{12, "UnlockRageLevel4"});
    }
}

// Describes the purchase for analytics. With 8 powers, a rage level that reaches level 3 is named
// after the power of level 3; at level 9 the plain rage level key stays. A cheap rage level keeps
// its own key in either case.
PurchaseVirtualAnalyticsData RagePanel::purchaseRecord(const PurchaseCompleteData& data, const IRageManager* rages,
                                                       int count) const {
    std::string item = data.key;
    // A bought rage level is named after the power it raged, while there is one at the new level.
    if (data.key == CatalogItemKey::RAGE_LEVEL && count >= rage_) {
        const std::optional<std::string> power = rages != nullptr ? rages->getRageKeyByRageLevel(rage_) : std::nullopt;
        item = power.value_or(CatalogItemKey::RAGE_LEVEL);
    }
    const bool rageLevel = data.key == CatalogItemKey::RAGE_LEVEL || data.key == CatalogItemKey::CHEAP_RAGE_LEVEL;
    return PurchaseVirtualAnalyticsData::oneBoughtWithCoins("RagePanel", item, rageLevel ? "Rage" : "RageLevel",
                                                            data.transactionId, "SoftCurrency", data.cost);
}

// The common way out for the menu button, the back button and the automatic close. closing_ is set
// first, so a second call returns and delayed work sees the panel as no longer alive. The buttons
// are tested because onPlay() may already have retired them.
void RagePanel::close() {
    if (closing_ || isDisposed()) return;
    closing_ = true;
    if (play_) {
        play_->removeEventListener(Button::TRIGGERED, this);
        play_->setTouchable(false);
    }
    if (menu_) {
        menu_->removeEventListener(Button::TRIGGERED, this);
        menu_->setTouchable(false);
    }
    if (autoClose_ != 0) {
        platform::Runtime::get().cancel(autoClose_);
        autoClose_ = 0;
    }
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    if (analytics != nullptr) {
        if (IAnalyticsCollector* collector = analytics->collector()) {
            // The list is rebuilt from powers that are both charged and unlocked. It must be
            // filled before the summary event is sent below.
            std::vector<std::string>& abilities = collector->ragePanelSummary().abilities;
            abilities.clear();
            if (IRageManager* rages = CommonManager::instance().rageManager()) {
                for (const auto& rage : rages->rages()) {
                    if (rage->raged() && !rage->locked()) abilities.push_back(rage->key());
                }
            }
        }
        analytics->tagEventFromSummary("Rage Panel - Summary");
    }
    if (preloaderClip_) {
        platform::Runtime::get().juggler().remove(preloaderClip_.get());
        preloaderClip_->removeFromParent(true);
        preloaderClip_.reset();
    }
    if (analytics != nullptr) {
        const auto [stage, level] = summaryPackage();
        analytics->onTagEvent("Rage Panel - Summary", {{"Stage #", stage}, {"Level #", level}});
    }
    playSound("ragePanelTransitionOut");
    // A close during the opening move stops it; the closing move starts from where the parts are.
    if (openTransition_ && state() == State::Opening) openTransition_->destroy();
    closeScreen();
}

void RagePanel::hidePanel() { close(); }

// Reports the press as handled even when it is ignored after play, so that it is not passed on.
bool RagePanel::backButtonPressed() {
    if (!playPressed_) close();
    return true;
}

void RagePanel::simulatePressClose() {
    if (!playPressed_) close();
}

void RagePanel::onFinishClosed() {
    // A listener of CLOSED may drop the last reference, and removeFromStack() still needs the
    // object afterwards. Locking the weak pointer gives null when there is no shared owner, where
    // shared_from_this() would throw.
    auto keep = weak_from_this().lock();
    RagePanelCloseData data;
    data.withoutPlayButton = !data_.showPlayButton;
    KivPanelEvent closed(KivPanelEvent::CLOSED, false, data);
    dispatchEvent(closed);
    removeFromStack();
}

// Stops what can still call back first (timers, sounds, store, adverts, dispatcher, tweens) and
// only then takes the parts down. It may run from the destructor, so managers and the runtime are
// tested for null. The guard makes a repeated call harmless.
void RagePanel::dispose() {
    if (isDisposed()) return;
    auto& registry = CommonManager::instance();
    if (autoClose_ != 0) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->cancel(autoClose_);
        autoClose_ = 0;
    }
    // The charge and flash calls are cancelled here; their weak pointers only make a late call do
    // nothing.
    for (auto& delay : delays_) delay->cancel();
    delays_.clear();
    if (ISoundManager* sound = registry.soundManager()) sound->removeAllListeners(this);
    stopListeningToStore();
    if (hooks_.adverts) hooks_.adverts->removeAllListeners(this);
    RageListDispatcher::instance().removeAllListeners(this);
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        auto& juggler = runtime->juggler();
        for (const auto& part :
             std::vector<std::shared_ptr<platform::DisplayObject>>{play_, menu_, badge_, flash_, backContainer_}) {
            if (part) juggler.removeTweens(targetOf(part));
        }
        if (preloaderClip_) juggler.remove(preloaderClip_.get());
    }
    if (balance_) {
        balance_->destroy();
        balance_.reset();
    }
    if (ninja_) {
        ninja_->removeAllListeners(this);
        ninja_->destroy();
    }
    if (IKivFlumpAnimationMaster* flump = registry.flumpAnimation()) {
        // The callback is removed by the address of ninja_, so the pointer is reset only after
        // this block, although the object has already been destroyed.
        flump->removeCallBack(VevadAnimations::LIBRARY, ninja_.get());
        flump->disposeAnimator(VevadAnimations::LIBRARY);
        flump->disposeAnimator(EFFECT_LIBRARY);
    }
    ninja_.reset();
    for (auto* button : {&play_, &menu_}) {
        if (!*button) continue;
        (*button)->removeAllListeners(this);
        (*button)->destroy();
        button->reset();
    }
    if (flash_) {
        flash_->removeFromParent(true);
        flash_.reset();
    }
    if (preloaderClip_) {
        preloaderClip_->removeFromParent(true);
        preloaderClip_.reset();
    }
    if (list_) {
        // The panel's listeners go before destroy(), so nothing the list sends while it is taken
        // down comes back here.
        list_->removeAllListeners(this);
        list_->destroy();
        list_->removeFromParent(true);
        list_.reset();
    }
    badge_.reset();
    background_.reset();
    // The level's pictures take the memory while the screen is gone.
    if (IKivAssetManager* assets = registry.assetManager()) assets->releaseAtlasPicture(ATLAS);
    // The base goes last, because the steps above still use backContainer_.
    KivPanel::dispose();
}

}  // namespace quorvale
