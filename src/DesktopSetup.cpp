/*
 * Builds the MainSetup that boots the game on the desktop, mostly a set of factories that the boot
 * calls later. desktopSetup first creates one DesktopServices object, stores it in the setup, then
 * fills the factories, many of which hold plain pointers or references into that object. The
 * setup's shared pointer therefore has to outlive what those factories make. Two settings,
 * "social_extension" and "ad_extensions", are read once while the setup is built and choose null
 * or fake extensions. Hooks that need a running manager look it up in CommonManager when called,
 * since no factory has run at this point.
 */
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
#include "engine/core/Random.hpp"
#include "online/ads/interstitial/AdsManager.hpp"
#include "online/ads/interstitial/ChartBoost.hpp"
#include "online/ads/interstitial/FakeChartboostExtension.hpp"
#include "online/ads/video/FakeMediaBrixExtension.hpp"
#include "online/ads/video/ZIVAdsManager.hpp"
#include "online/crash/Crittercism.hpp"
#include "online/games/FakeGamesServiceExtension.hpp"
#include "online/games/NullGamesServiceExtension.hpp"
#include "online/mobileanalytics/FakeMobileAnalyticsExtension.hpp"
#include "online/mobileanalytics/MobileAnalytics.hpp"
#include "online/notifications/LocalNotifications.hpp"
#include "online/social/FakeSocialExtension.hpp"
#include "online/social/NullSocialExtension.hpp"
#include "online/social/SocialManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "platform/display/Stage.hpp"
#include "play/MainClip.hpp"
#include "progress/ProgressServices.hpp"
#include "progress/billing/DesktopPurchaseAPI.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "progress/daily/DailyRewardsManager.hpp"
#include "progress/daily/NotificationManager.hpp"
#include "progress/daily/SystemWallClock.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/gate/InAppPurchaseManager.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "progress/rage/RageManager.hpp"
#include "progress/store/Store.hpp"
#include "progress/userdata/UserData.hpp"
#include "screens/GameScreens.hpp"
#include "screens/daily/DailyRewardsPanel.hpp"
#include "screens/diagnostics/DiagnosticOverlay.hpp"
#include "screens/levelselect/LevelSelectPanel.hpp"
#include "screens/prompts/FacebookLoginPanel.hpp"
#include "screens/prompts/ISocialLogin.hpp"
#include "screens/prompts/NetConnectionPanel.hpp"
#include "screens/prompts/RateThisGamePanel.hpp"
#include "screens/rage/RageAdverts.hpp"
#include "screens/rage/RagePanel.hpp"
#include "screens/results/IStorySharing.hpp"
#include "screens/store/CoinStoreScreens.hpp"
#include "screens/store/StoreScreensSetup.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/KivPanelManager.hpp"

namespace quorvale {

namespace {

// The social manager as the level-complete screen shares a story through it.
class SharingSocialManager final : public SocialManager, public IStorySharing {
public:
    using SocialManager::postGraghFacebook;
    using SocialManager::SocialManager;
    // The qualified call is needed in these three forwarders: a plain loggedIn() would call this
    // override again and never return.
    bool loggedIn() const override { return SocialManager::loggedIn(); }
    void logIn() override { SocialManager::logIn(); }
    bool facebookDisabled() const override { return SocialManager::facebookDisabled(); }
    // Copies the level's story field by field into the object the base class posts. It overloads
    // the base's method of the same name, which the using declaration above keeps visible.
    void postGraghFacebook(const LevelStory& level) override {
        auto story = std::make_shared<FacebookLevelGraphObject>();
        story->graphRequest = level.graphRequest;
        story->graphObjectUrl = level.graphObjectUrl;
        story->score = level.score;
        story->coins = level.coins;
        story->enemies_defeated = level.enemies_defeated;
        story->enemies_total = level.enemies_total;
        story->scrolls_collected = level.scrolls_collected;
        story->scrolls_total = level.scrolls_total;
        story->shurikens = level.shurikens;
        story->time_remaining = level.time_remaining;
        // The base overload takes over the story, so nothing may read it after the move.
        SocialManager::postGraghFacebook(std::move(story));
    }
};

// The social manager as the login splash logs in through it.
class SplashLogin final : public ISocialLogin {
public:
    // Passes the manager's LOGGED_IN event on as its own, with the same type and data, so a panel
    // can listen here without knowing the manager. Registering under this object lets the
    // destructor remove exactly this listener.
    explicit SplashLogin(ISocialManager& social) : social_(&social) {
        social.addEventListener(SocialEvents::LOGGED_IN, this,
                                [this](platform::Event& e) { dispatchEventWith(e.type(), false, e.data()); });
    }
    // The manager may be gone before the splash is. Its pointer is only compared with the
    // registered one, and it is called only when they match; otherwise the listener is left alone.
    ~SplashLogin() override {
        if (CommonManager::instance().socialManager() == social_) social_->removeAllListeners(this);
    }
    void logIn() override { social_->logIn(); }
    bool isLoggedIn() const override { return social_->loggedIn(); }
    // Gives 0 when the manager has no reward under the Facebook id.
    int rewardValue() const override {
        const SocialActionReward* reward = social_->getRewardByID(SocialActionReward::FACEBOOK_REWARD);
        return reward != nullptr ? static_cast<int>(reward->rewardValue) : 0;
    }

private:
    // Borrowed from the registry, not owned.
    ISocialManager* social_;
};

// The social network and the games service: none on the desktop, or with the setting
// "social_extension" = "fake" made-up ones for development (the login splash and the share toggle
// then appear, and the games service lists "Level 1" to "Level 60").
MainClip::SocialManagerMaker installSocial() {
    // Only the exact value "fake" turns the made-up services on; a missing setting reads as
    // "null". desktopSetup calls this function once, so a later change of the setting does not
    // affect a setup already built.
    const bool fake = platform::Settings::get("social_extension", "null") == "fake";
    // These hooks are static and stay set after a boot ends, so they capture nothing and ask the
    // registry each time. With no manager registered, the player counts as logged out and logging
    // out does nothing.
    LevelSelectSocial::loggedIn = [] {
        const ISocialManager* social = CommonManager::instance().socialManager();
        return social != nullptr && social->loggedIn();
    };
    LevelSelectSocial::logOut = [] {
        if (ISocialManager* social = CommonManager::instance().socialManager()) social->logOut();
    };
    // Cleared first because the hook is static: without this, a boot with the null services would
    // keep the splash from an earlier fake one in the same process.
    LevelSelectSocial::showSplash = nullptr;
    if (fake) {
        LevelSelectSocial::showSplash = [](std::function<void()> onClosed) {
            ISocialManager* social = CommonManager::instance().socialManager();
            IKivPanelManager* panels = CommonManager::instance().panelManager();
            // onClosed runs only from the splash's CLOSED event, so it is not called when the
            // splash cannot be opened.
            if (social == nullptr || panels == nullptr) return;
            auto splash = std::make_shared<FacebookLoginPanel>(
                std::make_shared<SplashLogin>(*social), [] { return KivNetConnection::instance().isConnected(); });
            // The callback moves into the listener because this function returns while the splash
            // is still open. It may be empty, hence the check before the call.
            splash->addEventListener(KivPanelEvent::CLOSED, [onClosed = std::move(onClosed)](platform::Event&) {
                if (onClosed) onClosed();
            });
            panels->addPopUp(splash, true, false);
        };
        // Each call makes a new manager that owns its new extensions. Only this fake branch makes
        // the class that also implements IStorySharing.
        return [] {
            return std::make_unique<SharingSocialManager>(std::make_unique<FakeSocialExtension>(),
                                                          std::make_unique<FakeGamesServiceExtension>(),
                                                          SocialManager::gameOptions());
        };
    }
    return [] {
        return std::make_unique<SocialManager>(std::make_unique<NullSocialExtension>(),
                                               std::make_unique<NullGamesServiceExtension>(),
                                               SocialManager::gameOptions());
    };
}

}  // namespace

// Names the object's dynamic type without its namespaces. For example,
// "quorvale::daily::DailyRewardsPanel" is cut two characters after the start of its last "::",
// leaving "DailyRewardsPanel".
std::string className(const platform::DisplayObject& object) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used, so the result is still a usable label.
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(object).name();
    // The demangler allocates its result with malloc, so it is released with free, after the
    // string has copied it. Freeing a null pointer does nothing.
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

namespace {

// The desktop's own services for one boot, owned by the setup that desktopSetup returns, so that a
// second boot in the same process gets new ones: the advert extensions (the null ones, or with the
// setting "ad_extensions" = "fake" the scripted networks, to try the store's free video and the rage
// screen's adverts), the rage screen's view of the adverts, the crash reporter and local
// notifications over their null extensions, the wall clock, the coin-store screens and the version
// and log overlay. The reporter and notifications are single instances: one boot at a time.
class DesktopServices {
public:
    // One flag picks both advert extensions, so a fake network is never paired with a null one.
    DesktopServices(const std::string& manufacturer, std::shared_ptr<platform::Stage> stage, bool fakeAdverts)
        : crash(manufacturer, std::make_unique<NullCrittercismExtension>()),
          notifications(manufacturer, std::make_unique<NullLocalNotificationsExtension>()),
          overlay(std::move(stage)) {
        if (fakeAdverts) {
            video = std::make_unique<FakeMediaBrixExtension>();
            interstitials = std::make_unique<interstitial::FakeChartboostExtension>();
        } else {
            video = std::make_unique<NullMediaBrixExtension>();
            interstitials = std::make_unique<interstitial::NullChartboostExtension>();
        }
        // Attached in the body, once the overlay member is fully built.
        DiagnosticOverlay::attach(&overlay);
    }
    // The body runs before the members are destroyed, so the overlay is detached while it still
    // exists.
    ~DesktopServices() { DiagnosticOverlay::attach(nullptr); }
    // Factories and the attached overlay keep addresses of members, so the object must not be
    // duplicated or replaced.
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The advert managers only borrow these two extensions; they must not delete them.
    std::unique_ptr<IMediaBrixExtension> video;
    std::unique_ptr<interstitial::IChartboostExtension> interstitials;
    // Shared with the rage screens, which may be disposed after the boot.
    std::shared_ptr<RegistryAdverts> rageAdverts = std::make_shared<RegistryAdverts>();
    Crittercism crash;
    LocalNotifications notifications;
    SystemWallClock wallClock;
    CoinStoreScreens coinStoreScreens;
    DiagnosticOverlay overlay;
};

// The online services over the desktop's extensions; the analytics facade owns its mobile analytics
// wrapper, a fake one with the fake adverts that only notes its session start.
void installOnlineServices(MainSetup& setup, DesktopServices& services, bool fake) {
    // Captures the extension's address, not its owner. Every manager made here uses the same
    // extension, which lasts as long as the services do.
    setup.createRewardedVideo = [video = services.video.get()] {
        return std::make_unique<ZIVAdsManager>([video] { return video; });
    };
    setup.createInterstitials = [interstitials = services.interstitials.get()] {
        // The manager receives a maker, and each call of it wraps the same borrowed extension in a
        // new ChartBoost.
        return std::make_unique<interstitial::AdsManager>(
            [interstitials] { return std::make_unique<interstitial::ChartBoost>(interstitials); });
    };
    setup.crashReporting = &services.crash;
    // Unlike the advert extensions, this one is created on each call and owned down the chain: the
    // facade owns MobileAnalytics, which is given the extension.
    setup.createAnalytics = [fake] {
        std::unique_ptr<IMobileAnalyticsExtension> extension;
        if (fake) {
            extension = std::make_unique<FakeMobileAnalyticsExtension>();
        } else {
            extension = std::make_unique<NullMobileAnalyticsExtension>();
        }
        return std::make_unique<AnalyticsManager>(nullptr, std::make_unique<MobileAnalytics>(std::move(extension)));
    };
}

// The rage screen's hooks: the registry's adverts, and the rating prompt over it now and then.
RageScreenHooks rageHooks(const DesktopServices& services, const std::string& manufacturer) {
    RageScreenHooks hooks;
    hooks.adverts = services.rageAdverts;
    // The name is copied into the hook, which outlives this call. Without a panel manager no
    // prompt opens.
    hooks.openRatePrompt = [manufacturer] {
        if (auto* panels = CommonManager::instance().panelManager())
            panels->addPopUp(std::make_shared<RateThisGamePanel>(manufacturer), true, false);
    };
    return hooks;
}

}  // namespace

// The stage must not be null, as its size is read at once. The runtime and the audio backend are
// passed as plain pointers and stay owned by the caller.
MainSetup desktopSetup(platform::Runtime& runtime, std::shared_ptr<platform::Stage> stage,
                       platform::AudioBackend* audio, PlayOptions play) {
    MainSetup setup;
    setup.runtime = &runtime;
    setup.stage = stage;
    setup.audio = audio;
    // The size is taken once here, as whole units; a later resize does not reach these two fields.
    setup.fullScreenWidth = static_cast<int>(stage->stageWidth());
    setup.fullScreenHeight = static_cast<int>(stage->stageHeight());
    setup.osText = SDL_GetPlatform();
    setup.manufacturer = "Desktop";
    // Independent of "social_extension": fake adverts can run with the null social network and the
    // other way round. It also selects the fake mobile analytics.
    const bool fakeAdverts = platform::Settings::get("ad_extensions", "null") == "fake";
    // Has to come before the factories below, which take pointers and references into it.
    auto services = std::make_shared<DesktopServices>(setup.manufacturer, stage, fakeAdverts);
    setup.services = services;
    // installSocial and rageHooks run now, while the captures are made, not when the root is
    // created. Each root gets its own GameScreens, but all share the one rageAdverts object
    // through the copied hooks.
    setup.createRoot = [audio, play, social = installSocial(), rage = rageHooks(*services, setup.manufacturer)] {
        auto root = std::make_shared<MainClip>(audio);
        root->setPlayOptions(play);
        root->setGameScreens(std::make_shared<GameScreens>(rage));
        root->setSocialManagerMaker(social);
        return root;
    };
    installOnlineServices(setup, *services, fakeAdverts);
    // Assignments after this call replace whatever it put in the same fields, so its place in the
    // order counts.
    setProgressServices(setup);
    setup.createNotificationManager = [raw = services.get()] {
        return std::make_unique<NotificationManager>(raw->notifications, raw->wallClock);
    };
    setup.createDailyRewards = [&wallClock = services->wallClock] {
        // Each manager gets a newly seeded generator. Holding it by shared pointer lets the
        // callback be copied while all copies advance the same sequence.
        auto random = std::make_shared<engine::SeededRandom>(std::random_device{}());
        return std::make_unique<DailyRewardsManager>(
            wallClock, [random] { return random->random(); },
            [](int day, const std::vector<AwardConfig>& days) {
                if (IKivPanelManager* panels = CommonManager::instance().panelManager())
                    panels->addPopUp(std::make_shared<daily::DailyRewardsPanel>(day, days), true, false);
            });
    };
    // The screens are captured by reference and belong to the services, while the purchase API is
    // made new on each call.
    setup.createInAppManager = [&coinStoreScreens = services->coinStoreScreens] {
        return std::make_unique<InAppPurchaseManager>([] { return std::make_unique<DesktopPurchaseAPI>(); },
                                                      &coinStoreScreens,
                                                      [] { return KivNetConnection::instance().isConnected(); });
    };
    setup.createPanelManager = [stage] {
        StorePanels storePanels = storePanelHooks();
        // Set before the hooks are moved into the manager, since changes to storePanels after the
        // move would not reach it.
        storePanels.makeNetConnectionPanel = [] { return std::make_shared<NetConnectionPanel>(); };
        auto panels = std::make_unique<KivPanelManager>(stage, std::move(storePanels));
        panels->setNetConnection(&KivNetConnection::instance(),
                                 [] { return KivNetConnection::instance().isConnected(); });
        return panels;
    };
    // Takes the asset manager registered at the time of the call, so that one has to be in the
    // registry first.
    setup.createFlumpAnimation = [] {
        return std::make_unique<KivFlumpAnimationMaster>(CommonManager::instance().assetManager());
    };
    // Gives an empty string both without a panel manager and with no panel open.
    setup.topScreenName = [] {
        auto* panels = CommonManager::instance().panelManager();
        auto top = panels != nullptr ? panels->getTopPanel() : nullptr;
        return top ? className(*top) : std::string();
    };
    return setup;
}

}  // namespace quorvale
