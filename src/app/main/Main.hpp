#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main/DisplayEngine.hpp"
#include "app/preloader/IntroPreloader.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

namespace quorvale {

namespace platform {
class AudioBackend;
}

class AdsManager;
class AssetsUpdateManager;
class Depot;
class DeviceUtils;
class ICrashReporting;
class IAnalyticsManager;
class IConfigsManager;
class IFloorsManager;
class IInAppPurchaseManager;
class IDailyRewardsManager;
class KivAssetManager;
class IKivFlumpAnimationMaster;
class IKivPanelManager;
class IMBXAdsManager;
class INotificationManager;
class IRageManager;
class IStore;
class IUserData;
class IUserInventory;
class LocalStorage;
class LocalizationManager;
class SharedObjectManager;
class SoundManager;
class SubstitutionManager;
class TEAEncryption;

// What the entry object is given: the runtime and its stage, the device's facts, and the makers of the
// services that live in higher layers. A maker left empty leaves its registry slot empty.
struct MainSetup {
    platform::Runtime* runtime = nullptr;
    std::shared_ptr<platform::Stage> stage;
    platform::AudioBackend* audio = nullptr;

    // The screen's full-screen size in pixels, and the operating-system and manufacturer texts.
    int fullScreenWidth = 1280;
    int fullScreenHeight = 720;
    std::string osText;
    std::string manufacturer;

    DisplayEngine::RootFactory createRoot;
    ICrashReporting* crashReporting = nullptr;
    std::function<std::unique_ptr<IMBXAdsManager>()> createRewardedVideo;
    std::function<std::unique_ptr<IAnalyticsManager>()> createAnalytics;
    std::function<std::unique_ptr<IUserInventory>()> createInventory;
    std::function<std::unique_ptr<IStore>(IUserInventory*)> createStore;
    std::function<std::unique_ptr<IUserData>()> createUser;
    std::function<std::unique_ptr<IRageManager>()> createRageManager;
    std::function<std::unique_ptr<IKivPanelManager>()> createPanelManager;
    std::function<std::unique_ptr<IConfigsManager>()> createConfigsManager;
    // The floors registry; the root object feeds it once the configuration files are loaded.
    std::function<std::unique_ptr<IFloorsManager>()> createFloorsManager;
    std::function<std::unique_ptr<IKivFlumpAnimationMaster>()> createFlumpAnimation;
    std::function<std::unique_ptr<IDailyRewardsManager>()> createDailyRewards;
    std::function<std::unique_ptr<INotificationManager>()> createNotificationManager;
    // The coin-store gate: made, put in the registry and started once the root is ready.
    std::function<std::unique_ptr<IInAppPurchaseManager>()> createInAppManager;
    // The interstitials manager; empty: the plain AdsManager.
    std::function<std::unique_ptr<AdsManager>()> createInterstitials;
    // The top screen's class name for the session summary; empty or "" counts as no screen.
    std::function<std::string()> topScreenName;
    // What the makers above hand out of their own (the desktop's services): held with the setup, so it
    // goes with the entry object, after every service made from it.
    std::shared_ptr<void> services;
};

// The entry object: sets up the stage and the asset scale, creates the display engine with the root,
// starts crash reporting and rewarded video, creates every shared service into the registry in a fixed
// order, opens local storage, records the game version, starts analytics, runs the start-up data update
// and hands over to the root, showing the loading screen meanwhile. For the rest of the run it relays
// suspension, resumption and exit to the services.
class Main {
public:
    static inline const std::string GAME_VERSION_KEY = "gameVersion";
    // Settings: the crash reporter's application ids (24 hexadecimal digits each).
    static inline const std::string CRASH_ID_SETTING = "crash_reporting_app_id";
    static inline const std::string CRASH_ID_IOS_SETTING = "crash_reporting_app_id_ios";

    // A start-up step that throws is an uncaught error (handleGlobalErrors): the services made so far
    // are released, then the exception goes on to the caller.
    explicit Main(MainSetup setup);
    ~Main();

    // The whole run of the game: makes the entry object, then runs loop with it (the windowed loop, or
    // the frames of a headless run) and returns what loop returns. An exception out of either, start-up
    // included, is an uncaught error: logged, tagged while analytics exists, and the run returns 1.
    static int run(MainSetup setup, const std::function<int(Main&)>& loop);
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // The asset scale for a screen: 1 when the last word of the operating-system text holds "iPod4" or
    // the width is below 480, else 2.
    static int assetScaleFor(int fullScreenWidth, const std::string& osText);

    // An uncaught error: tagged while analytics exists, and logged. The caller ends the process.
    void handleGlobalErrors(const std::string& message);

    // Ends the run as closing the window does, whatever ended the loop: the runtime's "exiting", once
    // (the end of the analytics session, the exit save of local storage). Returns code.
    int endRun(int code);
    // A headless run on the manual clock: frames frames, frameMs apart, then last() (the screenshot)
    // for the run's code, then endRun.
    int runHeadless(int frames, std::uint64_t frameMs, const std::function<int()>& last = {});

    // The registry slots in the order they were filled.
    const std::vector<std::string>& creationOrder() const { return creationOrder_; }
    int scaleFactor() const { return scaleFactor_; }
    double ratio() const { return ratio_; }
    bool handedOver() const { return root_ != nullptr; }
    IntroPreloader* preloader() const { return preloader_.get(); }
    DisplayEngine& displayEngine() { return *engine_; }
    platform::Sprite& nativeLayer() { return *nativeLayer_; }

private:
    void init();
    void release();
    void onRootCreated();
    void createLoader();
    void initializeManagers();
    void filled(const char* slot) { creationOrder_.emplace_back(slot); }
    void initializeGame();
    void onLocalStorageReady();
    void initializeUpdates();
    void onUpdateProgress(double ratio);
    void initializeDisplay();
    void onMainClipLoadingProgress(double ratio);
    void onLogoAnimated();
    void onMainClipReady();
    void onActivate();
    void onDeactivate();
    void onExiting();
    void tag(const std::string& name, const std::string& key);

    MainSetup setup_;
    platform::Runtime& runtime_;
    std::shared_ptr<platform::Sprite> nativeLayer_;
    std::unique_ptr<DisplayEngine> engine_;
    MainClipBase* root_ = nullptr;
    std::shared_ptr<IntroPreloader> preloader_;
    int scaleFactor_ = 2;
    double ratio_ = 0.0;
    bool ready_ = false;
    bool iOS_ = false;
    std::vector<std::string> creationOrder_;

    std::unique_ptr<IMBXAdsManager> rewardedVideo_;
    std::unique_ptr<DeviceUtils> deviceUtils_;
    std::unique_ptr<Depot> depot_;
    std::unique_ptr<LocalStorage> localStorage_;
    std::unique_ptr<IAnalyticsManager> analytics_;
    std::unique_ptr<SubstitutionManager> substitution_;
    std::unique_ptr<KivAssetManager> assetManager_;
    std::unique_ptr<IUserInventory> inventory_;
    std::unique_ptr<IStore> store_;
    std::unique_ptr<IUserData> user_;
    std::unique_ptr<SoundManager> soundManager_;
    std::unique_ptr<LocalizationManager> localization_;
    std::unique_ptr<IRageManager> rageManager_;
    std::unique_ptr<IKivPanelManager> panelManager_;
    std::unique_ptr<IConfigsManager> configsManager_;
    std::unique_ptr<IFloorsManager> floorsManager_;
    std::unique_ptr<IKivFlumpAnimationMaster> flumpAnimation_;
    std::unique_ptr<IDailyRewardsManager> dailyRewards_;
    std::unique_ptr<INotificationManager> notificationManager_;
    std::unique_ptr<IInAppPurchaseManager> inAppManager_;
    std::unique_ptr<TEAEncryption> encryption_;
    std::unique_ptr<SharedObjectManager> sharedObject_;
    std::unique_ptr<AdsManager> interstitials_;
    std::unique_ptr<AssetsUpdateManager> updater_;
};

}  // namespace quorvale
