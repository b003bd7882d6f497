#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/Timer.hpp"
#include "platform/TimerQueue.hpp"

using namespace quorvale::platform;

namespace {

// Runs everything due by t, in the order the queue hands it out.
void drain(TimerQueue& queue, std::uint64_t t) {
    std::uint64_t due = 0;
    std::function<void()> call;
    while (queue.takeDue(t, due, call)) call();
}

}  // namespace

// Seeded random schedules and cancellations against a sorted list: the queue runs what is left by due
// time, ties in scheduling order, whatever the heap's shape.
TEST(TimerQueue, RunsByDueTimeThenSchedulingOrderThroughRandomCancels) {
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
        std::mt19937 random(seed);
        TimerQueue queue;
        std::vector<int> ran;
        struct Expected {
            std::uint64_t due;
            int order;
            TimerQueue::Id id;
        };
        std::vector<Expected> live;
        int next = 0;
        for (int round = 0; round < 400; ++round) {
            if (!live.empty() && random() % 3 == 0) {
                const std::size_t victim = random() % live.size();
                queue.cancel(live[victim].id);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(victim));
                continue;
            }
            const std::uint64_t due = random() % 40;  // many ties
            const int order = next++;
            live.push_back({due, order, queue.schedule(due, [&ran, order] { ran.push_back(order); })});
        }
        std::stable_sort(live.begin(), live.end(), [](const Expected& a, const Expected& b) { return a.due < b.due; });
        std::vector<int> expected;
        for (const auto& e : live) expected.push_back(e.order);
        ASSERT_EQ(queue.size(), live.size()) << "seed " << seed;
        std::uint64_t due = 0, last = 0;
        std::function<void()> call;
        while (queue.takeDue(1000, due, call)) {
            EXPECT_GE(due, last);
            last = due;
            call();
        }
        EXPECT_EQ(ran, expected) << "seed " << seed;
        EXPECT_TRUE(queue.empty());
    }
}

TEST(TimerQueue, OnlyWhatIsDueIsTakenAndTheEarliestIsKnown) {
    TimerQueue queue;
    std::vector<std::string> ran;
    queue.schedule(30, [&] { ran.push_back("30"); });
    queue.schedule(10, [&] { ran.push_back("10"); });
    queue.schedule(20, [&] { ran.push_back("20"); });
    EXPECT_EQ(queue.nextDue(), 10u);
    drain(queue, 20);
    EXPECT_EQ(ran, (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(queue.nextDue(), 30u);
    EXPECT_EQ(queue.size(), 1u);
}

// A slot is used again once its call has run or been cancelled, under a new id: the old one, which a
// caller may still hold, neither reports nor cancels the new call.
TEST(TimerQueue, SlotsAreReusedUnderIdsThatAreNeverGivenTwice) {
    TimerQueue queue;
    std::vector<TimerQueue::Id> ids;
    int ran = 0;
    for (int i = 0; i < 100; ++i) {
        const TimerQueue::Id ranId = queue.schedule(5, [&] { ++ran; });
        const TimerQueue::Id cancelledId = queue.schedule(6, [&] { ADD_FAILURE() << "cancelled"; });
        queue.cancel(cancelledId);
        EXPECT_FALSE(queue.isScheduled(cancelledId));
        drain(queue, 10);
        EXPECT_FALSE(queue.isScheduled(ranId));
        ids.push_back(ranId);
        ids.push_back(cancelledId);
    }
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(queue.slotCount(), 2u) << "the queue reuses its slots";
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id was given twice";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), TimerQueue::Id{0}), 0);

    const TimerQueue::Id live = queue.schedule(50, [&] { ++ran; });
    for (TimerQueue::Id old : ids) {
        EXPECT_FALSE(queue.isScheduled(old));
        queue.cancel(old);
    }
    EXPECT_TRUE(queue.isScheduled(live)) << "an old id cancelled the call now in its slot";
    queue.cancel(live + (TimerQueue::Id{1} << 40));  // a made-up id
    EXPECT_TRUE(queue.isScheduled(live));
}

// A cancelled call's captures are let go after the queue is consistent again: their destructor may
// cancel and schedule.
TEST(TimerQueue, ACancelledCallsCapturesMayUseTheQueueAsTheyGo) {
    TimerQueue queue;
    std::vector<std::string> ran;
    const TimerQueue::Id other = queue.schedule(20, [&] { ran.push_back("other"); });
    struct OnRelease {
        std::function<void()> run;
        ~OnRelease() {
            if (run) run();
        }
    };
    auto hook = std::make_shared<OnRelease>();
    hook->run = [&] {
        queue.cancel(other);
        queue.schedule(15, [&] { ran.push_back("from the destructor"); });
    };
    const TimerQueue::Id doomed = queue.schedule(10, [hook] {});
    hook.reset();
    queue.cancel(doomed);
    drain(queue, 100);
    EXPECT_EQ(ran, (std::vector<std::string>{"from the destructor"}));
}

namespace {

struct ManualTimers : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
};

}  // namespace

// Calls made from inside a running call: one due now runs in the same advance, after those already due
// at that time; one cancelled before its turn does not run; a call cancelling itself changes nothing.
TEST_F(ManualTimers, ACallMayScheduleAndCancelWhileTheTimersRun) {
    std::vector<std::string> ran;
    Runtime::TimerId second = 0, self = 0;
    self = runtime.callLater(10, [&] {
        ran.push_back("first@" + std::to_string(clock->nowMs()));
        runtime.cancel(self);
        runtime.cancel(second);
        runtime.callLater(0, [&] { ran.push_back("added@" + std::to_string(clock->nowMs())); });
    });
    second = runtime.callLater(10, [&] { ran.push_back("second"); });
    runtime.callLater(10, [&] { ran.push_back("third@" + std::to_string(clock->nowMs())); });
    runtime.callLater(12, [&] { ran.push_back("later@" + std::to_string(clock->nowMs())); });
    runtime.advance(20);
    EXPECT_EQ(ran, (std::vector<std::string>{"first@10", "third@10", "added@10", "later@12"}));
    EXPECT_FALSE(runtime.isScheduled(self));
}

// Timers started together tick in the order they were started, tick after tick, while they reschedule
// through the same reused slots.
TEST_F(ManualTimers, RepeatingTimersKeepTheirOrderAcrossTicks) {
    std::vector<std::string> ticks;
    Timer a(16, 0, &runtime), b(16, 0, &runtime), c(32, 2, &runtime);
    a.addEventListener(Timer::TIMER, this, [&](Event&) { ticks.push_back("a"); });
    b.addEventListener(Timer::TIMER, this, [&](Event&) { ticks.push_back("b"); });
    c.addEventListener(Timer::TIMER, this, [&](Event&) { ticks.push_back("c"); });
    c.addEventListener(Timer::TIMER_COMPLETE, this, [&](Event&) { ticks.push_back("c done"); });
    a.start();
    b.start();
    c.start();
    runtime.advance(64);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a", "b", "c", "a", "b", "a", "b", "c", "c done", "a", "b"}))
        << "ties go by the order of scheduling: a timer rescheduled later comes after one waiting already";
    a.stop();
    runtime.advance(16);
    EXPECT_EQ(ticks.back(), "b");
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), std::string("a")), 4);
}
