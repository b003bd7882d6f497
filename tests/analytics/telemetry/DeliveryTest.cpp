/*
 * Checks how events travel from the queue files to a server: in batches of at most 20, one request
 * at a time, with each file kept until its event is taken or set aside. A typical test starts the
 * client, tracks events, calls build to get them into files, and then flushes. A failed request
 * puts the client offline until a ping succeeds, and tests move the clock on with runtime->advance
 * instead of waiting for it. The last test brings its own HTTPS server.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "analytics/telemetry/TelemetryFixture.hpp"
#include "analytics/telemetry/TelemetryServer.hpp"
#include "support/KilledProcess.hpp"

namespace quorvale::test {
namespace {

namespace fs = std::filesystem;
using telemetry::Events;
using telemetry::QueueWorker;
using Mode = TelemetryServer::Mode;

struct Delivery : TelemetryFixture {
    TelemetryServer server;

    // Tracks the events from E<from> up to but not including E<to>; names builds the same range
    // for comparison.
    void custom(int from, int to) {
        for (int i = from; i < to; ++i) Events::track().customEvent("E" + std::to_string(i));
    }
    std::vector<std::string> names(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back("E" + std::to_string(i));
        return out;
    }
    // Flushes until the queue is empty or the attempts run out.
    void deliverAll(int attempts = 20) {
        // The limit keeps a queue that never empties from hanging the test. A failed assertion
        // leaves only this helper, so the tests check the outcome themselves.
        for (int i = 0; i < attempts && Events::track().queue().count() > 0; ++i) ASSERT_TRUE(flushAndSettle());
    }
    // An event keeps its id when it is sent again, so fewer ids than events mean that some arrived
    // twice.
    std::set<std::string> distinctIds() {
        std::set<std::string> ids;
        for (const auto& e : server.events()) ids.insert(e["eventId"].get<std::string>());
        return ids;
    }
};

TEST_F(Delivery, BatchesOfTwentyOneAtATimeSharingTheirSendTime) {
    auto& client = startClient(server.base());
    custom(0, 45);
    build();
    EXPECT_EQ(eventFiles(), 45u);
    // The server holds back its answer, which gives the test a moment with one request certainly
    // in flight.
    server.setMode(Mode::Delay);
    flush();
    ASSERT_TRUE(settle([&] { return server.waiting() == 1; }));
    EXPECT_TRUE(client.worker().isWaiting());
    flush();  // a second tick while the first batch is in flight sends nothing
    flush();
    // The mode changes before the release, or the following batches could be held back as well.
    server.setMode(Mode::Record);
    server.release();
    ASSERT_TRUE(settle([&] { return !client.worker().isWaiting(); }));
    deliverAll();
    // Covers the two extra ticks above as well: neither may have opened a second request.
    EXPECT_EQ(server.mostInFlight(), 1);

    auto batches = server.batches();
    // 45 events make batches of 20, 20 and 5.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(client.queue().count(), 0u);
    EXPECT_EQ(eventFiles(), 0u);
    EXPECT_EQ(batches[0]["eventMessages"].size(), 20u);
    EXPECT_EQ(batches[1]["eventMessages"].size(), 20u);
    EXPECT_EQ(batches[2]["eventMessages"].size(), 5u);
    EXPECT_EQ(server.eventNames(), names(0, 45));
    EXPECT_NE(batches[0]["sentTime"], nullptr);
    for (const auto& b : batches)
        for (const auto& e : b["eventMessages"]) {
            EXPECT_EQ(e["sentTime"], b["sentTime"]);
            EXPECT_EQ(e["appId"], "app-id");
        }
    EXPECT_EQ(server.lastContentType(), "application/json");
}

TEST_F(Delivery, OfflineThenOnlineEveryEventArrivesOnceInOrder) {
    // Down before the client starts, so its first attempt already fails.
    server.stop();
    auto& client = startClient(server.base());
    custom(0, 5);
    build();
    // This failed attempt turns the client offline and starts the pings, so events built from here
    // on are marked as offline.
    ASSERT_TRUE(flushAndSettle());
    EXPECT_TRUE(client.environment().isOffline());
    EXPECT_TRUE(client.worker().isPinging());
    custom(5, 10);
    build();
    for (int i = 0; i < 5; ++i) flush();  // offline: no attempt
    EXPECT_FALSE(client.worker().isWaiting());
    EXPECT_EQ(client.queue().count(), 10u);

    server.start();
    // Moves the clock to the ping. Once it succeeds the client is online again, and the five old
    // events go before the five new ones.
    runtime->advance(QueueWorker::SLEEP_INTERVAL);
    ASSERT_TRUE(settle([&] { return server.pings() == 1 && !client.environment().isOffline(); }));
    deliverAll();
    EXPECT_EQ(server.eventNames(), names(0, 10));
    EXPECT_EQ(distinctIds().size(), 10u);
    // The events built while offline say so.
    EXPECT_EQ(server.events()[0]["payload"]["IsOffline"], false);
    // E0 to E4 were built before the failed attempt and E5 to E9 after it, so index 7 is one of
    // the offline ones.
    EXPECT_EQ(server.events()[7]["payload"]["IsOffline"], true);
    EXPECT_EQ(eventFiles(), 0u);
}

TEST_F(Delivery, AServerErrorKeepsTheBatchUntilItIsTaken) {
    server.setMode(Mode::Fail500);
    auto& client = startClient(server.base());
    custom(0, 3);
    build();
    ASSERT_TRUE(flushAndSettle());
    EXPECT_EQ(client.queue().count(), 3u);
    EXPECT_EQ(eventFiles(), 3u);
    // The server did answer, but an error 500 counts like no connection: the client goes offline
    // and keeps both queue and files.
    EXPECT_TRUE(client.environment().isOffline());
    // A failed ping keeps the client offline and pings again a minute later.
    runtime->advance(QueueWorker::SLEEP_INTERVAL);
    // Waits until the next ping is under way again before the clock moves on, or the second
    // advance might come too early for it.
    ASSERT_TRUE(settle([&] { return server.pings() == 1 && client.worker().isPinging(); }));
    EXPECT_TRUE(client.environment().isOffline());

    server.setMode(Mode::Record);
    runtime->advance(QueueWorker::SLEEP_INTERVAL);
    ASSERT_TRUE(settle([&] { return !client.environment().isOffline(); }));
    deliverAll();
    EXPECT_EQ(server.eventNames(), names(0, 3));
    EXPECT_EQ(eventFiles(), 0u);
}

TEST_F(Delivery, AServerThatNeverAnswersTimesOutAndLosesNothing) {
    // The server holds back its answer, so the client gives up after this short time and the test
    // does not wait long.
    requestTimeoutMs = 200;
    server.setMode(Mode::Delay);
    auto& client = startClient(server.base());
    custom(0, 2);
    build();
    flush();
    ASSERT_TRUE(settle([&] { return !client.worker().isWaiting(); }));
    EXPECT_TRUE(client.environment().isOffline());
    EXPECT_EQ(client.queue().count(), 2u);
    EXPECT_EQ(eventFiles(), 2u);

    server.setMode(Mode::Record);
    server.release();
    runtime->advance(QueueWorker::SLEEP_INTERVAL);
    ASSERT_TRUE(settle([&] { return !client.environment().isOffline(); }));
    deliverAll();
    // The server may also have taken the request the client gave up on; the event ids tell them apart.
    auto arrived = server.eventNames();
    ASSERT_GE(arrived.size(), 2u);
    // The names may be E0, E1 or, if the abandoned request was taken too, E0, E1, E0, E1. The last
    // two are the same either way.
    EXPECT_EQ(std::vector<std::string>(arrived.end() - 2, arrived.end()), names(0, 2));
    EXPECT_EQ(distinctIds().size(), 2u);
    EXPECT_EQ(eventFiles(), 0u);
}

TEST_F(Delivery, AnEventStoredBeforeAKillIsSentAtTheNextStartWithThatRunsIds) {
    const std::string base = server.base();
    // The child is forked with no other thread running: one holding an allocator lock at the fork
    // would leave the child stuck on it. It sends nothing, so the server can be down meanwhile.
    server.stop();
    testing::runAndKill([&] {
        // Only the files outlive the child: it never reaches a flush tick.
        startClient(base);
        Events::track().customEvent("BeforeTheKill", {{"Try", 1}});
        build();
    });
    server.start();
    // The child wrote into the same folder, so its one file is visible here before a client of
    // this process starts.
    ASSERT_EQ(eventFiles(), 1u);
    auto& client = startClient(server.base());
    // This run has tracked nothing, so the event can only have been loaded from the file.
    ASSERT_EQ(client.queue().count(), 1u);
    deliverAll();
    ASSERT_EQ(server.eventNames(), std::vector<std::string>{"BeforeTheKill"});
    auto e = server.events()[0];
    EXPECT_EQ(e["payload"]["Try"], 1);
    EXPECT_NE(e["payload"]["AppInstanceId"], client.context().appInstanceId());  // built by the earlier run
    EXPECT_EQ(e["appId"], "app-id");
}

TEST_F(Delivery, ATruncatedQueueFileAmongGoodOnesIsSkippedAndKeptAside) {
    server.stop();
    startClient(server.base());
    custom(0, 3);
    build();
    // Stopped so that the next client has to read the queue afresh from the files, where it meets
    // the damaged one.
    stopClient();
    // UserId and DeviceId lie in the same folder but are no events, so they must not be damaged or
    // counted.
    std::vector<fs::path> events;
    for (const auto& f : fs::directory_iterator(queueFolder()))
        if (f.path().stem() != "UserId" && f.path().stem() != "DeviceId") events.push_back(f.path());
    ASSERT_EQ(events.size(), 3u);
    // Cuts the JSON off in the middle, as a write that stopped halfway would. Which of the three
    // events is hit depends on the order of the directory listing, so the checks below count
    // events and name none.
    std::ofstream(events[0], std::ios::trunc) << "{\"alias\":\"EventMessage\",\"value\":{\"eventName\":";

    server.start();
    auto& client = startClient(server.base());
    EXPECT_EQ(client.queue().count(), 2u);
    deliverAll();
    EXPECT_EQ(server.events().size(), 2u);
    EXPECT_EQ(filesWith(".unreadable"), 1u);
    EXPECT_EQ(eventFiles(), 0u);
}

TEST_F(Delivery, AnEventTheServerAlwaysRefusesIsSetAsideAndTheRestGoes) {
    // A refusal hits the whole batch that holds such an event, so the good events are at first
    // refused along with it.
    server.refuseEventsNamed("Poison");
    auto& client = startClient(server.base());
    custom(0, 2);
    client.customEvent("Poison");
    // The byte C3 announces a second byte, but 28 is a plain opening bracket. The broken byte
    // becomes the replacement character EF BF BD and the bracket stays, so the event can be sent
    // as valid UTF-8.
    client.customEvent("Broken", {{"Name", std::string("bad \xC3\x28 text")}});
    custom(2, 4);
    build();
    // Allows more attempts than usual, because the refused ones use some up.
    deliverAll(40);
    EXPECT_EQ(server.eventNames(), (std::vector<std::string>{"E0", "E1", "Broken", "E2", "E3"}));
    EXPECT_EQ(server.events()[2]["payload"]["Name"], "bad \xEF\xBF\xBD( text");
    EXPECT_EQ(client.queue().count(), 0u);
    EXPECT_EQ(filesWith(".unreadable"), 1u);
    EXPECT_FALSE(client.environment().isOffline());
    // Three refusals of the whole batch, then three of the event alone.
    EXPECT_EQ(server.requests(), 2 * QueueWorker::MAX_REFUSALS + 3);
}

TEST_F(Delivery, TheQueueIsCappedWhileTheServerRefusesEverything) {
    server.refuseEventsNamed("E0");
    // The last limit, 8, is the cap on the queue.
    auto& client = startClient(server.base(), telemetry::Silent, telemetry::Limits(5, 20, 1000, 50, 50, 255, 8));
    custom(0, 6);
    build();
    ASSERT_TRUE(flushAndSettle());
    EXPECT_FALSE(client.environment().isOffline());  // refused, not unreachable
    custom(6, 12);
    build();
    // Six events stay queued after the refusal and six more come, 12 in all; the cap brings both
    // the queue and its files down to 8.
    EXPECT_EQ(client.queue().count(), 8u);
    EXPECT_EQ(eventFiles(), 8u);
}

}  // namespace
}  // namespace quorvale::test

#include "support/TestCertificate.hpp"

namespace quorvale::test {
namespace {

TEST_F(TelemetryFixture, DeliversOverHttpsToATrustedServer) {
    testing::TestCertificate cert{"quorvale-telemetry-ca-"};
    httplib::SSLServer https(cert.certificate(), cert.key());
    // Atomic because the handler counts on a server thread while the test reads the value on its
    // own.
    std::atomic<int> batches{0};
    https.Post("/api/event/batch", [&](const httplib::Request&, httplib::Response& res) {
        ++batches;
        res.status = 200;
    });
    // Binding first makes the free port known before the server thread listens, so that it can go
    // into the address below.
    const int port = https.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { https.listen_after_bind(); });
    while (!https.is_running()) std::this_thread::yield();

    auto options = telemetry::AppTrackingFactory::defaultOptions();
    // The certificate is made for this test by an authority the system does not know, so the
    // client has to be given that authority's file.
    options.caFile = cert.caFile().string();
    auto factory = std::make_shared<telemetry::AppTrackingFactory>("https://127.0.0.1:" + std::to_string(port) + "/",
                                                                   nullptr, storage.path(), options);
    telemetry::EventsBase::initialize("app-id", "host-id", factory, telemetry::Silent, {}, "2.0.3", stillWork());
    Events::track().beginSession();
    build();
    // From here on the checks do not end the test early: leaving before the join would destroy a
    // running std::thread, which terminates the whole process.
    EXPECT_TRUE(flushAndSettle());
    EXPECT_EQ(batches.load(), 1);
    EXPECT_EQ(Events::track().queue().count(), 0u);
    // Ends the listening call in the thread; without it the join would wait forever.
    https.stop();
    thread.join();
}

}  // namespace
}  // namespace quorvale::test
