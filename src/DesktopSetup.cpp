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
#include "online/Crittercism.hpp"
#include "online/ZIVAdsManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "play/MainClip.hpp"
#include "progress/ProgressServices.hpp"
#include "screens/GameScreens.hpp"
#include "screens/diagnostics/DiagnosticOverlay.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "screens/prompts/RateThisGamePanel.hpp"
#include "screens/rage/RagePanel.hpp"
#include "screens/store/CoinStoreScreens.hpp"
#include "screens/store/StoreScreensSetup.hpp"
#include "engine/core/Random.hpp"
#include "progress/billing/DesktopPurchaseAPI.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "progress/daily/DailyRewardsManager.hpp"
#include "progress/daily/LocalNotificationsStandIn.hpp"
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
    setup.crashReporting = &Crittercism::getInstance();
    setup.createRewardedVideo = [] { return std::make_unique<ZIVAdsManager>(); };
    setup.createAnalytics = [] { return std::make_unique<AnalyticsManager>(); };
    setProgressServices(setup);
    // The desktop's clock, notifications (none) and coin-store screens live for the process.
    static SystemWallClock wallClock;
    static LocalNotificationsStandIn notifications;
    static CoinStoreScreens coinStoreScreens;
    setup.createNotificationManager = [] { return std::make_unique<NotificationManager>(notifications, wallClock); };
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
