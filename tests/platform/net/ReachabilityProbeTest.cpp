/*
 * Sends reachability probes to a loopback server and to a closed port and checks the answers they
 * report as status events. The runtime is on a manual clock, and a test waits by spinning that
 * runtime until a condition holds. The usual path is to record the answers in a vector, start the
 * probe or ask for one check, spin, then compare the vector and the server's request count.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Settings.hpp"
#include "platform/net/LoopbackServer.hpp"
#include "platform/net/ReachabilityProbe.hpp"

using namespace quorvale::platform;
using namespace std::chrono_literals;
using quorvale::test::ClosedPort;
using quorvale::test::LoopbackServer;
using quorvale::test::spinFor;
using quorvale::test::spinUntil;

namespace {

// The order of the members matters: the runtime is built on the clock and the client on the
// runtime. Destruction runs backwards, so the client goes before the runtime and the server goes
// last.
struct ReachabilityProbeTest : ::testing::Test {
    LoopbackServer server;
    ClosedPort closed;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    HttpClient client{runtime};

    // Every "status" the probe sends, as available / unavailable.
    static void record(ReachabilityProbe& probe, std::vector<bool>& answers) {
        // The lambda holds the vector by reference, so no status may be sent once the vector is
        // gone.
        probe.addEventListener(ReachabilityProbe::STATUS, &answers, [&answers](Event& e) {
            const auto* data = e.dataAs<ProbeStatusData>();
            // A fatal assertion returns from this lambda only. That keeps null data from being
            // read below, while the test itself runs on.
            ASSERT_NE(data, nullptr);
            answers.push_back(data->available);
        });
    }
};

}  // namespace

TEST_F(ReachabilityProbeTest, AnAnsweringServerIsAvailableAClosedPortIsNot) {
    ReachabilityProbe up(client, server.url("/text"), {.timeoutMs = 2000, .intervalMs = 0}, runtime);
    ReachabilityProbe down(client, closed.url("/"), {.timeoutMs = 2000, .intervalMs = 0}, runtime);
    std::vector<bool> upAnswers, downAnswers;
    record(up, upAnswers);
    record(down, downAnswers);
    int callbacks = 0;
    up.onStatus = [&](bool available) {
        EXPECT_TRUE(available);
        ++callbacks;
    };
    // Before the first answer the state is Unknown, which available() reports as false, just like
    // a failed probe.
    EXPECT_EQ(up.lastAnswer(), Reachability::Unknown);
    EXPECT_FALSE(up.available());

    up.start();
    down.start();
    EXPECT_TRUE(up.isChecking());
    ASSERT_TRUE(spinUntil(runtime, [&] { return !upAnswers.empty() && !downAnswers.empty(); }));
    EXPECT_EQ(upAnswers, std::vector<bool>{true});
    EXPECT_EQ(up.lastAnswer(), Reachability::Available);
    EXPECT_TRUE(up.available());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(downAnswers, std::vector<bool>{false});
    EXPECT_EQ(down.lastAnswer(), Reachability::Unavailable);
    // Only `up` reaches this server, and with an interval of 0 it is expected to probe once and
    // not again.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(ReachabilityProbeTest, AnyAnswerCounts) {
    // A missing page, a redirection and a large page (whose body a probe never fetches) all answer.
    for (const char* path : {"/missing", "/redirect", "/bytes"}) {
        // A new probe and an empty vector for each path, so the wait cannot be met by the answer
        // to the path before.
        ReachabilityProbe probe(client, server.url(path), {.timeoutMs = 2000, .intervalMs = 0}, runtime);
        std::vector<bool> answers;
        record(probe, answers);
        probe.checkNow();
        ASSERT_TRUE(spinUntil(runtime, [&] { return !answers.empty(); })) << path;
        EXPECT_EQ(answers, std::vector<bool>{true}) << path;
    }
}

TEST_F(ReachabilityProbeTest, ASilentServerIsUnavailableAfterTheTimeout) {
    ReachabilityProbe probe(client, server.url("/hang"),
                            {.timeoutMs = quorvale::test::kWaitedTimeoutMs, .intervalMs = 0}, runtime);
    std::vector<bool> answers;
    record(probe, answers);
    probe.checkNow();
    ASSERT_TRUE(spinUntil(runtime, [&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ReachabilityProbeTest, ProbesAgainEveryIntervalUntilStopped) {
    ReachabilityProbe probe(client, server.url("/text"), {.timeoutMs = 2000, .intervalMs = 1000}, runtime);
    std::vector<bool> answers;
    record(probe, answers);
    // Read before start(), so that the interval cannot begin earlier than this.
    const std::uint64_t startedAt = clock->nowMs();
    probe.start();
    probe.checkNow();  // a probe is under way: this one shares its answer
    ASSERT_TRUE(spinUntil(runtime, [&] { return answers.size() == 1; }));
    EXPECT_EQ(server.requests(), 1);

    // The interval runs on the runtime clock from start(): the next probe begins at 1000 ms there.
    ASSERT_TRUE(spinUntil(runtime, [&] { return server.requests() == 2; }));
    // The test never moves the clock itself up to here, so the spinning does, and it may pass the
    // 1000 ms mark: hence a lower bound and no exact time.
    EXPECT_GE(clock->nowMs(), startedAt + 1000);
    ASSERT_TRUE(spinUntil(runtime, [&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    probe.stop();
    EXPECT_FALSE(probe.running());
    // Five intervals of 1000 ms: a timer that outlived stop() would raise the request count above
    // 2.
    runtime.advance(5000);
    spinFor(runtime);
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(ReachabilityProbeTest, ADestroyedProbeLeavesNothingBehind) {
    // Declared outside the block so that it outlives the probe: a late answer would still land
    // here and be noticed.
    std::vector<bool> answers;
    {
        ReachabilityProbe probe(client, server.url("/hang"), {.timeoutMs = 2000, .intervalMs = 500}, runtime);
        record(probe, answers);
        probe.start();
        // The request has to be at the server before the block ends, so that the probe is
        // destroyed while it waits for an answer.
        ASSERT_TRUE(spinUntil(runtime, [&] { return server.requests() == 1; }));
    }
    // Covers both the timeout of 2000 ms and four intervals of 500 ms, so either timer would show
    // if it were still set.
    runtime.advance(2000);
    spinFor(runtime);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST(ReachabilityProbe, TheAddressIsASetting) {
    ::unsetenv("QUORVALE_PROBE_URL");
    Settings::reload();
    const std::string fallback = ReachabilityProbe::addressFromSettings();
    EXPECT_EQ(fallback, ReachabilityProbe::DEFAULT_ADDRESS);
    ::setenv("QUORVALE_PROBE_URL", "http://127.0.0.1:9/", 1);
    // No reload comes between setenv and this call, so the new value has to be picked up by the
    // call itself.
    EXPECT_EQ(ReachabilityProbe::addressFromSettings(), "http://127.0.0.1:9/");
    ::unsetenv("QUORVALE_PROBE_URL");
}
