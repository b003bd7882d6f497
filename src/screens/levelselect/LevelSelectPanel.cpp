/*
 * Runs the level select screen: the scrolling tower of floors with the balances, buttons and
 * feedback menu around it. constructCommon() creates the parts and layout() places them, so code
 * that swaps a part while the screen is open calls layout() again. layout() also sets k_, the
 * scale that the scenery and the menu animation use. A picked level or the cutscenes button leaves
 * through closeWith(), which sends the choice to the listeners and takes the panel off the stack.
 * dispose() then detaches the panel from the managers that outlive it and frees its assets.
 */
#include "screens/levelselect/LevelSelectPanel.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/api/IAdsManager.hpp"
#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IAnalyticsObject.hpp"
#include "app/api/IDailyRewardsManager.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IUserData.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/LocalValue.hpp"
#include "app/utils/GameVersion.hpp"
#include "app/utils/Log.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"
#include "play/flow/ScreenCloseData.hpp"
#include "play/hud/ButtonWithCallback.hpp"
#include "play/stats/CommandShowAchievements.hpp"
#include "progress/billing/BasePurchaseAPI.hpp"
#include "progress/floors/Floor.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/common/Placement.hpp"
#include "screens/levelselect/EndOfTurn.hpp"
#include "screens/levelselect/FloorList.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectEvent.hpp"
#include "screens/levelselect/LevelSelectRenderer.hpp"
#include "screens/levelselect/StarsBalance.hpp"
#include "screens/pause/AreYouSureQuitPanel.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "toolkit/buttons/CheckMarkButton.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/transitions/OpenMaskTransition.hpp"

namespace quorvale {

namespace {

double assetScale() { return CommonConstants::ASSETS_SCALE_FACTOR; }

std::uint64_t nowMs() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? runtime->nowMs() : 0;
}

IPlatformAnalyticsManager* telemetry() {
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    return analytics != nullptr ? &analytics->platform() : nullptr;
}

// Turns a zero-based level index into its id, padded to at least three digits: 0 gives "001", 41
// gives "042" and 999 gives "1000".
std::string levelId(int globalIndex) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", globalIndex + 1);
    return text;
}

// A missing value counts as on.
bool soundOn() {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    return storage == nullptr || storage->getValue(LocalStorageKey::SOUND_TURN_ON).text() != "0";
}

// A login check that has not been set counts as logged out.
bool loggedIn() { return LevelSelectSocial::loggedIn && LevelSelectSocial::loggedIn(); }

// Without a games service on the platform there is no achievements button (a tap could do nothing).
bool gamesServiceAvailable() {
    ISocialManager* social = CommonManager::instance().socialManager();
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;
    return board != nullptr && board->isAvailable();
}

// Each opening asks for the videos that are not ready yet and for an interstitial in the cache, so
// that the store and the rage screen usually find them ready.
void requestAdverts() {
    auto& registry = CommonManager::instance();
    if (IMBXAdsManager* video = registry.adsManager()) {
        if (!video->isViewAdLoaded()) video->loadViews();
        if (!video->isFlexAdLoaded()) video->loadFlex();
    }
    if (IAdsManager* interstitials = registry.chartboostManager()) interstitials->cacheInterstitial("ChartBoost");
}

}  // namespace

// The panel keeps a plain pointer to the floors manager and does not own it, so the manager must
// live until dispose() clears the pointer. The screen view is reported here, when the panel is
// created, not when it is shown.
LevelSelectPanel::LevelSelectPanel(IFloorsManager& floors, bool rageWasWithoutPlayButton)
    : floors_(&floors), rageWasWithoutPlayButton_(rageWasWithoutPlayButton) {
    panelName_ = PanelNames::LEVEL_SELECT;
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagScreen("Level Select ");
        analytics->platform().trackPageView("LevelSelect");
    }
}

LevelSelectPanel::~LevelSelectPanel() = default;

// Picks up to three levels worth replaying, the latest first. The list is empty unless
// rageWasWithoutPlayButton is set. It is also empty while an unlocked floor still has its unlock
// animation to play; the first floor is left out of that check.
std::vector<std::string> LevelSelectPanel::hintList(const IFloorsManager& floors, bool rageWasWithoutPlayButton) {
    std::vector<std::string> hints;
    if (!rageWasWithoutPlayButton) return hints;
    const auto& all = floors.floors();
    for (std::size_t i = 1; i < all.size(); ++i) {
        const Floor& floor = *all[i];
        if (!floor.isComingSoon() && !floor.locked() && !floor.animationUnlockPlayed()) return hints;
    }
    IUserInventory* inventory = CommonManager::instance().inventory();
    // With last level index 4 and stars 3, 1, 3, 2, 0 for levels 001 to 005, the result is 005,
    // 004, 002. A last level of -1 skips the loop.
    for (int i = floors.lastLevelPlayed(); i >= 0 && hints.size() < 3; --i) {
        const std::string id = levelId(i);
        // Without an inventory the count is 0, so a level then counts as unfinished.
        const int stars = inventory != nullptr ? inventory->getQuantity(CatalogItemKey::getLevelStarKeyFrom(id)) : 0;
        if (stars != 3) hints.push_back(id);
    }
    return hints;
}

// Makes one record per floor. The walk goes from the bottom floor up because the lock highlight
// depends on the floor below, and the result is turned round at the end because the list wants the
// top floor first.
std::vector<FloorDescriptor> LevelSelectPanel::floorDescriptors(const IFloorsManager& floors,
                                                                const std::vector<std::string>& hints) {
    std::vector<FloorDescriptor> records;
    const auto& all = floors.floors();
    bool previousLocked = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        Floor& floor = *all[i];
        FloorDescriptor record;
        record.levelsToHighlight = hints;
        record.levelIds = floor.levels().levelIds();
        // Only a locked floor directly above an unlocked one is marked, and only when there are
        // hints. For open, open, locked, locked, just the third floor gets the highlight.
        record.highlightLock = floor.locked() && !previousLocked && !hints.empty();
        // The record points at the manager's own floor and does not own it.
        record.floor = &floor;
        record.floorId = floor.floorId();
        // This is the index in the manager's order, so after the reversal the first record holds
        // the highest index.
        record.floorIndex = static_cast<int>(i);
        const auto& requirements = floor.floorConfig().requirements;
        // Only the first requirement is read, and one without a quantity counts as 0 stars.
        if (!requirements.empty() && requirements.front()) {
            record.requiredStars = requirements.front()->options().value("quantity", 0);
        }
        record.numFloors = static_cast<int>(all.size());
        previousLocked = floor.locked();
        records.push_back(std::move(record));
    }
    std::reverse(records.begin(), records.end());
    return records;
}

void LevelSelectPanel::pushdAssetsToLoadQueue() {
    std::string folder = FOLDER;
    // FOLDER must contain "{0}", because replace() throws when find() has no match. The scale is
    // cut to a whole number, so 2.0 becomes "2".
    folder.replace(folder.find("{0}"), 3, std::to_string(static_cast<int>(assetScale())));
    // Without the atlas in memory the whole folder is queued, and the libraries need no entries of
    // their own.
    if (assets_ == nullptr || !assets_->hasAtlas(ATLAS)) {
        preloadAssetsList_.emplace_back(std::filesystem::path(folder));
        return;
    }
    // The atlas stays loaded after the first opening (its picture is freed while the screen is gone);
    // the libraries are disposed with the screen, so only they are loaded again.
    atlasesToRestore_.push_back(ATLAS);
    for (const std::string& library : LIBRARIES) preloadAssetsList_.emplace_back(folder + "/" + library + ".zip");
}

// Only the opening gets a transition here; the closing one is cleared.
void LevelSelectPanel::initTransitions() {
    openTransition_ = PanelTransition::create<OpenMaskTransition>(this);
    closeTransition_.reset();
}

// The listener is registered under this panel, so removeAllListeners(this) later drops it together
// with the one from watchPress(). The new button is added on top of the existing children and has
// no position until layout() runs.
std::shared_ptr<Button> LevelSelectPanel::makeButton(const std::string& texture, std::function<void()> onTap) {
    auto button = std::make_shared<Button>();
    if (auto skin = namedImage(texture)) button->setUpSkin(skin);
    button->addEventListener(Button::TRIGGERED, this, [call = std::move(onTap)](platform::Event&) { call(); });
    addChild(button);
    return button;
}

// The order of the addChild() calls is the drawing order: night, scenery, tower, gradient, then
// the balances and buttons. A part added earlier would be covered by the later ones.
void LevelSelectPanel::constructCommon() {
    KivPanel::constructCommon();
    // The tower fills the screen: no base background card and no close button.
    if (back_) {
        back_->removeFromParent(true);
        back_.reset();
    }
    if (btClose_) {
        btClose_->destroy();
        btClose_->removeFromParent(true);
        btClose_.reset();
    }
    // The night behind the tower, where the stage is wider than it.
    auto night = std::make_shared<platform::Quad>(CommonConstants::STAGE_WIDTH, CommonConstants::STAGE_HEIGHT, NIGHT);
    night->setTouchable(false);
    addChild(night);
    scenery_ = std::make_shared<platform::Sprite>();
    scenery_->setTouchable(false);
    addChild(scenery_);
    // The map.
    map_ = std::make_shared<FloorList>();
    // The hints are worked out before the records, since both the level highlights and the lock
    // highlight depend on them.
    const auto hints = hintList(*floors_, rageWasWithoutPlayButton_);
    map_->setDataProvider(floorDescriptors(*floors_, hints));
    addChild(map_);
    map_->initialize();
    const int last = floors_->lastLevelPlayed();
    // A last played index of 7 scrolls to 8. With -1 the number of opened levels decides instead.
    map_->scrollToLevel(last != -1 ? last + 1 : floors_->numOpenedLevels());
    // The floor tiles send the pick as a bubbling event, so one listener on the map serves all
    // floors.
    map_->addEventListener(LevelSelectEvent::LEVEL_SELECTED, this, [this](platform::Event& e) { onLevelSelected(e); });

    if (auto gradient = namedImage(GRADIENT)) {
        gradient->setTouchable(false);
        gradient_ = gradient;
        addChild(gradient_);
    }
    IUserInventory* inventory = CommonManager::instance().inventory();
    stars_ = std::make_shared<StarsBalance>(inventory != nullptr ? inventory->getQuantity(CatalogItemKey::STARS) : 0);
    addChild(stars_);

    // A check mark button keeps an on or off state, which onFeedback() reads to decide between
    // opening and closing the menu.
    feedback_ = std::make_shared<CheckMarkButton>();
    if (auto skin = namedImage(FEEDBACK)) feedback_->setUpSkin(skin);
    feedback_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onFeedback(); });
    addChild(feedback_);
    cutscenes_ = makeButton(CUTSCENES, [this] { onCutscenes(); });
    // The press time goes straight into the member field, where the tap handler reads it.
    watchPress(cutscenes_, &cutscenesPressedAt_);
    sound_ = makeButton(soundOn() ? SOUND_ON : SOUND_OFF, [this] { onSound(); });
    watchPress(sound_, &soundPressedAt_);
    buildSocialButton(loggedIn());
    if (gamesServiceAvailable()) achievements_ = makeButton(ACHIEVEMENTS, [this] { onAchievements(); });

    auto context = std::make_shared<IAnalyticsObject>();
    context->location = "LevelSelect";
    context->type = "Purchase";
    context->transactionId = BasePurchaseAPI::freshTransactionId();
    context->levelInGame = "Not Applicable";
    context->itemType = "SoftCurrency";
    context->addGamePlayId = false;
    coins_ = CurrencyBalance::make(true, true, ADD_COINS, std::string{}, BALANCE_BACK, context);
    addChild(coins_);

    if (IPlatformAnalyticsManager* t = telemetry()) t->trackFueEvent({3, "LevelSelectScreenLoad"});
}

// Replaces the login or logout button and listens for the one social event that would make the new
// button out of date. The caller runs layout() afterwards, because the new button has no position
// yet.
void LevelSelectPanel::buildSocialButton(bool logout) {
    // The old button may be the one whose tap is being handled.
    destroyAtEndOfTurn(std::move(social_));
    ISocialManager* social = CommonManager::instance().socialManager();
    // Drops the listener belonging to the previous button, so repeated swaps do not pile up
    // handlers.
    if (social != nullptr) social->removeAllListeners(this);
    socialLogout_ = logout;
    social_ = BaseUIComponent::make<ButtonWithCallback>(
        logout ? LOGOUT : LOGIN, std::string{}, [this, logout] { logout ? onSocialLogout() : onSocialLogin(); });
    // With no login splash the login button could do nothing: it stays out of sight.
    social_->setVisible(logout || LevelSelectSocial::showSplash != nullptr);
    addChild(social_);
    if (social == nullptr) return;
    if (logout) {
        social->addEventListener(SocialEvents::LOGGED_OUT, this, [this](platform::Event&) {
            // Holds the panel alive while its own handler rebuilds the button.
            auto keep = shared_from_this();
            buildSocialButton(false);
            layout();
        });
    } else {
        social->addEventListener(SocialEvents::LOGGED_IN, this, [this](platform::Event& e) {
            const auto* data = e.dataAs<SocialLoginData>();
            // A failed login, or an event without login data, leaves the login button in place.
            if (data == nullptr || !data->status) return;
            auto keep = shared_from_this();
            buildSocialButton(true);
            layout();
        });
    }
}

void LevelSelectPanel::alignBeforeTransition() {
    KivPanel::alignBeforeTransition();
    layout();
}

// Places everything from the stage size and can be run again at any time after the parts exist.
// Missing parts are skipped.
void LevelSelectPanel::layout() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = assetScale();
    // The scale makes one floor tile as high as the stage. With a stage 1460 high and an asset
    // scale of 2, k_ is 1460 / (365 * 2) = 2 and the tower is 289 * 2 * 2 = 1156 wide. On a stage
    // 2000 wide its left edge is then at 422.
    k_ = H > 0 ? H / (FloorList::RENDERER_HEIGHT * s) : 1.0;
    const double towerWidth = FloorList::RENDERER_WIDTH * s * k_;
    if (map_) {
        map_->setScale(k_);
        map_->setPosition((W - towerWidth) * 0.5, 0);
    }
    layoutScenery((W - towerWidth) * 0.5, (W + towerWidth) * 0.5);
    if (gradient_) {
        gradient_->setPosition(0, 0);
        gradient_->setWidth(W);
    }
    const double margin = 6 * s * k_;
    double y = margin;
    if (stars_) {
        stars_->setScale(k_);
        stars_->setPosition(margin, margin);
        y = margin + stars_->height() + margin;
    }
    const std::vector<std::shared_ptr<platform::DisplayObject>> column{cutscenes_, feedback_, sound_, social_,
                                                                       achievements_};
    for (const auto& button : column) {
        // A hidden or absent button takes no room, so the ones below move up.
        if (!button || !button->visible()) continue;
        button->setScale(k_);
        button->setPosition(margin, y);
        y += button->height() + margin * 0.5;
    }
    if (coins_) {
        coins_->setScale(k_);
        placeTopRight(*coins_, W - margin, margin);
    }
    if (menu_ && feedback_) {
        // Only the vertical scale is set here. The horizontal one belongs to the animation in
        // onFeedback(), and setting it would make a half-open menu jump.
        menu_->setScaleY(k_);
        auto bounds = feedback_->getBounds(this);
        menu_->setPosition(bounds.right(), bounds.y + bounds.height * 0.5);
    }
}

// Stalks stand from the tower outwards to the stage's edges, at the tower's scale (never stretched),
// of varying heights, every other one further back.
void LevelSelectPanel::layoutScenery(double towerLeft, double towerRight) {
    if (!scenery_) return;
    // Clears the stalks of the last layout, or each new layout would add another set over the old
    // one.
    scenery_->removeChildren(0, -1, true);
    // This picture is only measured and never shown. Without a positive width the step would be 0
    // and the loops below would not end.
    auto probe = namedImage(BAMBOO);
    if (!probe || probe->width() <= 0) return;
    const double step = probe->width() * k_ * BAMBOO_SCALE * 1.15;
    int index = 0;
    // Goes left until a stalk would be a full step outside the stage. With the tower at 60 and a
    // step of 23, stalks stand at 37, 14 and -9.
    for (double x = towerLeft - step; x > -step; x -= step) addBambooStalk(x, index++);
    // The index runs on from the left side, so heights and depth keep alternating instead of
    // starting afresh.
    for (double x = towerRight + step * 0.15; x < CommonConstants::STAGE_WIDTH; x += step) addBambooStalk(x, index++);
}

// Builds one stalk from the stage's bottom edge upwards. Odd indexes are smaller and fainter,
// which makes them look further away.
void LevelSelectPanel::addBambooStalk(double x, int index) {
    static constexpr int kSegments[] = {3, 2, 4, 3, 2, 4, 2};
    // The heights repeat after seven stalks: index 8 uses entry 1 and gets 2 segments.
    const int segments = kSegments[index % std::size(kSegments)];
    const double k = k_ * BAMBOO_SCALE * (index % 2 == 0 ? 1.0 : 0.8);
    double bottom = CommonConstants::STAGE_HEIGHT;
    for (int i = 0; i < segments; ++i) {
        auto segment = namedImage(BAMBOO);
        if (!segment) return;
        segment->setScale(k);
        segment->setAlpha(index % 2 == 0 ? 0.85 : 0.45);
        segment->setPosition(x, bottom - segment->height());
        segment->setTouchable(false);
        // Segments overlap by 8 percent so that no gap shows at the joints. With segments 100 high
        // and a bottom of 1000, the first stands at 900 and the second at 808.
        bottom -= segment->height() * 0.92;
        scenery_->addChild(segment);
    }
}

// Starts the advert requests, then offers either the one-time social splash or the daily reward.
void LevelSelectPanel::initialized() {
    KivPanel::initialized();
    requestAdverts();
    IUserData* user = CommonManager::instance().user();
    IDailyRewardsManager* rewards = CommonManager::instance().dailyRewards();
    if (user != nullptr && !user->facebookSplashShown()) {
        // The flag is set before the other conditions are tested, so this branch runs once per
        // user. A user who is atFirst() or already logged in sees neither splash nor reward on
        // this opening.
        user->setFacebookSplashShown(true);
        if (!user->atFirst() && !loggedIn()) splashThenReward();
        return;
    }
    if (rewards != nullptr) rewards->showPopUp();
}

void LevelSelectPanel::splashThenReward() {
    // The callback captures nothing and looks the manager up when it runs, so it does not depend
    // on this panel still existing.
    auto reward = [] {
        if (IDailyRewardsManager* rewards = CommonManager::instance().dailyRewards()) rewards->showPopUp();
    };
    // The reward follows the splash's close; without a splash (the desktop) it is offered at once, or a
    // returning player would wait a whole level for it.
    if (LevelSelectSocial::showSplash) {
        LevelSelectSocial::showSplash(reward);
    } else {
        reward();
    }
}

// Records when a touch on the button began, so that the tap handler can tell a long press from a
// short one. The since pointer must refer to a field of this panel, and the listener has to be
// removed before the panel goes. The button is captured as a plain pointer, because a shared one
// inside its own listener would keep it alive for good.
void LevelSelectPanel::watchPress(const std::shared_ptr<Button>& button, std::uint64_t* since) {
    Button* target = button.get();
    button->addEventListener(platform::TouchEvent::TOUCH, this, [target, since](platform::Event& event) {
        const auto* touches = platform::TouchEvent::from(event);
        if (touches != nullptr && touches->getTouch(target, platform::TouchPhase::BEGAN) != nullptr) {
            *since = touches->timestamp();
        }
    });
}

void LevelSelectPanel::closeWith(std::any data) {
    // Set before the event goes out, so a second tap during closing cannot send another choice.
    closing_ = true;
    // A listener or the stack may drop the last reference to the panel; this one keeps it alive
    // until the function returns.
    auto keep = shared_from_this();
    KivPanelEvent closed(KivPanelEvent::CLOSED, false, std::move(data));
    // Listeners get the choice while the panel is still on the stack.
    dispatchEvent(closed);
    removeFromStack();
}

// Turns a pick on the map, given as floor id and index within the floor, into the close data with
// the level's id.
void LevelSelectPanel::onLevelSelected(platform::Event& e) {
    const auto* pick = e.dataAs<LevelSelectEventData>();
    if (pick == nullptr || closing_) return;
    Levels* levels = floors_->getLevelsByFloorId(pick->floorId);
    // The index is checked against the floor's list, because the lookup below has no bounds check
    // of its own.
    if (levels == nullptr || pick->selectedIndex < 0 ||
        pick->selectedIndex >= static_cast<int>(levels->levelIds().size()))
        return;
    LevelSelectCloseData data;
    data.isCutscenes = false;
    data.floorId = pick->floorId;
    data.levelIndex = pick->selectedIndex;
    data.levelId = levels->levelIds()[static_cast<std::size_t>(pick->selectedIndex)];
    const int global = floors_->getGlobalLevelIndex(data.levelId);
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        if (IAnalyticsCollector* collector = analytics->collector()) {
            // The summary is filled before its event is tagged, so the event can include this
            // choice.
            collector->levelSelectPanelSummary().floorId = data.floorId;
            collector->levelSelectPanelSummary().levelId = data.levelId;
        }
        analytics->tagEventFromSummary("Level Select - Summary");
        // The global index counts from 0 and the reported name from 1: index 11 is sent as
        // "Level12".
        analytics->platform().trackCustomEvent("LevelSelect", {{"Level", "Level" + std::to_string(global + 1)}});
        if (data.levelIndex == 0) analytics->platform().trackFueEvent({4, "LevelSelect1"});
    }
    closeWith(data);
}

// Closes the screen with the cutscenes flag set. A press held longer than LONG_PRESS_MS also shows
// the game version; a press time of 0 means none was recorded and counts as short.
void LevelSelectPanel::onCutscenes() {
    if (closing_) return;
    // Read before closing: nothing of the screen is read after it has left the stack.
    const bool longPress = cutscenesPressedAt_ != 0 && nowMs() - cutscenesPressedAt_ > LONG_PRESS_MS;
    LevelSelectCloseData data;
    data.isCutscenes = true;
    closeWith(data);
    if (ISoundManager* sound = CommonManager::instance().soundManager()) sound->stopSound(MUSIC);
    if (longPress) GameVersion::show();
}

// Flips the sound setting, saves it and swaps the button for one with the other picture. A long
// press also opens the log.
void LevelSelectPanel::onSound() {
    const bool longPress = soundPressedAt_ != 0 && nowMs() - soundPressedAt_ > LONG_PRESS_MS;
    ISoundManager* sound = CommonManager::instance().soundManager();
    // The click is played before the mute below is applied.
    if (sound != nullptr) sound->playSound(CLICK);
    ILocalStorage* storage = CommonManager::instance().localStorage();
    // This is the new state, the opposite of the saved one, so it must be read before saveValue()
    // overwrites that.
    const bool on = !soundOn();
    if (sound != nullptr) {
        sound->muteSoundType(SoundDefines::TYPE_SFX, !on);
        sound->muteSoundType(SoundDefines::TYPE_MUSIC, !on);
    }
    if (IPlatformAnalyticsManager* t = telemetry()) t->trackCustomEvent("EnvironmentChanged", {{"SoundSettings", on}});
    if (storage != nullptr) storage->saveValue(LocalStorageKey::SOUND_TURN_ON, LocalValue(on ? "1" : "0"), true);
    // A new button with the new picture; the old one is the sender of this tap.
    auto old = std::move(sound_);
    old->removeAllListeners(this);
    // The depth is read while the old button is still a child. makeButton() adds the new one on
    // top, and setChildIndex() puts it back at the old depth.
    const int at = getChildIndex(old.get());
    destroyAtEndOfTurn(std::move(old));
    sound_ = makeButton(on ? SOUND_ON : SOUND_OFF, [this] { onSound(); });
    if (at >= 0) setChildIndex(sound_.get(), at);
    // The old press listener went with the old button, so the new one needs its own.
    watchPress(sound_, &soundPressedAt_);
    layout();
    if (longPress) Log::show();
}

// Takes the menu away at once, in whatever state its animation is. The tweens go first, so that
// none keeps running on a destroyed menu.
void LevelSelectPanel::removeMenu() {
    if (!menu_) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().removeTweens(
            platform::TweenTarget(static_cast<const platform::DisplayObject*>(menu_.get())));
    }
    menu_->destroy();
    menu_->removeFromParent(true);
    menu_.reset();
}

// The check mark button's state decides: on opens a new menu, off folds the present one away.
void LevelSelectPanel::onFeedback() {
    platform::Runtime* runtime = platform::Runtime::current();
    if (feedback_->isActivate()) {
        // An earlier menu may still be closing; it is removed so that there is never more than
        // one.
        removeMenu();
        menu_ = std::make_shared<MailMenu>();
        addChild(menu_);
        layout();
        // layout() has set the position and the height, so the menu now only has to grow sideways
        // from 0 to k_.
        menu_->setScaleX(0);
        if (runtime != nullptr) {
            runtime->juggler().tween(menu_, 0.2, platform::Transitions::EASE_OUT_BACK)->animate("scaleX", k_);
        }
        return;
    }
    if (!menu_) return;
    if (runtime == nullptr) {
        removeMenu();
        return;
    }
    // A weak reference lets the callbacks recognise the menu they were started for. If the button
    // was tapped again and a new menu took its place, they leave that one alone.
    std::weak_ptr<MailMenu> weak = menu_;
    runtime->juggler().tween(menu_, 0.1)->animate("scaleX", 0).setOnComplete([this, weak] {
        if (weak.lock() == menu_) {
            // Not inside the tween's own update: the menu goes on the next frame.
            if (platform::Runtime* r = platform::Runtime::current()) {
                r->nextFrame([this, weak] {
                    // The first test is needed because two empty pointers would also compare
                    // equal.
                    if (weak.lock() && weak.lock() == menu_) removeMenu();
                });
            }
        }
    });
}

// The button is not swapped here; that happens when the LOGGED_IN event reports success.
void LevelSelectPanel::onSocialLogin() {
    if (!loggedIn()) splashThenReward();
}

void LevelSelectPanel::onSocialLogout() {
    // Logging out needs a connection. Without one a panel is shown, and both the session and the
    // button stay as they are.
    if (!KivNetConnection::instance().isConnected()) {
        if (IKivPanelManager* panels = CommonManager::instance().panelManager()) {
            panels->addPopUp(std::make_shared<NetConnectionPanel>(), true, false);
        }
        return;
    }
    if (LevelSelectSocial::logOut) LevelSelectSocial::logOut();
    // The button changes at once, without waiting for a LOGGED_OUT event.
    buildSocialButton(false);
    layout();
}

// The board is looked up afresh on each tap, because the panel keeps no reference to it. A player
// who is not signed in is sent to login first.
void LevelSelectPanel::onAchievements() {
    ISocialManager* social = CommonManager::instance().socialManager();
    ILeaderBoard* board = social != nullptr ? social->leaderBoard() : nullptr;
    if (board == nullptr) return;
    if (board->isSignedIn()) {
        board->showAchievements();
    } else {
        board->login(std::make_shared<CommandShowAchievements>());
    }
}

// Finds the node showing the given level, or null when there is none or the map does not exist. A
// node knows only its place within the floor, so the tile's record supplies the id: index 2 in a
// floor of 011, 012, 013 is 013.
std::shared_ptr<LevelNode> LevelSelectPanel::levelNode(const std::string& levelId) const {
    if (!map_) return nullptr;
    for (const auto& tile : map_->nodesList()->floorTiles()) {
        for (const auto& node : tile->nodes()) {
            const FloorDescriptor* record = tile->record();
            if (record != nullptr && node->index() < static_cast<int>(record->levelIds.size()) &&
                record->levelIds[static_cast<std::size_t>(node->index())] == levelId)
                return node;
        }
    }
    return nullptr;
}

// Returns true when the press has been dealt with. An open menu uses up one press, and only the
// next one asks about leaving the game.
bool LevelSelectPanel::backButtonPressed() {
    if (menu_ && feedback_) {
        // A shown menu is hidden as by a tap; one that is already closing goes at once (a tap would
        // open a new one).
        if (feedback_->isActivate()) {
            feedback_->simulateTap();
        } else {
            removeMenu();
        }
        return true;
    }
    auto* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) return false;
    if (panels->getPopUpByClass<AreYouSureQuitPanel>()) return true;  // already asking
    auto question = std::make_shared<AreYouSureQuitPanel>(AreYouSureQuitPanel::LEAVE_GAME_PICTURE);
    question->addEventListener(KivPanelEvent::QUIT_GAME, this, [](platform::Event&) {
        if (auto* runtime = platform::Runtime::current()) runtime->exiting();
    });
    panels->addPopUp(question, true, false);
    return true;
}

// Releases the parts and assets. The isDisposed() test makes a repeated call harmless, and the
// base class comes last because the steps before it still use the panel's own fields.
void LevelSelectPanel::dispose() {
    if (isDisposed()) return;
    removeMenu();
    // The social manager outlives the screen and its handlers hold a plain pointer to this panel,
    // so they must be gone before the panel is.
    if (ISocialManager* social = CommonManager::instance().socialManager()) social->removeAllListeners(this);
    // The loop goes over the addresses of the fields, so reset() empties the members themselves
    // and not copies.
    for (auto* button : {&cutscenes_, &sound_, &achievements_}) {
        if (!*button) continue;
        (*button)->removeAllListeners(this);
        (*button)->destroy();
        button->reset();
    }
    if (feedback_) {
        feedback_->removeAllListeners(this);
        feedback_->destroy();
        feedback_.reset();
    }
    if (social_) {
        social_->destroy();
        social_.reset();
    }
    if (coins_) {
        coins_->destroy();
        coins_.reset();
    }
    if (map_) {
        // The map's listener captures this panel, so it is removed before the map is destroyed.
        map_->removeAllListeners(this);
        map_->destroy();
        map_.reset();
    }
    if (stars_) {
        stars_->destroy();
        stars_.reset();
    }
    gradient_.reset();
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        // pushdAssetsToLoadQueue() counts on this: on the next opening it queues the libraries
        // again even though the atlas is still registered.
        for (const std::string& library : LIBRARIES) flump->disposeAnimator(library);
    }
    // A level's pictures take the memory while the screen is gone.
    if (IKivAssetManager* assets = CommonManager::instance().assetManager()) assets->releaseAtlasPicture(ATLAS);
    // The floors belong to their manager, so the pointer is only cleared.
    floors_ = nullptr;
    KivPanel::dispose();
}

}  // namespace quorvale
