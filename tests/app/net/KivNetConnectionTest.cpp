/*
 * Checks the singleton that probes whether the network is reachable and announces changes as
 * events. The probes go to a local server or to a closed port, and the tests step the runtime's
 * loop until an answer is in. The fixture records the type of each announcement, so a test
 * compares that list with what it expects. The object is shared by all tests, so each one has to
 * leave it without listeners and destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/net/KivNetConnection.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/net/LoopbackServer.hpp"
#include "support/ReplyServer.hpp"

namespace quorvale::test {
namespace {

using platform::Reachability;

struct KivNetConnectionTest : ::testing::Test {
    // Declared before the runtime, which is built from it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    KivNetConnection& net = KivNetConnection::instance();
    std::vector<std::string> events;

    void SetUp() override {
        // Both listeners are registered under this fixture's address, so one
        // removeAllListeners(this) takes them off again.
        for (const auto* type : {&KivNetConnectionEvent::CONNECTED, &KivNetConnectionEvent::DISCONNECTED})
            net.addEventListener(*type, this, [this](platform::Event& e) { events.push_back(e.type()); });
    }
    void TearDown() override {
        // Listeners go first, so that nothing sent during destroy could reach a fixture that is
        // about to end.
        net.removeAllListeners(this);
        net.destroy();
    }

    // Steps the loop until the probe has given n answers in all.
    void waitForAnswers(int& answers, int n) {
        // A failed ASSERT_TRUE leaves this helper, not the test that called it, which runs on with
        // too few answers.
        ASSERT_TRUE(spinUntil(runtime, [&] { return answers >= n; })) << "answers: " << answers;
    }
};

TEST_F(KivNetConnectionTest, BeforeInitializeItIsDisconnectedAndSilent) {
    EXPECT_FALSE(net.isInitialized());
    EXPECT_FALSE(net.isConnected());
    EXPECT_TRUE(events.empty());
}

TEST_F(KivNetConnectionTest, AFirstUnreachableAnswerSendsNothing) {
    ClosedPort closed;
    net.initialize({.address = closed.url("/"), .timeoutMs = 2000, .intervalMs = 0}, runtime);
    // No event is expected, so the wait has to look at the monitor's last answer.
    ASSERT_TRUE(spinUntil(runtime, [&] { return net.monitor()->lastAnswer() == Reachability::Unavailable; }));
    EXPECT_FALSE(net.isConnected());
    spinFor(runtime);
    EXPECT_TRUE(events.empty());
}

TEST_F(KivNetConnectionTest, AnnouncesOnlyChanges) {
    ReplyServer server;
    server.set("/probe", {.body = "up"});
    // Periodic probes every 50 ms of loop time stand in for the network-change notification.
    net.initialize({.address = server.url("/probe"), .timeoutMs = 1000, .intervalMs = 50}, runtime);
    // Its address is also the key of the listener below, apart from the fixture's own. The
    // listener refers to this local variable, so it is removed before the test ends.
    int answers = 0;
    net.monitor()->addEventListener(platform::ReachabilityProbe::STATUS, &answers,
                                    [&](platform::Event&) { ++answers; });
    waitForAnswers(answers, 1);
    EXPECT_EQ(events, std::vector<std::string>{KivNetConnectionEvent::CONNECTED});
    EXPECT_TRUE(net.isConnected());
    // More reachable answers, periodic and asked for, announce nothing.
    waitForAnswers(answers, 4);
    EXPECT_TRUE(net.isConnected());
    EXPECT_EQ(events.size(), 1u);

    server.stop();
    ASSERT_TRUE(spinUntil(runtime, [&] { return net.monitor()->lastAnswer() == Reachability::Unavailable; }));
    EXPECT_EQ(events,
              (std::vector<std::string>{KivNetConnectionEvent::CONNECTED, KivNetConnectionEvent::DISCONNECTED}));
    // Counted from the present total, so that three further answers really come in while the
    // server is down; none of them may repeat the announcement.
    const int seen = answers;
    waitForAnswers(answers, seen + 3);
    EXPECT_FALSE(net.isConnected());
    EXPECT_EQ(events.size(), 2u);
    net.monitor()->removeAllListeners(&answers);
}

TEST_F(KivNetConnectionTest, IsConnectedStartsAProbeAndAnswersWithTheLastOne) {
    ReplyServer server;
    server.set("/probe", {.body = "up"});
    net.initialize({.address = server.url("/probe"), .timeoutMs = 1000, .intervalMs = 0}, runtime);
    // The first probe has not answered yet: unreachable for now.
    EXPECT_FALSE(net.isConnected());
    ASSERT_TRUE(spinUntil(runtime, [&] { return net.monitor()->available(); }));
    // Read just before the call, because the hits have to rise by exactly one: the probe that
    // isConnected starts while it returns the earlier answer.
    const int before = server.hits("/probe");
    EXPECT_TRUE(net.isConnected());
    EXPECT_TRUE(net.monitor()->isChecking());
    ASSERT_TRUE(spinUntil(runtime, [&] { return !net.monitor()->isChecking(); }));
    EXPECT_EQ(server.hits("/probe"), before + 1);
}

TEST_F(KivNetConnectionTest, OthersMaySendItsEventsWithoutChangingItsState) {
    ReplyServer server;
    server.set("/probe", {.body = "up"});
    net.initialize({.address = server.url("/probe"), .timeoutMs = 1000, .intervalMs = 0}, runtime);
    ASSERT_TRUE(spinUntil(runtime, [&] { return !events.empty(); }));
    net.dispatchEventWith(KivNetConnectionEvent::DISCONNECTED);
    EXPECT_EQ(events,
              (std::vector<std::string>{KivNetConnectionEvent::CONNECTED, KivNetConnectionEvent::DISCONNECTED}));
    // The state comes from the probes and not from the events, so the foreign event has not
    // changed it. This call also starts the probe that the next wait sees through.
    EXPECT_TRUE(net.isConnected());
    // The probe's next reachable answer is no change and sends nothing.
    ASSERT_TRUE(spinUntil(runtime, [&] { return !net.monitor()->isChecking(); }));
    spinFor(runtime);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(KivNetConnectionTest, DestroyInsideAnAnnouncementIsSafeAndStartsOver) {
    ReplyServer server;
    server.set("/probe", {.body = "up"});
    net.initialize({.address = server.url("/probe"), .timeoutMs = 1000, .intervalMs = 0}, runtime);
    bool destroyed = false;
    net.addEventListener(KivNetConnectionEvent::CONNECTED, &destroyed, [&](platform::Event&) {
        net.destroy();
        destroyed = true;
    });
    ASSERT_TRUE(spinUntil(runtime, [&] { return destroyed; }));
    // Has to go before the second start, or it would destroy the connection again on its first
    // announcement.
    net.removeAllListeners(&destroyed);
    runtime.advance(16);
    EXPECT_FALSE(net.isInitialized());
    EXPECT_FALSE(net.isConnected());
    // A new start announces the connection again.
    net.initialize({.address = server.url("/probe"), .timeoutMs = 1000, .intervalMs = 0}, runtime);
    // The fixture's listener was not removed, and the second event shows that it outlives destroy.
    ASSERT_TRUE(spinUntil(runtime, [&] { return events.size() == 2; }));
    EXPECT_EQ(events[1], KivNetConnectionEvent::CONNECTED);
}

}  // namespace
}  // namespace quorvale::test
