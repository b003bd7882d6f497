// The juggler's pool of delayed calls: a call nobody holds is reused, a call a caller still holds is not,
// and a reused call runs only its new function on its new delay.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Juggler.hpp"

using namespace quorvale::platform;

TEST(JugglerPool, AFinishedCallNobodyHoldsIsReusedAndRunsOnlyItsNewFunction) {
    Juggler clock;
    std::vector<int> calls;
    const DelayedCall* first = clock.delayCall([&] { calls.push_back(1); }, 0.1).get();  // handle dropped
    clock.advanceTime(0.1);
    clock.advanceTime(0.01);  // off the clock
    auto second = clock.delayCall([&] { calls.push_back(2); }, 0.5);
    EXPECT_EQ(second.get(), first);
    clock.advanceTime(0.4);
    EXPECT_EQ(calls, std::vector<int>{1}) << "the reused call waits its own delay";
    clock.advanceTime(0.1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    clock.advanceTime(1.0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "and runs once";
}

TEST(JugglerPool, AHeldHandleNeverControlsAnotherCall) {
    Juggler clock;
    std::vector<int> calls;
    auto held = clock.delayCall([&] { calls.push_back(1); }, 0.1);
    clock.advanceTime(0.1);
    clock.advanceTime(0.01);
    EXPECT_TRUE(held->isFinished());
    auto fresh = clock.delayCall([&] { calls.push_back(2); }, 0.1);
    EXPECT_NE(fresh.get(), held.get());
    held->cancel();  // the old handle: the new call goes on
    clock.advanceTime(0.1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(JugglerPool, ACallRemovedDuringAnAdvanceIsNotReusedWithinIt) {
    Juggler clock;
    std::vector<int> calls;
    std::shared_ptr<DelayedCall> victim;
    std::shared_ptr<DelayedCall> replacement;
    auto killer = clock.delayCall(
        [&] {
            clock.remove(victim.get());
            victim.reset();
            replacement = clock.delayCall([&] { calls.push_back(3); }, 0.1);
        },
        0.1);
    victim = clock.delayCall([&] { calls.push_back(2); }, 0.1);
    clock.advanceTime(0.1);
    EXPECT_TRUE(calls.empty()) << "the removed call stays removed; the new one waits its delay";
    clock.advanceTime(0.1);
    EXPECT_EQ(calls, std::vector<int>{3});
}

TEST(JugglerPool, RepeatedCallsWithoutDelayRunOnceAnAdvanceOnReservedRoom) {
    Juggler clock;
    clock.reserve(4, 4);
    int runs = 0;
    auto repeat = clock.repeatCall([&] { ++runs; }, 0.0, 3);
    clock.advanceTime(0.1);
    EXPECT_EQ(runs, 1);
    clock.advanceTime(0.1);
    clock.advanceTime(0.1);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(repeat->isFinished());
}
