/*
 * Checks the counter that keeps a level paused while at least one pause is open. Adding or
 * removing a pause tells the listener the state that results, and a suspension holds one place in
 * the same count, which is all that may remain when a level starts.
 */
#include "play/PauseCounter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvale {
namespace {

struct PauseCounterTest : ::testing::Test {
    PauseCounter pauses;
    std::vector<bool> heard;
    void SetUp() override {
        pauses.setListener([this](bool paused) { heard.push_back(paused); });
    }
};

TEST_F(PauseCounterTest, NestedPausesHoldTheLevelUntilTheLastEnds) {
    pauses.add();  // the pause menu
    pauses.add();  // the help screen over it
    EXPECT_TRUE(pauses.remove());
    EXPECT_TRUE(pauses.paused());
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_TRUE(pauses.remove());
    EXPECT_FALSE(pauses.paused());
    // The count goes 1, 2, 1, 0, and the listener hears the state after each change, not only when
    // it flips.
    EXPECT_EQ(heard, (std::vector<bool>{true, true, true, false}));
}

TEST_F(PauseCounterTest, AnEndWithoutABeginningIsRefused) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(pauses.remove());
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(pauses.count(), 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_NE(log.find("never began"), std::string::npos);
    // The next pause still counts from zero.
    pauses.add();
    EXPECT_EQ(pauses.count(), 1);
}

TEST_F(PauseCounterTest, ASuspensionHoldsOneCountHoweverOftenItIsReported) {
    // The result tells whether the call changed anything, so a repeated report gives false and
    // leaves the count alone.
    EXPECT_FALSE(pauses.resume()) << "an activation without a suspension";
    EXPECT_TRUE(pauses.suspend());
    EXPECT_FALSE(pauses.suspend());
    EXPECT_EQ(pauses.count(), 1);
    EXPECT_TRUE(pauses.resume());
    EXPECT_FALSE(pauses.resume());
    EXPECT_EQ(pauses.count(), 0);
    EXPECT_FALSE(pauses.suspended());
}

TEST_F(PauseCounterTest, ALevelStartsWithTheSuspensionsCountOnly) {
    struct Case {
        int strays;
        bool suspended;
        bool settled;
        int count;
    };
    // In the last case the suspension and two strays make 3; settling drops the strays, leaves 1
    // and returns false because there was something to drop. A suspension alone is already settled
    // and gives true.
    const Case cases[] = {{0, false, true, 0}, {0, true, true, 1}, {2, false, false, 0}, {2, true, false, 1}};
    for (const Case& c : cases) {
        PauseCounter counter;
        if (c.suspended) counter.suspend();
        for (int i = 0; i < c.strays; ++i) counter.add();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(counter.settleForLevelStart(), c.settled);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(counter.count(), c.count);
        EXPECT_EQ(counter.suspended(), c.suspended);
    }
}

}  // namespace
}  // namespace quorvale
