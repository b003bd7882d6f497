/*
 * Brings the game up, hands over to the root object and takes everything down again. init() sets
 * the stage values and creates the display engine, whose callback builds the services and opens
 * local storage; from there events drive the chain: storage ready, updates complete, root ready.
 * This object holds the services and publishes raw pointers to them in CommonManager, so the
 * registry is cleared before they are destroyed. Suspend and resume can arrive before the chain
 * has ended, which is why those handlers test most members for null. ratio_ carries the loading
 * progress across the stages.
 */
#include "app/main/Main.hpp"

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/api/AdsManager.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/ICrashReporting.hpp"
#include "app/api/IDailyRewardsManager.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IInAppPurchaseManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "app/api/INotificationManager.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserData.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Depot.hpp"
#include "app/core/DepotKey.hpp"
#include "app/core/DeviceUtils.hpp"
#include "app/core/Trace.hpp"
#include "app/net/AssetsUpdateManager.hpp"
#include "app/net/AssetsUpdateManagerEvent.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/sound/SoundManager.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/LocalStorageEvent.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/StorageKey.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "app/utils/GameVersion.hpp"
#include "app/utils/LocalizationManager.hpp"
#include "app/utils/Log.hpp"
#include "app/utils/SubstitutionManager.hpp"
#include "app/utils/SummaryUtil.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Settings.hpp"

namespace quorvale {

namespace {
const std::string kLogoEnd = "KivLogo.animationEnd";
// Build defaults of the crash reporter's application ids; the settings above replace them.
const std::string kCrashIdDefault = "5e3f0a9c1d7b4a2e8c6f0b13";
const std::string kCrashIdIosDefault = "5e3f0a9c1d7b4a2e8c6f0b14";
}  // namespace

// runtime_ is bound through the moved-to setup_, not the emptied parameter, so setup_ must be
// initialised first and its runtime must not be null.
Main::Main(MainSetup setup) : setup_(std::move(setup)), runtime_(*setup_.runtime) {
    // Made before the try block because release() uses it without a null test.
    nativeLayer_ = std::make_shared<platform::Sprite>();
    // The stage is there from the start on the desktop: stage set-up runs at once.
    try {
        init();
    } catch (const std::exception& e) {
        // Must run before release(), which clears the analytics slot that the error report goes
        // through.
        handleGlobalErrors(e.what());
        // No destructor runs for an object whose constructor throws: release what was made here.
        release();
        throw;
    }
}

int Main::run(MainSetup setup, const std::function<int(Main&)>& loop) {
    std::unique_ptr<Main> game;
    try {
        // If the constructor throws, game stays null and the handler below skips a second report.
        game = std::make_unique<Main>(std::move(setup));
        return loop(*game);
    } catch (const std::exception& e) {
        // The constructor has dealt with its own errors.
        if (game) game->handleGlobalErrors(e.what());
        return 1;
    }
}

Main::~Main() { release(); }

// Also runs after a set-up that failed halfway, so members that may not exist yet are tested
// first. Listeners go before anything is destroyed, so that no event reaches a partly dismantled
// object.
void Main::release() {
    runtime_.removeAllListeners(this);
    // root_ is borrowed from the engine and has to be used before engine_ is reset below.
    if (root_ != nullptr) {
        root_->removeAllListeners(this);
        root_->release();
    }
    if (localStorage_) localStorage_->removeAllListeners(this);
    if (updater_) {
        updater_->removeAllListeners(this);
        updater_->destroy();
    }
    if (preloader_) preloader_->destroy();
    nativeLayer_->removeFromParent();
    auto& registry = CommonManager::instance();
    // The services go in the reverse order of their creation; the registry forgets them first.
    registry.setInAppManager(nullptr);
    registry.setChartboostManager(nullptr);
    registry.setSharedObject(nullptr);
    registry.setEncryption(nullptr);
    registry.setNotificationManager(nullptr);
    registry.setDailyRewards(nullptr);
    registry.setFlumpAnimation(nullptr);
    registry.setFloorsManager(nullptr);
    registry.setConfigsManager(nullptr);
    registry.setPanelManager(nullptr);
    registry.setRageManager(nullptr);
    registry.setLocalizationManager(nullptr);
    registry.setSoundManager(nullptr);
    registry.setUser(nullptr);
    registry.setStore(nullptr);
    registry.setInventory(nullptr);
    registry.setAssetManager(nullptr);
    registry.setSubstitution(nullptr);
    registry.setAnalyticsManager(nullptr);
    registry.setLocalStorage(nullptr);
    registry.setDepot(nullptr);
    registry.setDeviceUtils(nullptr);
    registry.setAdsManager(nullptr);
    updater_.reset();
    inAppManager_.reset();
    interstitials_.reset();
    // Destroying the engine also cancels a root creation that is still pending, whose callback
    // would otherwise call into this object.
    engine_.reset();
    // The sound manager was given pointers to the asset manager and local storage, so it goes
    // while both still exist.
    soundManager_.reset();
    panelManager_.reset();
    flumpAnimation_.reset();
    if (localStorage_) localStorage_->destroy();
    // Probing started with this entry object and runs on its runtime: it ends here, so that a later
    // entry object (on another runtime) starts its own.
    KivNetConnection::instance().destroy();
}

// Judges by the last space-separated word of the OS text and the screen width. A last word such as
// "iPod4,1" gives 1 at any width; otherwise a width of 479 gives 1 and 480 gives 2. Text without a
// space is examined whole.
int Main::assetScaleFor(int fullScreenWidth, const std::string& osText) {
    std::string last = osText;
    if (auto space = osText.rfind(' '); space != std::string::npos) last = osText.substr(space + 1);
    if (last.find("iPod4") != std::string::npos || fullScreenWidth < 480) return 1;
    return 2;
}

void Main::init() {
    // 1. Connectivity probing starts.
    KivNetConnection::instance().initialize();
    // 2.-3. No orientation changes on the desktop; uncaught errors reach handleGlobalErrors from main().
    // 4.-5. The stage: full-screen size, 60 frames a second.
    CommonConstants::STAGE_WIDTH = setup_.fullScreenWidth;
    CommonConstants::STAGE_HEIGHT = setup_.fullScreenHeight;
    runtime_.setFrameRate(60);
    iOS_ = setup_.manufacturer.find("iOS") != std::string::npos;
    // 10.-11. The asset scale.
    scaleFactor_ = assetScaleFor(setup_.fullScreenWidth, setup_.osText);
    // Set before the engine is created, so the root and the services already see the final scale.
    CommonConstants::ASSETS_SCALE_FACTOR = scaleFactor_;
    // The entry object's own layer, above the display engine's.
    setup_.stage->addChild(nativeLayer_);
    // 12. The display engine with its root.
    engine_ = std::make_unique<DisplayEngine>(runtime_, setup_.stage, setup_.createRoot, [this] { onRootCreated(); });
    // 13. Application events.
    runtime_.addEventListener(platform::Runtime::ACTIVATE, this, [this](platform::Event&) { onActivate(); });
    runtime_.addEventListener(platform::Runtime::DEACTIVATE, this, [this](platform::Event&) { onDeactivate(); });
    runtime_.addEventListener(platform::Runtime::EXITING, this, [this](platform::Event&) { onExiting(); });
    // 14. Crash reporting.
    if (setup_.crashReporting != nullptr) {
        setup_.crashReporting->enableLogging(true);
        setup_.crashReporting->initialize(iOS_ ? platform::Settings::get(CRASH_ID_IOS_SETTING, kCrashIdIosDefault)
                                               : platform::Settings::get(CRASH_ID_SETTING, kCrashIdDefault));
    }
    // 15. Rewarded video.
    if (setup_.createRewardedVideo) {
        rewardedVideo_ = setup_.createRewardedVideo();
        // The factory may return null; the slot then stays as it was and the activation listeners
        // below find no provider.
        if (rewardedVideo_) {
            CommonManager::instance().setAdsManager(rewardedVideo_.get());
            rewardedVideo_->init();
        }
    }
    // 16. The entry object's own activation notifications drive the rewarded-video provider.
    runtime_.addEventListener(
        platform::Runtime::ACTIVATE, this,
        [](platform::Event&) {
            // Looked up on each event instead of captured, so a cleared slot is simply skipped.
            if (auto* ads = CommonManager::instance().adsManager()) ads->activate();
        },
        1);
    runtime_.addEventListener(
        platform::Runtime::DEACTIVATE, this,
        [](platform::Event&) {
            if (auto* ads = CommonManager::instance().adsManager()) ads->deactivate();
        },
        1);
}

// Runs from the engine's callback, one loop turn after init(). With the logo switched on, the
// loading screen waits for the end of the logo while the services start behind it.
void Main::onRootCreated() {
    if (Utils::CHEAT_SHOW_LOGO && engine_->root() != nullptr) {
        engine_->root()->addEventListener(kLogoEnd, this, [this](platform::Event&) { onLogoAnimated(); });
    } else {
        createLoader();
    }
    initializeManagers();
    // Possible only now, since tag() needs the analytics service that initializeManagers()
    // creates.
    tag("loading", "1_managersInitialized");
    initializeGame();
}

void Main::createLoader() {
    // Reached both from the root callback and from the end of the logo; an existing screen is
    // kept.
    if (preloader_) return;
    preloader_ = IntroPreloader::create(setup_.stage->stageWidth(), setup_.stage->stageHeight());
    nativeLayer_->addChild(preloader_);
    // Loading may have moved on while the logo was playing, so the bar starts at the ratio reached
    // so far.
    preloader_->progress(ratio_);
}

// Creates each service and publishes it at once, so that those created later can find the earlier
// ones in the registry. The order matters where one is handed to another: inventory before store,
// assets and local storage before sound. A factory that is not supplied leaves its slot null.
void Main::initializeManagers() {
    auto& registry = CommonManager::instance();
    deviceUtils_ = std::make_unique<DeviceUtils>(runtime_, 16, 40);
    registry.setDeviceUtils(deviceUtils_.get());
    filled("deviceUtils");
    depot_ = std::make_unique<Depot>();
    // Stored as a number from the start, because a missing key would read as JSON null.
    depot_->setData(DepotKey::NUM_PLAYS, 0);
    registry.setDepot(depot_.get());
    filled("depot");
    localStorage_ = std::make_unique<LocalStorage>(&runtime_);
    registry.setLocalStorage(localStorage_.get());
    filled("localStorage");
    if (setup_.createAnalytics) analytics_ = setup_.createAnalytics();
    registry.setAnalyticsManager(analytics_.get());
    filled("analyticsManager");
    substitution_ = std::make_unique<SubstitutionManager>();
    registry.setSubstitution(substitution_.get());
    filled("substitution");
    assetManager_ = std::make_unique<KivAssetManager>(1.0, false);
    assetManager_->setAudioBackend(setup_.audio);
    registry.setAssetManager(assetManager_.get());
    filled("assetManager");
    if (setup_.createInventory) inventory_ = setup_.createInventory();
    registry.setInventory(inventory_.get());
    filled("inventory");
    if (setup_.createStore) store_ = setup_.createStore(inventory_.get());
    registry.setStore(store_.get());
    filled("store");
    if (setup_.createUser) user_ = setup_.createUser();
    registry.setUser(user_.get());
    filled("user");
    // Without an audio backend there is no sound manager at all, and the registry slot is set to
    // null.
    if (setup_.audio != nullptr) {
        soundManager_ =
            std::make_unique<SoundManager>(*setup_.audio, assetManager_.get(), localStorage_.get(), &runtime_);
        assetManager_->setSoundManager(soundManager_.get());
    }
    registry.setSoundManager(soundManager_.get());
    filled("soundManager");
    localization_ = std::make_unique<LocalizationManager>();
    registry.setLocalizationManager(localization_.get());
    filled("localizationManager");
    if (setup_.createRageManager) rageManager_ = setup_.createRageManager();
    registry.setRageManager(rageManager_.get());
    filled("rageManager");
    if (setup_.createPanelManager) panelManager_ = setup_.createPanelManager();
    registry.setPanelManager(panelManager_.get());
    filled("panelManager");
    if (setup_.createConfigsManager) configsManager_ = setup_.createConfigsManager();
    registry.setConfigsManager(configsManager_.get());
    filled("configsManager");
    if (setup_.createFloorsManager) floorsManager_ = setup_.createFloorsManager();
    registry.setFloorsManager(floorsManager_.get());
    filled("floorsManager");
    if (setup_.createFlumpAnimation) flumpAnimation_ = setup_.createFlumpAnimation();
    registry.setFlumpAnimation(flumpAnimation_.get());
    filled("flumpAnimation");
    if (setup_.createDailyRewards) dailyRewards_ = setup_.createDailyRewards();
    registry.setDailyRewards(dailyRewards_.get());
    filled("dailyRewards");
    if (setup_.createNotificationManager) notificationManager_ = setup_.createNotificationManager();
    registry.setNotificationManager(notificationManager_.get());
    filled("notificationManager");
    encryption_ = std::make_unique<TEAEncryption>();
    registry.setEncryption(encryption_.get());
    // The key is set before the shared-object manager is created and published.
    encryption_->initialize(StorageKey::get());
    filled("encryption");
    sharedObject_ = std::make_unique<SharedObjectManager>();
    registry.setSharedObject(sharedObject_.get());
    filled("sharedObject");
    // Without a factory a plain AdsManager is used. A factory that returns null leaves the slot
    // empty, and the initialisation below is skipped.
    interstitials_ = setup_.createInterstitials ? setup_.createInterstitials() : std::make_unique<AdsManager>();
    registry.setChartboostManager(interstitials_.get());
    if (interstitials_) interstitials_->initialize(setup_.stage.get());
    filled("chartboostManager");
}

void Main::initializeGame() {
    // The listener is added before initialize(), so a "ready" sent during that call is not missed.
    localStorage_->addEventListener(LocalStorageEvent::READY, this,
                                    [this](platform::Event&) { onLocalStorageReady(); });
    localStorage_->initialize();
}

void Main::onLocalStorageReady() {
    // Removed first, so the steps below run only once even if storage reports ready again.
    localStorage_->removeEventListener(LocalStorageEvent::READY, this);
    tag("loading", "2_localStorageReady");
    localStorage_->saveValue(GAME_VERSION_KEY, GameVersion::version(2), true);
    if (analytics_) analytics_->initialize();
    initializeUpdates();
}

void Main::initializeUpdates() {
    // As with local storage, both listeners are in place before the updater starts, in case it
    // completes within initialize().
    updater_ = std::make_unique<AssetsUpdateManager>();
    updater_->addEventListener(AssetsUpdateManagerEvent::UPDATE_PROGRESS, this, [this](platform::Event& e) {
        if (auto* data = e.dataAs<UpdateProgressData>()) onUpdateProgress(data->ratio);
    });
    updater_->addEventListener(AssetsUpdateManagerEvent::UPDATE_COMPLETE, this,
                               [this](platform::Event&) { initializeDisplay(); });
    updater_->initialize();
}

void Main::onUpdateProgress(double ratio) {
    // Updates take the first fifth of the bar: a ratio of 0.5 shows as 0.1. The value is kept even
    // while there is no loading screen, for createLoader() to pick up.
    ratio_ = 0.2 * ratio;
    if (preloader_) preloader_->progress(ratio_);
}

void Main::initializeDisplay() {
    // The updater stays: after an offline start it installs the update in the background once the
    // network is back, for the next start.
    updater_->removeAllListeners(this);
    // Until this point root_ is null, which tells the suspend and resume handlers that the root
    // has not been handed over yet.
    root_ = engine_->root();
    engine_->start();
    if (root_ == nullptr) {
        Trace::warning("Main: the display engine has no root; nothing to hand over to");
        return;
    }
    // Both listeners come before root_->initialize(), which may already report progress.
    root_->addEventListener(MainClipEvent::PROGRESS, this, [this](platform::Event& e) {
        if (auto* data = e.dataAs<MainClipProgressData>()) onMainClipLoadingProgress(data->ratio);
    });
    root_->addEventListener(MainClipEvent::READY, this, [this](platform::Event&) { onMainClipReady(); });
    root_->initialize();
    tag("loading", "3_mainClipInitialized");
}

void Main::onMainClipLoadingProgress(double ratio) {
    // The root fills the remaining four fifths, continuing where the updates ended: 0 gives 0.2,
    // 0.5 gives 0.6 and 1 gives 1.0.
    ratio_ = 0.2 + 0.8 * ratio;
    if (preloader_) preloader_->progress(ratio_);
}

void Main::onLogoAnimated() {
    if (auto* root = engine_->root()) root->removeEventListener(kLogoEnd, this);
    // A root that was ready before its logo ended needs no loading screen any more.
    if (ratio_ < 1.0 && !ready_) createLoader();
}

void Main::onMainClipReady() {
    // Remembered for onLogoAnimated(), which may still come later and must not bring the loading
    // screen back.
    ready_ = true;
    if (root_ != nullptr) {
        root_->removeEventListener(MainClipEvent::PROGRESS, this);
        root_->removeEventListener(MainClipEvent::READY, this);
    }
    if (preloader_) {
        // Stopped and taken off the stage immediately; only the release of the object waits.
        preloader_->destroy();
        preloader_->removeFromParent();
        // Released at the end of the turn: "ready" may come from inside a callback that still runs.
        runtime_.disposeLater(std::move(preloader_));
    }
    tag("loading", "5_preloadingComplete");
    // In-app purchases start only after loading, and the second test keeps a repeated "ready" from
    // creating another manager.
    if (setup_.createInAppManager && !inAppManager_) {
        inAppManager_ = setup_.createInAppManager();
        CommonManager::instance().setInAppManager(inAppManager_.get());
        if (inAppManager_) inAppManager_->init();
    }
}

// Quiets the game first, then reports the session, and tells analytics of the suspension last,
// after the session event has been handed over. The report is sent only when both analytics and a
// panel manager exist.
void Main::onDeactivate() {
    auto& registry = CommonManager::instance();
    if (preloader_) preloader_->deactivate();
    if (assetManager_) assetManager_->pause(true);
    if (soundManager_) soundManager_->pauseAllSounds();
    if (root_ != nullptr) {
        root_->deactivateForSuspend();
        engine_->stop();
    }
    if (analytics_ && registry.panelManager() != nullptr) {
        std::string screen = setup_.topScreenName ? setup_.topScreenName() : std::string();
        nlohmann::json data = nlohmann::json::object();
        data["Current Screen"] = screen.empty() ? "InGame" : screen;
        const IFloorsManager* floors = registry.floorsManager();
        // -1 stands for no level played and is also used without a floors manager, so played > -1
        // guarantees below that floors is not null.
        const int played = floors != nullptr ? floors->lastLevelPlayed() : -1;
        const auto stage = played > -1 ? floors->getFloorIdByGlobalIndex(played) : std::nullopt;
        // A stage that is unknown or was never played is sent as JSON null, so the field is
        // present either way.
        data["Stage #"] = stage ? nlohmann::json(*stage) : nlohmann::json();
        data["Level #"] = played > -1 ? nlohmann::json(floors->getLevelIdByGlobalIndex(played)) : nlohmann::json();
        data["# of Levels Played"] = played > -1 ? floors->numberPlayedLevelsInSession() : 0;
        // The purchase manager does not exist until loading has finished; before that the answer
        // is "No".
        data["Coins Purchased"] = inAppManager_ && inAppManager_->hadTransactions() ? "Yes" : "No";
        const bool rageBought = store_ && store_->analytics().isRageLevelPurchased;
        const bool itemBought = store_ && store_->analytics().isItemsPurchased;
        data["Rage Level Purchased"] = rageBought ? "Yes" : "No";
        data["Item Purchased"] = itemBought ? "Yes" : "No";
        const ISocialManager* social = registry.socialManager();
        // A login of this run counts even after a logout; a sign-in kept from an earlier run does not.
        const bool signedOnThisRun = social != nullptr && social->analytics().isFbLogged;
        data["Facebook Single Sign-on Enabled"] = signedOnThisRun ? "Yes" : "No";
        data["App Shared on Facebook"] = social != nullptr && social->postedThisSession() ? "Yes" : "No";
        analytics_->onTagEvent("App - Session Ended", data);
    }
    if (analytics_) analytics_->onDeactivate();
    if (flumpAnimation_) flumpAnimation_->deactivate();
}

void Main::onActivate() {
    if (preloader_) preloader_->activate();
    if (assetManager_) assetManager_->pause(false);
    if (root_ != nullptr) root_->activateFromSuspend();
    // Needs no null test: init() creates the engine before it registers this handler, and
    // release() removes the handler before the engine goes.
    engine_->start();
    if (flumpAnimation_) flumpAnimation_->activate();
    if (analytics_) {
        analytics_->onActivate();
        analytics_->onTagEvent("App - Launched",
                               {{"Load Time", 0}, {"Mechanism", "Tapped icon"}, {"State", "Resumed"}});
    }
}

// Signals "exiting" so that listeners such as onExiting() run, then passes the code through
// unchanged.
int Main::endRun(int code) {
    runtime_.exiting();
    return code;
}

// Drives the runtime by hand with a fixed step: 60 frames of 16 ms advance it by 960 ms. last() is
// evaluated before endRun(), so it sees the game before the exit signal; without it the code is 0.
int Main::runHeadless(int frames, std::uint64_t frameMs, const std::function<int()>& last) {
    for (int i = 0; i < frames; ++i) runtime_.advance(frameMs);
    return endRun(last ? last() : 0);
}

void Main::onExiting() {
    if (analytics_) analytics_->onExiting();
    // Nothing else is lost at exit: local storage writes on "exiting" itself.
}

// Logs in both places first and then tags analytics through the registry, where the slot is null
// for errors raised before the services exist.
void Main::handleGlobalErrors(const std::string& message) {
    Log::add("Uncaught error: " + message);
    Trace::warning("Uncaught error: " + message);
    if (auto* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagEvent(
            "App - Exception",
            {{"Type", "uncaughtError"},
             {"Time into Session", SummaryUtil::getBucketFrom(static_cast<int>(runtime_.nowMs() / 1000), 60)}});
    }
}

// Sends a loading milestone as an event with a single parameter, such as "2_localStorageReady" set
// to "1". Without analytics it does nothing, so callers need no test.
void Main::tag(const std::string& name, const std::string& key) {
    if (analytics_) analytics_->onTagEvent(name, {{key, "1"}});
}

}  // namespace quorvale
