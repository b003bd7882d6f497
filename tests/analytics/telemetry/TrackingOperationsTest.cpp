/*
 * Checks the telemetry client from a single tracking call up to a whole run of the app. The
 * Operations tests call tracking methods on the client that Events::track() returns, run build()
 * to turn the waiting operations into events, and then read the queue; with RaiseErrors the event
 * is built inside the call instead. The Session tests run TelemetrySession or the analytics facade
 * against a test server and look at what arrives there and what stays on disk. The client is one
 * per process, so a test has to end one client before it starts the next.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsManager.hpp"
#include "analytics/telemetry/TelemetryFixture.hpp"
#include "analytics/telemetry/TelemetryServer.hpp"
#include "analytics/telemetry/TelemetrySession.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/GameVersion.hpp"
#include "platform/Files.hpp"
#include "platform/Settings.hpp"
#include "support/MemoryLocalStorage.hpp"

namespace quorvale::test {
namespace {

using nlohmann::json;
using telemetry::AnalyticsException;
using telemetry::Events;
using telemetry::EventsBase;
using telemetry::TrackingManager;

// The Operations tests look at the queue and not at deliveries, so the client gets a loopback
// address and needs no server behind it.
constexpr const char* kNowhere = "http://127.0.0.1:9/";

struct Operations : TelemetryFixture {
    TrackingManager& client() { return Events::track(); }
    // The queued events, oldest first.
    std::vector<telemetry::EventMessage> queued() {
        std::vector<telemetry::EventMessage> out;
        // This relies on take(i) leaving the message in the queue. If it removed the message,
        // count() would shrink while i grows, and the loop would stop halfway with events skipped.
        for (std::size_t i = 0; i < client().queue().count(); ++i) out.push_back(*client().queue().take(i));
        return out;
    }
    telemetry::EventMessage only() {
        auto q = queued();
        EXPECT_EQ(q.size(), 1u);
        return q.empty() ? telemetry::EventMessage{} : q[0];
    }
};

// Keys the client itself adds to the payload of each operation in the table below. The test strips
// them before comparing, so a case lists just the keys of its own operation.
const std::vector<std::string> kStandardKeys = {"UserId",        "DeviceId",  "AppVersion",
                                                "AppInstanceId", "SessionId", "IsOffline"};

// Payloads are compared whole, so a key too many fails just as a missing one does. The two error()
// cases show the edges: a missing exception is written as null instead of being left out, and one
// of 150 characters is cut to its first 100.
TEST_F(Operations, EachOperationNamesItsEventAndSetsItsKeys) {
    startClient(kNowhere);
    struct Case {
        std::function<void(TrackingManager&)> call;
        const char* name;
        json keys;  // the operation's own keys
    } cases[] = {
        {[](auto& c) { c.beginSession(); },
         "BeginSession",
         {{"Language", "de"}, {"OS", "Linux"}, {"Player", "Desktop version=2.30.0"}, {"ScreenResolution", "1280x720"}}},
        {[](auto& c) { c.endSession(); }, "EndSession", json::object()},
        {[](auto& c) { c.purchase("P1", "pack", "Pack", "2", 0.99, 1.99, "Android", "EUR"); },
         "Purchase",
         {{"PurchaseId", "P1"},
          {"ItemKey", "pack"},
          {"ItemName", "Pack"},
          {"Quantity", "2"},
          {"Price", 0.99},
          {"OriginalPrice", 1.99},
          {"TransactionProvider", "Android"},
          {"CurrencyCode", "EUR"}}},
        {[](auto& c) { c.purchase("P2", "pack", "Pack", "1", 1, 1, "Android", ""); },
         "Purchase",
         {{"PurchaseId", "P2"},
          {"ItemKey", "pack"},
          {"ItemName", "Pack"},
          {"Quantity", "1"},
          {"Price", 1.0},
          {"OriginalPrice", 1.0},
          {"TransactionProvider", "Android"}}},
        {[](auto& c) { c.purchaseVirtual("buy", "RagePanel", "sword", "Sword", 1, "currency-soft", 50, "Success"); },
         "PurchaseVirtual",
         {{"Action", "buy"},
          {"Location", "RagePanel"},
          {"ItemKey", "sword"},
          {"QuantityItem", 1},
          {"PaymentItemKey", "currency-soft"},
          {"QuantityPaymentItem", 50},
          {"ItemName", "Sword"},
          {"PurchaseAction", "Success"}}},
        {[](auto& c) { c.inventoryUpdate("currency-soft", "Coins", 30); },
         "InventoryUpdate",
         {{"ItemKey", "currency-soft"}, {"ItemName", "Coins"}, {"Quantity", 30}}},
        {[](auto& c) { c.userGender("f"); }, "UserGender", {{"Gender", "f"}}},
        {[](auto& c) { c.userDateOfBirth("1990-04-01"); }, "UserDateOfBirth", {{"DateOfBirth", "1990-04-01"}}},
        {[](auto& c) { c.userLocation("Bern"); }, "UserLocation", {{"Location", "Bern"}}},
        {[](auto& c) { c.userLocationByGPS(46.9, 7.4, 10); },
         "UserLocationByGPS",
         {{"LocationLatitude", 46.9}, {"LocationLongitude", 7.4}, {"LocationAccuracy", 10.0}}},
        {[](auto& c) { c.userIdentity("ID", "Android"); },
         "UserIdentity",
         {{"Identity", "ID"}, {"IdentityProvider", "Android"}}},
        {[](auto& c) { c.ping(); }, "Ping", json::object()},
        {[](auto& c) { c.error("boom", std::nullopt); }, "Error", {{"Message", "boom"}, {"Exception", nullptr}}},
        {[](auto& c) { c.error("boom", std::string(150, 'x')); },
         "Error",
         {{"Message", "boom"}, {"Exception", std::string(100, 'x')}}},
        {[](auto& c) { c.customEvent("LevelSelect"); }, "LevelSelect", json::object()},
        {[](auto& c) { c.awardEarned("gold"); }, "AwardEarned", {{"Award", "gold"}}},
        {[](auto& c) { c.adImpression("net", "320x50", "banner"); },
         "AdImpression",
         {{"AdProvider", "net"}, {"AdDimensions", "320x50"}, {"Ad", "banner"}}},
        {[](auto& c) { c.adClick("net", "320x50", "banner"); },
         "AdClick",
         {{"AdProvider", "net"}, {"AdDimensions", "320x50"}, {"Ad", "banner"}}},
        {[](auto& c) { c.pageView("Help"); }, "PageView", {{"Page", "Help"}}},
    };
    // All operations are called before the build, so the queue shows whether events come out in
    // the order of the calls.
    for (const auto& c : cases) c.call(client());
    build();
    auto events = queued();
    // Events and cases are paired by index from here on, so the test has to stop if the counts
    // differ.
    ASSERT_EQ(events.size(), std::size(cases));
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(e.eventName, cases[i].name);
        // A copy, because the standard keys are erased from it while the checks below still read
        // them from e.payload.
        json own = e.payload;
        for (const auto& k : kStandardKeys) {
            EXPECT_TRUE(own.contains(k)) << k;
            own.erase(k);
        }
        EXPECT_EQ(own, cases[i].keys);
        EXPECT_EQ(e.SDK, "Generic.Analytics.SDK.1.1");
        EXPECT_EQ(e.appId, "app-id");
        EXPECT_EQ(e.payload["AppVersion"], "2.0.3");
        EXPECT_EQ(e.payload["SessionId"], client().context().sessionId());
        if (i > 0) {
            // Strictly greater: two calls made back to back must not share a number, so the number
            // alone gives the order. The first event has no predecessor to compare with.
            EXPECT_GT(e.createTimeNumber, events[i - 1].createTimeNumber);
        }
    }
}

// The same caller object goes into both calls. UserId and AppInstanceId lose to the standard keys,
// and GamePlayId loses to the running game play, while Extra collides with nothing and survives.
TEST_F(Operations, OperationKeysBeatGamePlayKeysBeatStandardKeysBeatTheCallersAndTheCallersObjectStaysAsItWas) {
    startClient(kNowhere);
    json mine = {
        {"UserId", "mine"}, {"AppInstanceId", "mine"}, {"GamePlayId", "mine"}, {"Level", "mine"}, {"Extra", 1}};
    // A deep copy taken before the calls, to show that merging the keys happens on the client's
    // own data.
    const json before = mine;
    client().beginGamePlay("A", "Level2", false, "story", std::nullopt, mine);
    client().customEvent("Custom", mine);
    build();
    EXPECT_EQ(mine, before);
    auto events = queued();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_EQ(e.payload["UserId"], client().environment().userId());
        EXPECT_EQ(e.payload["AppInstanceId"], client().context().appInstanceId());
        EXPECT_EQ(e.payload["GamePlayId"], "A");
        EXPECT_EQ(e.payload["GameMode"], "story");
        // The sub-mode was passed as nullopt, and here the key is left out altogether, unlike the
        // null that error() writes for a missing exception.
        EXPECT_FALSE(e.payload.contains("GameSubMode"));
        EXPECT_EQ(e.payload["Extra"], 1);
    }
    // Level is a key of beginGamePlay() itself, so it wins there. customEvent() has no Level of
    // its own, so the caller's value stays, even though the game play began on Level2.
    EXPECT_EQ(events[0].payload["Level"], "Level2");
    EXPECT_EQ(events[1].payload["Level"], "mine");
}

// The operations are built after all the calls are made, yet each event must carry the game play
// that was current at its own call. The current one runs: none, A, B, none after the pause, and B
// again after the resume.
TEST_F(Operations, GamePlaysFollowTheOrderOfTheCalls) {
    startClient(kNowhere);
    auto& c = client();
    c.customEvent("BeforeA");
    c.beginGamePlay("A", "Level1", false, "modeA", "subA");
    c.customEvent("DuringA");
    c.beginGamePlay("B", "Level2", true);
    // A ends after B has begun. The event must still carry A's id and modes, so the client has to
    // remember a game play that is no longer the current one.
    c.endGamePlay("A", "Level1", 120, "Succeeded");
    c.customEvent("DuringB");
    // The pause event itself still belongs to B; the events that follow it have no game play until
    // the resume.
    c.pauseGamePlay("B", "Level2", 5);
    c.customEvent("AfterB");
    c.resumeGamePlay("B", "Level2");
    c.customEvent("Resumed");
    build();
    std::map<std::string, json> payloads;
    // The map keeps one payload per event name. BeginGamePlay occurs twice and the later one, for
    // B, replaces the first, which is why IsReplay is expected to be true below.
    for (const auto& e : queued()) payloads[e.eventName] = e.payload;
    auto play = [&](const std::string& name) {
        // An event outside a game play has no GamePlayId key at all; the helper turns that into an
        // empty text so that it can be compared like an id.
        return payloads[name].contains("GamePlayId") ? payloads[name]["GamePlayId"].get<std::string>() : "";
    };
    EXPECT_EQ(play("BeforeA"), "");
    EXPECT_EQ(play("DuringA"), "A");
    EXPECT_EQ(play("EndGamePlay"), "A");
    EXPECT_EQ(payloads["EndGamePlay"]["GameMode"], "modeA");
    EXPECT_EQ(payloads["EndGamePlay"]["GameSubMode"], "subA");
    EXPECT_EQ(payloads["EndGamePlay"]["Score"], 120.0);
    EXPECT_EQ(payloads["EndGamePlay"]["EndState"], "Succeeded");
    EXPECT_EQ(play("DuringB"), "B");  // ending A left B current
    EXPECT_EQ(play("PauseGamePlay"), "B");
    EXPECT_EQ(play("AfterB"), "");
    EXPECT_EQ(play("Resumed"), "B");
    EXPECT_EQ(payloads["BeginGamePlay"]["IsReplay"], true);
}

TEST_F(Operations, SetUpOnceAndNoUseBeforeIt) {
    try {
        Events::track();
        // Reached only if track() did not throw. The try block is used in place of EXPECT_THROW
        // because the text of the exception is checked too.
        ADD_FAILURE() << "no error before set-up";
    } catch (const AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Analytics is not initialized. Call TrackingManager.initialize at first.");
    }
    startClient(kNowhere);
    try {
        Events::initialize("a", "h", kNowhere);
        ADD_FAILURE() << "set up twice";
    } catch (const AnalyticsException& e) {
        EXPECT_STREQ(e.what(), "Analytics is already initialized.");
    }
    // The stored ids stay across starts.
    const std::string user = client().environment().userId();
    // Both ids are copied into strings, since the client they come from is stopped before they are
    // compared. The user id must be the same after the restart, the session id a new one.
    const std::string session = client().context().sessionId();
    stopClient();
    startClient(kNowhere);
    EXPECT_EQ(client().environment().userId(), user);
    EXPECT_NE(client().context().sessionId(), session);
}

// With RaiseErrors no build() is needed: the action is already complete when the call returns, and
// a validation error reaches the caller as an exception.
TEST_F(Operations, DebugModeBuildsInTheCallAndRaisesValidationErrors) {
    startClient(kNowhere, telemetry::RaiseErrors);
    auto action = client().customEvent("Now");
    EXPECT_TRUE(action->isComplete());
    EXPECT_EQ(client().queue().count(), 1u);
    EXPECT_THROW(client().error(std::string(101, 'm'), std::nullopt), std::invalid_argument);
    // The count is still 1 from the valid event, so the failed operation left nothing behind in
    // the queue.
    EXPECT_EQ(client().queue().count(), 1u);
}

TEST_F(Operations, SilentModeDropsAnInvalidEventAndAnnouncesCompletion) {
    startClient(kNowhere);
    auto action = client().error(std::string(101, 'm'), std::nullopt);
    bool announced = false;
    // The listener can be added after the call because silent mode does the work later, in
    // build(). The test object serves as the owner of the listener.
    action->addEventListener(telemetry::IAsyncAction::COMPLETE, this, [&](platform::Event&) { announced = true; });
    EXPECT_FALSE(action->isComplete());
    build();
    // Completion is announced although the event was dropped, so code waiting for the action is
    // not left hanging by invalid input.
    EXPECT_TRUE(announced);
    EXPECT_EQ(client().queue().count(), 0u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "SilentValidationQueue => enqueue :: Value for Message must be less than 100 characters.");
}

TEST_F(Operations, AThousandOperationsAreBuiltInOrderOverTheTicksTheirWorkNeeds) {
    std::uint64_t work = 0;
    telemetry::TrackingClocks clocks = stillWork();
    // The counter makes the time-out depend on the number of clock readings and not on the speed
    // of the machine. It is captured by reference, so it has to outlive the client's use of the
    // clock.
    clocks.work = [&work] { return work += 1; };  // every reading costs a millisecond of work
    startClient(kNowhere, telemetry::Silent, std::nullopt, clocks);
    for (int i = 0; i < 1000; ++i) client().customEvent("E" + std::to_string(i));
    EXPECT_EQ(client().queue().count(), 0u);
    build();
    const std::size_t first = client().queue().count();
    // One tick must build some events but not all, which shows that the worker stops when its time
    // is used up and keeps the rest for later ticks.
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, 1000u);
    // The limit of ten more ticks makes a stuck worker fail at the size check below instead of
    // looping forever.
    for (int t = 0; t < 10 && client().queue().count() < 1000; ++t) build();
    auto events = queued();
    ASSERT_EQ(events.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(events[i].eventName, "E" + std::to_string(i));
    // rfind() with position 0 can match only at the start of the line, so this looks for a line
    // that begins with the text.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](auto& l) { return l.rfind("BackgroundWorker => start :: time-out", 0) == 0; }),
              lines.end());
}

// The game's session: BeginSession at start; at exit EndSession is built, stored and sent in the drain.
struct Session : TelemetryFixture {
    // The base class has to run first. The storage folder is then pointed at the fixture's own, so
    // that the files a session stores land where the tests count them.
    void SetUp() override {
        TelemetryFixture::SetUp();
        platform::Files::setStorageFolder(storage.path());
    }
    // The environment variable and the storage folder belong to the whole process; left set, they
    // would reach into the tests that follow.
    void TearDown() override {
        unsetenv("QUORVALE_TELEMETRY_SERVER");
        platform::Files::setStorageFolder({});
        TelemetryFixture::TearDown();
    }
};

TEST_F(Session, SendsItsEventsToTheServerOfTheSettingAndDrainsAtExit) {
    TelemetryServer server;
    // The session finds its server through this variable, so it is set before begin().
    setenv("QUORVALE_TELEMETRY_SERVER", server.base().c_str(), 1);
    telemetry::TelemetrySession session;
    ASSERT_TRUE(session.begin("2.0.3"));
    EXPECT_TRUE(session.end());
    EXPECT_EQ(server.eventNames(), (std::vector<std::string>{"BeginSession", "EndSession"}));
    // Events that were delivered must not stay on disk, or the next start would send them again.
    EXPECT_EQ(eventFiles(), 0u);
}

TEST_F(Session, AtExitWithTheServerDownEndSessionIsStoredForTheNextStart) {
    TelemetryServer server;
    server.stop();
    setenv("QUORVALE_TELEMETRY_SERVER", server.base().c_str(), 1);
    {
        // The inner block destroys the first session before the next one begins, as the client can
        // be set up only once at a time.
        telemetry::TelemetrySession session;
        ASSERT_TRUE(session.begin("2.0.3"));
        // False tells that the drain did not deliver everything within the 500 ms it was given.
        // BeginSession and EndSession then lie on disk, which makes the two files counted below.
        EXPECT_FALSE(session.end(std::chrono::milliseconds(500)));
    }
    EXPECT_EQ(eventFiles(), 2u);
    // The variable is not set again, so the server has to come back at the address it had before.
    // The stored events must arrive ahead of those of the new session.
    server.start();
    telemetry::TelemetrySession next;
    ASSERT_TRUE(next.begin("2.0.3"));
    EXPECT_TRUE(next.end());
    EXPECT_EQ(server.eventNames(),
              (std::vector<std::string>{"BeginSession", "EndSession", "BeginSession", "EndSession"}));
}

TEST_F(Session, TheAnalyticsFacadeStartsTheSessionAndEndsItAtExit) {
    TelemetryServer server;
    setenv("QUORVALE_TELEMETRY_SERVER", server.base().c_str(), 1);
    testing::MemoryLocalStorage localStorage;
    CommonManager::instance().setLocalStorage(&localStorage);
    const std::string version = GameVersion::version(3);
    {
        AnalyticsManager analytics;
        analytics.initialize();
        analytics.onExiting();
    }
    // The registry holds a plain pointer to a local object, so it is cleared before that object
    // goes out of scope.
    CommonManager::instance().setLocalStorage(nullptr);
    EXPECT_FALSE(EventsBase::isInitialized());  // the client went with the facade
    ASSERT_EQ(server.eventNames(), (std::vector<std::string>{"BeginSession", "UserIdentity", "EndSession"}));
    EXPECT_EQ(server.events()[0]["payload"]["AppVersion"], version);
    EXPECT_EQ(server.events()[0]["payload"]["AppTitle"], "Quorvale-Android");
    // JSON keys are case-sensitive: this is another key than the ScreenResolution that
    // beginSession() fills in.
    EXPECT_TRUE(server.events()[0]["payload"].contains("screenresolution"));
    EXPECT_EQ(server.events()[1]["payload"]["IdentityProvider"], "Android");
}

TEST_F(Session, NoServerSetNothingStartsOrIsStored) {
    for (const char* server : {"", "ftp://example.org/", "file:///etc/"}) {
        if (*server) setenv("QUORVALE_TELEMETRY_SERVER", server, 1);
        telemetry::TelemetrySession session;
        EXPECT_FALSE(session.begin("2.0.3")) << server;
        EXPECT_FALSE(EventsBase::isInitialized());
        // Ending a session that never began counts as success, since there is nothing to drain.
        EXPECT_TRUE(session.end());
    }
    // Not even the queue folder may be created when telemetry is off.
    EXPECT_FALSE(std::filesystem::exists(queueFolder()));
}

}  // namespace
}  // namespace quorvale::test
