#include "DesktopSetup.hpp"

#include <SDL.h>
#include <cxxabi.h>

#include <cstdlib>
#include <random>
#include <typeinfo>

#include "analytics/AnalyticsManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/net/KivNetConnection.hpp"
#include "online/ads/interstitial/AdsManager.hpp"
#include "online/ads/interstitial/ChartBoost.hpp"
#include "online/ads/interstitial/FakeChartboostExtension.hpp"
#include "online/ads/video/FakeMediaBrixExtension.hpp"
#include "online/ads/video/ZIVAdsManager.hpp"
#include "online/crash/Crittercism.hpp"
#include "online/notifications/LocalNotifications.hpp"
#include "platform/Settings.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "play/MainClip.hpp"
#include "progress/ProgressServices.hpp"
#include "screens/GameScreens.hpp"
#include "screens/diagnostics/DiagnosticOverlay.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "screens/prompts/RateThisGamePanel.hpp"
#include "screens/rage/RageAdverts.hpp"
#include "screens/rage/RagePanel.hpp"
#include "screens/store/CoinStoreScreens.hpp"
#include "screens/store/StoreScreensSetup.hpp"
#include "engine/core/Random.hpp"
#include "progress/billing/DesktopPurchaseAPI.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "progress/daily/DailyRewardsManager.hpp"
#include "progress/daily/NotificationManager.hpp"
#include "progress/daily/SystemWallClock.hpp"
#include "screens/daily/DailyRewardsPanel.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/gate/InAppPurchaseManager.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/rage/RageManager.hpp"
#include "progress/store/Store.hpp"
#include "progress/userdata/UserData.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/panels/KivPanelManager.hpp"

namespace quorvale {

std::string className(const platform::DisplayObject& object) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(object).name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

namespace {

// The online services over their native extensions, which the desktop does not have: the null
// extensions, or with the setting "ad_extensions" = "fake" the scripted advert networks, to try the
// store's free video and the rage screen's adverts. The extensions and the two wrappers live for the
// process.
void installOnlineServices(MainSetup& setup) {
    static NullMediaBrixExtension nullVideo;
    static FakeMediaBrixExtension fakeVideo;
    static interstitial::NullChartboostExtension nullInterstitials;
    static interstitial::FakeChartboostExtension fakeInterstitials;
    const bool fake = platform::Settings::get("ad_extensions", "null") == "fake";
    IMediaBrixExtension* video = fake ? static_cast<IMediaBrixExtension*>(&fakeVideo) : &nullVideo;
    interstitial::IChartboostExtension* interstitials =
        fake ? static_cast<interstitial::IChartboostExtension*>(&fakeInterstitials) : &nullInterstitials;
    setup.createRewardedVideo = [video] { return std::make_unique<ZIVAdsManager>([video] { return video; }); };
    setup.createInterstitials = [interstitials] {
        return std::make_unique<interstitial::AdsManager>(
            [interstitials] { return std::make_unique<interstitial::ChartBoost>(interstitials); });
    };
    static RegistryAdverts rageAdverts;
    RagePanel::hooks().adverts = &rageAdverts;

    static std::unique_ptr<Crittercism> crash;
    if (Crittercism::existing() == nullptr)
        crash = std::make_unique<Crittercism>(setup.manufacturer, std::make_unique<NullCrittercismExtension>());
    setup.crashReporting = &Crittercism::getInstance();
    static std::unique_ptr<LocalNotifications> notifications;
    if (LocalNotifications::existing() == nullptr) {
        notifications = std::make_unique<LocalNotifications>(setup.manufacturer,
                                                             std::make_unique<NullLocalNotificationsExtension>());
    }
}

}  // namespace

MainSetup desktopSetup(platform::Runtime& runtime, std::shared_ptr<platform::Stage> stage,
                       platform::AudioBackend* audio, PlayOptions play) {
    MainSetup setup;
    setup.runtime = &runtime;
    setup.stage = stage;
    setup.audio = audio;
    setup.fullScreenWidth = static_cast<int>(stage->stageWidth());
    setup.fullScreenHeight = static_cast<int>(stage->stageHeight());
    setup.osText = SDL_GetPlatform();
    setup.manufacturer = "Desktop";
    // The rage screen asks for a rating now and then: the rating prompt over it.
    RagePanel::hooks().openRatePrompt = [manufacturer = setup.manufacturer] {
        if (auto* panels = CommonManager::instance().panelManager())
            panels->addPopUp(std::make_shared<RateThisGamePanel>(manufacturer), true, false);
    };
    // The version and log texts show over the stage until the next touch.
    static std::unique_ptr<DiagnosticOverlay> overlay;
    overlay = std::make_unique<DiagnosticOverlay>(stage);
    DiagnosticOverlay::attach(overlay.get());
    setup.createRoot = [audio, play] {
        auto root = std::make_shared<MainClip>(audio);
        root->setPlayOptions(play);
        root->setGameScreens(std::make_shared<GameScreens>());
        return root;
    };
    installOnlineServices(setup);
    setup.createAnalytics = [] { return std::make_unique<AnalyticsManager>(); };
    setProgressServices(setup);
    // The desktop's clock and coin-store screens live for the process.
    static SystemWallClock wallClock;
    static CoinStoreScreens coinStoreScreens;
    setup.createNotificationManager = [] {
        return std::make_unique<NotificationManager>(LocalNotifications::getInstance(), wallClock);
    };
    setup.createDailyRewards = [] {
        auto random = std::make_shared<engine::SeededRandom>(std::random_device{}());
        return std::make_unique<DailyRewardsManager>(
            wallClock, [random] { return random->random(); },
            [](int day, const std::vector<AwardConfig>& days) {
                if (IKivPanelManager* panels = CommonManager::instance().panelManager())
                    panels->addPopUp(std::make_shared<daily::DailyRewardsPanel>(day, days), true, false);
            });
    };
    setup.createInAppManager = [] {
        return std::make_unique<InAppPurchaseManager>([] { return std::make_unique<DesktopPurchaseAPI>(); },
                                                      &coinStoreScreens,
                                                      [] { return KivNetConnection::instance().isConnected(); });
    };
    setup.createPanelManager = [stage] {
        StorePanels storePanels = storePanelHooks();
        storePanels.makeNetConnectionPanel = [] { return std::make_shared<NetConnectionPanel>(); };
        auto panels = std::make_unique<KivPanelManager>(stage, std::move(storePanels));
        panels->setNetConnection(&KivNetConnection::instance(), [] { return KivNetConnection::instance().isConnected(); });
        return panels;
    };
    setup.createFlumpAnimation = [] {
        return std::make_unique<KivFlumpAnimationMaster>(CommonManager::instance().assetManager());
    };
    setup.topScreenName = [] {
        auto* panels = CommonManager::instance().panelManager();
        auto top = panels != nullptr ? panels->getTopPanel() : nullptr;
        return top ? className(*top) : std::string();
    };
    return setup;
}

}  // namespace quorvale
