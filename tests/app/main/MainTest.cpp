/*
 * Runs the entry object, Main, from construction to exit on a clock that the tests move by hand. A
 * MainSetup supplies the runtime, stage, audio and factories; the constructor does the early
 * start-up, and the first runtime.advance(1) creates the services and the root. The tests then
 * send root events or deactivate and activate the runtime, and read the outcome from recorded
 * analytics tags, the registry, the log and local storage. The registry, the connection probe, the
 * log and the Utils flags are process-wide, so the order in which objects are made and released
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/IStore.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/main/RecordedTag.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "app/main/StartUpFolders.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/SharedObjectManager.hpp"
#include "app/storage/StorageKey.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "app/utils/Log.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Files.hpp"
#include "platform/Settings.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "support/NullServices.hpp"

namespace quorvale {
namespace {

namespace fs = std::filesystem;
using testing::RecordingAnalytics;

// A root that does no work of its own: it counts the calls Main makes on it, and lets a test send
// the events Main listens for at a moment of the test's choosing.
class FakeRoot : public MainClipBase {
public:
    int initialized = 0, suspended = 0, resumed = 0;
    void initialize() override { ++initialized; }
    void deactivateForSuspend() override { ++suspended; }
    void activateFromSuspend() override { ++resumed; }
    void progress(double ratio) { dispatchEventWith(MainClipEvent::PROGRESS, false, MainClipProgressData{ratio}); }
    void logoEnded() { dispatchEventWith("KivLogo.animationEnd", true); }
    void ready() { dispatchEventWith(MainClipEvent::READY); }
};

// A start-up on the manual clock in a storage folder of its own, offline (no update server).
class MainTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the runtime needs the clock, and
    // the audio backend needs the runtime, so neither may move above what it uses.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1280, 720);
    platform::NullAudioBackend audio{runtime, 8};
    std::shared_ptr<FakeRoot> root = std::make_shared<FakeRoot>();
    // Not owned. It is null until the createAnalytics factory runs in the first loop turn, and it
    // must not be read once the Main that received the object is gone.
    RecordingAnalytics* analytics = nullptr;
    testing::StartUpFolders folders{"quorvale-main"};

    // The flag is static, so it is set on both sides of each test; otherwise a test that turns the
    // logo off would change the start-up of the next one.
    void SetUp() override { Utils::CHEAT_SHOW_LOGO = true; }
    void TearDown() override { Utils::CHEAT_SHOW_LOGO = true; }

    // Builds a fresh setup on each call, for one Main. Tests replace single factories in the
    // result before moving it into Main. The analytics factory keeps a pointer to the fixture, so
    // a setup must not outlive it.
    MainSetup setup() {
        MainSetup s;
        s.runtime = &runtime;
        s.stage = stage;
        s.audio = &audio;
        s.osText = "Linux";
        // The factory holds its own copy of the pointer, so assigning a new root to the fixture
        // affects later setups only.
        auto r = root;
        s.createRoot = [r] { return r; };
        s.createAnalytics = [this] {
            auto a = std::make_unique<RecordingAnalytics>();
            // The raw pointer is taken before ownership leaves with the return; afterwards the
            // fixture has no other way to reach the recorder.
            analytics = a.get();
            return a;
        };
        return s;
    }
};

TEST(MainScale, AssetScaleFromWidthAndSystem) {
    // The width threshold is 480: 479 gives 1 and 480 gives 2. The two iPod rows hold the same
    // words in opposite order, and only the one with the system name first brings a 2048 wide
    // screen down to 1.
    const struct {
        int width;
        const char* os;
        int scale;
    } cases[] = {{479, "Linux", 1},
                 {480, "Linux", 2},
                 {1280, "Linux", 2},
                 {2048, "iPhone OS 6.1 iPod4,1", 1},
                 {2048, "iPod4,1 iPhone OS", 2},
                 {320, "", 1}};
    for (const auto& c : cases) EXPECT_EQ(Main::assetScaleFor(c.width, c.os), c.scale) << c.width << " " << c.os;
}

// Connectivity probing belongs to the entry object that started it: the game run again on a new
// runtime (as after a restart in one process) probes on that runtime, never on the one that is gone.
TEST(MainRestart, EachEntryObjectProbesOnItsOwnRuntime) {
    // This test has no fixture, so it sets up its own folders, and they must cover both runs.
    testing::StartUpFolders folders{"quorvale-main-restart"};
    // One complete run. Its locals are destroyed in reverse order, so Main goes before the audio
    // backend and the runtime it was given pointers to.
    auto runOnce = [] {
        platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
        platform::NullAudioBackend audio{runtime, 8};
        auto root = std::make_shared<FakeRoot>();
        MainSetup s;
        s.runtime = &runtime;
        s.stage = std::make_shared<platform::Stage>(1280, 720);
        s.audio = &audio;
        s.osText = "Linux";
        s.createRoot = [root] { return root; };
        Main main(std::move(s));
        // The first step lets the queued start-up happen; the second passes a full minute so that
        // work on a timer gets its turn.
        runtime.advance(1);
        runtime.advance(60'000);  // the probe's periodic timer runs
        EXPECT_EQ(root->initialized, 1);
        EXPECT_FALSE(KivNetConnection::instance().isConnected()) << "no probe server answers here";
    };
    // The second call is the real check: the connection object is a single instance that survives
    // the first run, whose runtime has been destroyed by now.
    runOnce();
    runOnce();
    // Whoever stops probing later (a test's clean-up) touches no runtime that is gone.
    KivNetConnection::instance().destroy();
    EXPECT_FALSE(KivNetConnection::instance().isConnected());
}

TEST_F(MainTest, ServicesAreCreatedInTheirOrderAndAnOfflineStartHandsOverAtOnce) {
    Main main(setup());
    // Set by the constructor, before any loop turn: the stage is 1280 wide, which is at least 480,
    // so the factor is 2.
    EXPECT_EQ(CommonConstants::ASSETS_SCALE_FACTOR, 2);
    EXPECT_EQ(root->initialized, 0) << "the root exists only from the next loop turn";
    runtime.advance(1);
    // The whole list is compared, so adding, dropping or moving a service fails here. One
    // dependency shows in it: "encryption" comes before "sharedObject", because a
    // SharedObjectManager is built on a cipher.
    const std::vector<std::string> order = {"deviceUtils",
                                            "depot",
                                            "localStorage",
                                            "analyticsManager",
                                            "substitution",
                                            "assetManager",
                                            "inventory",
                                            "store",
                                            "user",
                                            "soundManager",
                                            "localizationManager",
                                            "rageManager",
                                            "panelManager",
                                            "configsManager",
                                            "floorsManager",
                                            "flumpAnimation",
                                            "dailyRewards",
                                            "notificationManager",
                                            "encryption",
                                            "sharedObject",
                                            "chartboostManager"};
    EXPECT_EQ(main.creationOrder(), order);
    auto& registry = CommonManager::instance();
    EXPECT_NE(registry.assetManager(), nullptr);
    EXPECT_NE(registry.soundManager(), nullptr);
    EXPECT_NE(registry.chartboostManager(), nullptr);
    // Offline: the update completed inside its own start, and the root was started in that turn.
    EXPECT_EQ(root->initialized, 1);
    EXPECT_TRUE(main.handedOver());
    EXPECT_TRUE(main.displayEngine().isStarted());
    EXPECT_EQ(registry.localStorage()->getValue("gameVersion").textForm(), "2.0");
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->initialized, 1);
    // The list holds one key for each "loading" tag in the order sent, so this also proves that no
    // later loading step was reported yet.
    EXPECT_EQ(analytics->loadingKeys(),
              (std::vector<std::string>{"1_managersInitialized", "2_localStorageReady", "3_mainClipInitialized"}));
}

TEST_F(MainTest, LoadingScreenAppearsAfterTheLogoFollowsTheRootAndGoesOnReady) {
    Main main(setup());
    runtime.advance(1);
    EXPECT_EQ(main.preloader(), nullptr) << "not before the logo has ended";
    root->progress(0.5);
    // Half of the root's own progress counts as 0.6 of the whole, while its 1.0 stays 1.0. The
    // value is kept although no loading screen exists to show it.
    EXPECT_DOUBLE_EQ(main.ratio(), 0.6);
    root->logoEnded();
    ASSERT_NE(main.preloader(), nullptr);
    // The new screen starts from the ratio already reached, not from zero.
    EXPECT_DOUBLE_EQ(main.preloader()->currentProgress(), 0.6);
    root->progress(1.0);
    EXPECT_DOUBLE_EQ(main.preloader()->currentProgress(), 1.0);
    root->ready();
    EXPECT_EQ(main.preloader(), nullptr);
    runtime.advance(17);
    EXPECT_EQ(analytics->loadingKeys().back(), "5_preloadingComplete");
    EXPECT_EQ(main.nativeLayer().numChildren(), 0);
}

TEST_F(MainTest, WithoutTheLogoTheLoadingScreenShowsAtOnceAndReadyBeforeItIsHarmless) {
    // The flag has to be off before the start-up runs, since it decides whether the loading screen
    // waits for the logo's end event.
    Utils::CHEAT_SHOW_LOGO = false;
    {
        // The inner scope ends this run before the next begins; both use the fixture's runtime and
        // stage, and both fill the same registry.
        Main main(setup());
        runtime.advance(1);
        ASSERT_NE(main.preloader(), nullptr);
        EXPECT_DOUBLE_EQ(main.preloader()->currentProgress(), 0.0) << "offline: no update progress";
        root->ready();
        EXPECT_EQ(main.preloader(), nullptr);
    }
    // With the logo on and "ready" before the logo's end, no loading screen was ever made.
    Utils::CHEAT_SHOW_LOGO = true;
    // A new root gives the second run clean counters and no listeners from the first. It must be
    // assigned before setup(), which copies the pointer.
    root = std::make_shared<FakeRoot>();
    Main main(setup());
    runtime.advance(1);
    root->ready();
    EXPECT_EQ(main.preloader(), nullptr);
    root->logoEnded();
    EXPECT_EQ(main.preloader(), nullptr) << "a loading screen made now would never go away";
    EXPECT_EQ(analytics->loadingKeys().back(), "5_preloadingComplete");
}

TEST_F(MainTest, ActivationBeforeTheServicesExistStartsTheEngineAndTagsNothing) {
    Main main(setup());
    // No loop turn has passed, so the constructor is the only part of Main that has run when these
    // two events arrive.
    runtime.deactivate();
    runtime.activate();
    EXPECT_TRUE(main.displayEngine().isStarted());
    EXPECT_EQ(analytics, nullptr) << "analytics is not created yet";
    // The early activation must not use up or repeat the queued start-up: the root is still
    // initialized once.
    runtime.advance(1);
    EXPECT_EQ(root->initialized, 1);
}

TEST_F(MainTest, SuspensionPausesAssetsSoundAndTheRootAndResumptionUndoesIt) {
    Main main(setup());
    runtime.advance(1);
    // The registry hands out the interface, and the paused state is read from the concrete
    // manager, so the cast must succeed first.
    auto* assets = dynamic_cast<KivAssetManager*>(CommonManager::instance().assetManager());
    ASSERT_NE(assets, nullptr);
    runtime.deactivate();
    EXPECT_TRUE(assets->isPaused());
    EXPECT_EQ(root->suspended, 1);
    EXPECT_FALSE(main.displayEngine().isStarted());
    EXPECT_FALSE(root->visible());
    EXPECT_EQ(analytics->deactivated, 1);
    runtime.activate();
    EXPECT_FALSE(assets->isPaused());
    EXPECT_EQ(root->resumed, 1);
    EXPECT_TRUE(main.displayEngine().isStarted());
    // Coming back is reported as a launch too, and the "State" value tells it from a fresh one.
    ASSERT_NE(analytics->last("App - Launched"), nullptr);
    EXPECT_EQ(analytics->last("App - Launched")->data["State"], "Resumed");
}

TEST_F(MainTest, SessionSummaryWithoutScreensOrLevels) {
    auto s = setup();
    // The factory succeeds but returns an empty pointer, so the registry has no panel manager when
    // the runtime is deactivated.
    s.createPanelManager = [] { return std::unique_ptr<IKivPanelManager>(); };
    Main main(std::move(s));
    runtime.advance(1);
    runtime.deactivate();
    EXPECT_EQ(analytics->last("App - Session Ended"), nullptr) << "no screen manager, no summary";
}

// The last level played, its floor and the session's level count, as a floors registry tells them.
class PlayedFloors : public testing::NullFloorsManager {
public:
    // -1 means that no level has been played.
    int last = -1;
    int lastLevelPlayed() const override { return last; }
    void setLastLevelPlayed(int index) override { last = index; }
    // Index 4 is the only one with a level, "005" on "floor1". Other indexes give an empty level
    // id and no floor.
    std::string getLevelIdByGlobalIndex(int index) const override { return index == 4 ? "005" : ""; }
    std::optional<std::string> getFloorIdByGlobalIndex(int index) const override {
        return index == 4 ? std::optional<std::string>("floor1") : std::nullopt;
    }
    // Fixed at 2 even when no level was last played, which lets a test see whether the summary
    // uses the count in that case.
    int numberPlayedLevelsInSession() const override { return 2; }
};

// An empty screen stack.
class EmptyPanels : public IKivPanelManager {
public:
    DisplayObjectPtr defaultOverlayFactory() override { return nullptr; }
    std::shared_ptr<platform::DisplayObjectContainer> root() const override { return nullptr; }
    void setRoot(std::shared_ptr<platform::DisplayObjectContainer>) override {}
    void addPopUp(DisplayObjectPtr, bool = true, bool = false, OverlayFactory = {}) override {}
    void removePopUp(const platform::DisplayObject*, bool = false) override {}
    bool isPopUp(const platform::DisplayObject*) const override { return false; }
    bool isTopLevelPopUp(const platform::DisplayObject*) const override { return false; }
    void centerPopUp(platform::DisplayObject&) override {}
    void removePopUpWhere(const PopUpPredicate&) override {}
    DisplayObjectPtr getPopUpWhere(const PopUpPredicate&) const override { return nullptr; }
    DisplayObjectPtr getTopPanel() const override { return nullptr; }
};

TEST_F(MainTest, SessionSummaryNamesTheLastLevelPlayed) {
    const struct {
        int last;
        nlohmann::json stage, level, count;
    } cases[] = {{-1, nullptr, nullptr, 0}, {4, "floor1", "005", 2}};
    for (const auto& c : cases) {
        auto s = setup();
        s.createPanelManager = [] { return std::make_unique<EmptyPanels>(); };
        // Capturing the case by reference is fine because the factory runs in the advance below,
        // within the same pass of the loop.
        s.createFloorsManager = [&c] {
            auto floors = std::make_unique<PlayedFloors>();
            floors->last = c.last;
            return floors;
        };
        Main main(std::move(s));
        runtime.advance(1);
        // Deactivation is what sends the summary, so the services must already exist.
        runtime.deactivate();
        const auto* tag = analytics->last("App - Session Ended");
        ASSERT_NE(tag, nullptr) << c.last;
        EXPECT_EQ(tag->data["Stage #"], c.stage) << c.last;
        EXPECT_EQ(tag->data["Level #"], c.level) << c.last;
        EXPECT_EQ(tag->data["# of Levels Played"], c.count) << c.last;
        // The runtime outlives this pass's Main, so it is made active again for the next pass to
        // deactivate.
        runtime.activate();
    }
}

// A store whose run saw a rage level and an item bought, and a signed-in player who posted.
class BusyStore : public testing::NullStore {
public:
    // Only these two flags are raised. The coin purchase is left at its default, so the summary
    // must say "No" for it and "Yes" for the others.
    BusyStore() { busy_.isRageLevelPurchased = busy_.isItemsPurchased = true; }
    const StoreAnalytics& analytics() const override { return busy_; }

private:
    StoreAnalytics busy_;
};
class PostingSocial : public ISocialManager {
public:
    bool loggedIn() const override { return true; }
    // The first value is a login during this run, the second a post shared.
    SocialAnalytics analytics() const override { return {true, true}; }
};

TEST_F(MainTest, SessionSummaryFillsEveryKeyFromItsService) {
    auto s = setup();
    s.createPanelManager = [] { return std::make_unique<EmptyPanels>(); };
    s.createStore = [](IUserInventory*) { return std::make_unique<BusyStore>(); };
    s.createFloorsManager = [] {
        auto floors = std::make_unique<PlayedFloors>();
        floors->last = 4;
        return floors;
    };
    s.topScreenName = [] { return std::string("Rage Panel"); };
    Main main(std::move(s));
    runtime.advance(1);
    PostingSocial social;
    // The manager is a local object that the registry only points to. It is registered after the
    // services exist, and taken out again right after the summary so that no pointer to it
    // remains.
    CommonManager::instance().setSocialManager(&social);
    runtime.deactivate();
    CommonManager::instance().setSocialManager(nullptr);
    const auto* tag = analytics->last("App - Session Ended");
    ASSERT_NE(tag, nullptr);
    const nlohmann::json expected = {{"Current Screen", "Rage Panel"},
                                     {"Stage #", "floor1"},
                                     {"Level #", "005"},
                                     {"# of Levels Played", 2},
                                     {"Coins Purchased", "No"},
                                     {"Rage Level Purchased", "Yes"},
                                     {"Item Purchased", "Yes"},
                                     {"Facebook Single Sign-on Enabled", "Yes"},
                                     {"App Shared on Facebook", "Yes"}};
    // Only the expected keys are compared, so the tag may carry others. A missing key reads as
    // null and fails against its text.
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(tag->data[key], value) << key;
    runtime.activate();
}

// A social manager signed in or out at the end of the run, with or without a login during it.
class SignOnSocial : public ISocialManager {
public:
    bool signedInNow = false;
    bool loggedInThisRun = false;
    bool loggedIn() const override { return signedInNow; }
    SocialAnalytics analytics() const override { return {loggedInThisRun, false}; }
};

TEST_F(MainTest, SessionSummarySignOnIsTheRunsLoginNotTheStateAtTheEnd) {
    // In the first two rows the present state and the run's login disagree, and the reported text
    // follows the login both times. The other two rows agree and guard the plain cases.
    const struct {
        const char* name;
        bool signedInNow, loggedInThisRun;
        const char* reported;
    } cases[] = {
        {"logged in, then out before the end", false, true, "Yes"},
        {"signed in from an earlier run only", true, false, "No"},
        {"logged in and still in", true, true, "Yes"},
        {"never logged in", false, false, "No"},
    };
    auto s = setup();
    s.createPanelManager = [] { return std::make_unique<EmptyPanels>(); };
    Main main(std::move(s));
    runtime.advance(1);
    // One Main serves the four cases: each pass deactivates and reactivates it, and last() picks
    // the newest summary, not one from an earlier pass.
    for (const auto& c : cases) {
        SignOnSocial social;
        social.signedInNow = c.signedInNow;
        social.loggedInThisRun = c.loggedInThisRun;
        CommonManager::instance().setSocialManager(&social);
        runtime.deactivate();
        CommonManager::instance().setSocialManager(nullptr);
        const auto* tag = analytics->last("App - Session Ended");
        ASSERT_NE(tag, nullptr) << c.name;
        EXPECT_EQ(tag->data["Facebook Single Sign-on Enabled"], c.reported) << c.name;
        runtime.activate();
    }
}

TEST_F(MainTest, UncaughtErrorsAreTaggedWithTheirTimeBucket) {
    Main main(setup());
    runtime.advance(1);
    // The clock is moved directly, not through the runtime. 75000 ms is 75 seconds, which falls in
    // the "60-120" bucket checked below.
    clock->advance(75000);
    main.handleGlobalErrors("boom");
    const auto* tag = analytics->last("App - Exception");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->data["Type"], "uncaughtError");
    EXPECT_EQ(tag->data["Time into Session"], "60-120");
}

// Rewarded video whose provider fails to start.
class FailingAds : public IMBXAdsManager {
public:
    void init() override { throw std::runtime_error("no ad provider"); }
    void activate() override {}
    void deactivate() override {}
};

TEST_F(MainTest, AnErrorAnywhereInTheRunIsTaggedAndEndsItWithOne) {
    // Each case changes the setup first, then supplies the function that Main::run calls as its
    // loop. The expected exit code is 1 in each case; only the tag differs.
    struct Case {
        const char* where;
        std::function<void(MainSetup&)> arrange;
        std::function<int(Main&)> loop;
        bool tagged;  // the tag needs analytics, which the first loop turn makes
    };
    const std::vector<Case> cases = {
        {"the loop", [](MainSetup&) {},
         [this](Main&) -> int {
             runtime.advance(1);
             throw std::runtime_error("boom");
         },
         true},
        {"a start-up step inside the loop",
         [](MainSetup& s) {
             // Panel creation comes after analytics in the start-up order, so the recorder exists
             // when this throws and the error can be tagged.
             s.createPanelManager = []() -> std::unique_ptr<IKivPanelManager> {
                 throw std::runtime_error("no screens");
             };
         },
         [this](Main&) {
             runtime.advance(1);
             return 0;
         },
         true},
        {"the entry object's own start-up",
         [](MainSetup& s) { s.createRewardedVideo = [] { return std::make_unique<FailingAds>(); }; },
         [](Main&) {
             ADD_FAILURE() << "no loop runs after a failed start-up";
             return 0;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The log is shared by the passes, so without this the text of an earlier failure would
        // satisfy the check below.
        Log::clear();
        std::vector<RecordingAnalytics::Tag> tags;
        MainSetup s = setup();
        // The run releases its analytics: keep what it was sent.
        s.createAnalytics = [&tags] {
            // The destructor copies the inherited tags out while the base part is still alive. The
            // target vector is declared outside the run, so it can be read after Main::run has
            // destroyed the recorder.
            struct Kept : RecordingAnalytics {
                std::vector<Tag>& out;
                explicit Kept(std::vector<Tag>& o) : out(o) {}
                ~Kept() override { out = tags; }
            };
            return std::make_unique<Kept>(tags);
        };
        c.arrange(s);
        // The exception must not leave run: it becomes the return code 1.
        EXPECT_EQ(Main::run(std::move(s), c.loop), 1);
        EXPECT_NE(Log::log().find("Uncaught error: "), std::string::npos);
        const bool tagged = std::any_of(tags.begin(), tags.end(), [](const auto& t) {
            return t.name == "App - Exception" && t.data["Type"] == "uncaughtError";
        });
        EXPECT_EQ(tagged, c.tagged);
        // Nothing of the failed run stays in the registry.
        EXPECT_EQ(CommonManager::instance().adsManager(), nullptr);
        EXPECT_EQ(CommonManager::instance().analyticsManager(), nullptr);
    }
    // A run that ends normally returns its loop's code.
    EXPECT_EQ(Main::run(setup(),
                        [this](Main&) {
                            runtime.advance(1);
                            return 7;
                        }),
              7);
}

// A headless run (--headless --frames N) ends as closing the window does: "exiting" once, after its
// last frame and the screenshot, so the analytics session ends and local storage writes what is unsaved.
TEST_F(MainTest, AHeadlessRunEndsWithTheExitingEventAndTheExitSave) {
    {
        Main main(setup());
        int exiting = 0;
        // The handler refers to a local counter, so it is removed by its owner key before this
        // scope ends.
        runtime.addEventListener(platform::Runtime::EXITING, this, [&](platform::Event&) { ++exiting; });
        // Five frames of 17 ms bring the clock to 85 ms. The callback then runs as the last step,
        // and its return value becomes the exit code.
        const int code = main.runHeadless(5, 17, [&] {
            EXPECT_EQ(exiting, 0) << "the last step comes before the exit";
            EXPECT_EQ(runtime.nowMs(), 5u * 17u);
            // Unforced: only the exit save writes it.
            CommonManager::instance().localStorage()->saveValue("headlessProbe", "kept");
            return 3;
        });
        EXPECT_EQ(code, 3);
        EXPECT_EQ(exiting, 1);
        ASSERT_NE(analytics, nullptr);
        EXPECT_EQ(analytics->exited, 1);
        // The window's loop, already ended by "exiting", sends nothing more.
        EXPECT_EQ(main.endRun(0), 0);
        EXPECT_EQ(exiting, 1);
        runtime.removeAllListeners(this);
    }
    // Main has been destroyed by here, which matters because this helper puts its own cipher and
    // shared object into the registry and clears them afterwards.
    testing::withLocalStore(
        runtime, [](LocalStorage& storage) { EXPECT_EQ(storage.getValue("headlessProbe").textForm(), "kept"); });
}

TEST_F(MainTest, TheGameVersionIsStoredForTheNextStart) {
    {
        Main main(setup());
        // One loop turn is enough for the version to be written, and leaving the scope ends the
        // run before the store is opened again.
        runtime.advance(1);
    }
    // A second start: a new store over the same folder reads what the first one wrote.
    testing::withLocalStore(
        runtime, [](LocalStorage& storage) { EXPECT_EQ(storage.getValue("gameVersion").textForm(), "2.0"); });
}

}  // namespace
}  // namespace quorvale
