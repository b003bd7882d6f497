// The tick timers: whole seconds of running time, countdown completion and restarts, time set, added and
// taken away, and the two halting flags (the owner's pause, and a stop that only start() undoes).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "play/timers/CountdownTickTimer.hpp"
#include "play/timers/TickTimer.hpp"
#include "play/timers/TickTimerEvent.hpp"

namespace quorvale {
namespace {

// Writes every report of a timer but the plain updates as "type@time shown", e.g. "tick@2000"; an extra
// action may run inside the report of one type (a listener that halts the timer in the middle of an
// update).
struct Reports {
    // The listeners capture this object and are not removed, so it must stay in place and must not
    // be destroyed while the timer can still report. Declaring it after the timer and using both
    // in one scope is enough.
    explicit Reports(TickTimer& watched) : timer(watched) {
        for (const std::string* type :
             {&TickTimerEvent::UPDATE, &TickTimerEvent::TICK, &TickTimerEvent::COMPLETE, &TickTimerEvent::SET})
            watched.addEventListener(*type, this, [this, type](platform::Event&) {
                // The event types have four characters ahead of the name, which are cut off here;
                // a type with a different prefix would give wrong names in the log.
                const std::string name = type->substr(4);
                // The entry is written before the action runs, so a report is logged even when its
                // own listener halts the timer. Fractions of a millisecond are cut off.
                if (name != "update") log.push_back(name + "@" + std::to_string(int(timer.displayTime())));
                if (name == actionOn && action) action();
            });
    }
    // Hands over the log and leaves it empty, so each check sees only the reports since the last
    // one.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    TickTimer& timer;
    // Name of the report, without prefix, in which the action runs. "update" works here too,
    // although updates are not logged.
    std::string actionOn;
    std::function<void()> action;
    std::vector<std::string> log;
};

TEST(TickTimer, WholeSecondsFollowRunningTime) {
    struct Case {
        const char* name;
        std::vector<double> updates;
        std::vector<int> tickedAt;  // indices of the updates that report a whole second
    };
    // 130 steps make 2080 ms, enough for two seconds. Counting from 0, update 62 brings the time
    // to 63 * 16 = 1008 and update 124 to 125 * 16 = 2000.
    std::vector<double> sixteens(130, 16);
    const Case cases[] = {
        {"16 ms steps: the first second passes from 992 to 1008, the second from 1984 to 2000", sixteens, {62, 124}},
        {"one long step spans two seconds and reports once", {2500}, {0}},
        {"exactly on the second", {999, 1, 999, 1}, {1, 3}},
        {"negative and non-finite steps count nothing",
         {900, -500, std::numeric_limits<double>::quiet_NaN(), 100},
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument false makes a timer that runs at once; without it a timer is made stopped
        // and ignores updates until start().
        TickTimer timer(false);
        int updates = 0;
        std::vector<int> ticked;
        int index = 0;
        timer.addEventListener(TickTimerEvent::UPDATE, &timer, [&](platform::Event&) { ++updates; });
        // The index is captured by reference, so each tick records the update that was under way
        // when it was reported.
        timer.addEventListener(TickTimerEvent::TICK, &timer, [&](platform::Event&) { ticked.push_back(index); });
        double total = 0;
        for (; index < int(c.updates.size()); ++index) {
            timer.update(c.updates[index]);
            // The expected time follows the same rule as the timer. A comparison with NaN is
            // false, so that step is left out like the negative one, and 900 + 100 makes the full
            // second.
            if (c.updates[index] > 0) total += c.updates[index];
        }
        EXPECT_EQ(ticked, c.tickedAt);
        // A step that adds no time is still reported as an update, so the negative and NaN steps
        // are part of this count.
        EXPECT_EQ(updates, int(c.updates.size())) << "every update while running is reported";
        EXPECT_DOUBLE_EQ(timer.elapsed(), total);
    }
}

TEST(TickTimer, SetAddAndSubtractMoveTheRunningTimeSilently) {
    TickTimer timer(false);
    Reports reports(timer);
    // On a plain timer these calls move the elapsed time, 900 + 50 - 20 = 930, and report nothing;
    // a countdown moves its remaining time and reports it.
    timer.setTime(900);
    timer.addTime(50);
    timer.subtractTime(20);
    EXPECT_TRUE(reports.take().empty());
    EXPECT_DOUBLE_EQ(timer.elapsed(), 930);
    timer.update(80);  // 930 -> 1010: the moved time decides the second
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"tick@1010"}));
    timer.subtractTime(500);
    // The step stays inside one second, so nothing ticks, even though the timer had already passed
    // 1000 before time was taken away.
    timer.update(480);  // 510 -> 990
    EXPECT_TRUE(reports.take().empty());
    EXPECT_EQ(timer.timeLeft(), 0);
    EXPECT_EQ(timer.direction(), 1);
}

TEST(TickTimer, PauseAndStopAreSeparateFlags) {
    TickTimer timer;  // made stopped
    EXPECT_FALSE(timer.running());
    timer.resume();
    timer.update(1000);
    // The timer advances only while neither flag is set. It was made stopped, and resume() clears
    // only the pause.
    EXPECT_EQ(timer.elapsed(), 0) << "resuming does not start a timer that was never started";
    timer.start();
    timer.update(100);
    EXPECT_EQ(timer.elapsed(), 100);

    // The owner pauses, the timer is stopped meanwhile: resuming leaves it stopped.
    timer.pause();
    timer.stop();
    timer.resume();
    timer.update(100);
    EXPECT_EQ(timer.elapsed(), 100);
    EXPECT_TRUE(timer.stopped());
    EXPECT_FALSE(timer.paused());

    // Started while the owner pauses: it waits for the resume.
    timer.setPaused(true);
    // start() clears the stop but not the owner's pause, so the next update is still ignored.
    timer.start();
    timer.update(100);
    EXPECT_EQ(timer.elapsed(), 100);
    timer.setPaused(false);
    timer.update(100);
    EXPECT_EQ(timer.elapsed(), 200);
    EXPECT_EQ(timer.speed(), 1) << "stored, not applied";
}

TEST(CountdownTickTimer, CompletesRestartsOnceAndStaysAtZero) {
    // The second argument is the number of restarts, so this countdown runs twice: the first run
    // and one restart.
    CountdownTickTimer countdown(3000, 1);
    Reports reports(countdown);
    for (int i = 0; i < 3; ++i) countdown.update(1000);
    // Within the last update the tick comes first, then the completion, then the set of the
    // restart. A listener to the completion therefore still reads 0.
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"tick@2000", "tick@1000", "tick@0", "complete@0", "set@3000"}));
    EXPECT_TRUE(countdown.running()) << "restarted within the same update";
    EXPECT_EQ(countdown.loop(), 1);

    for (int i = 0; i < 3; ++i) countdown.update(1000);
    // With the restart used up, the second run ends without a set and the countdown stops itself.
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"tick@2000", "tick@1000", "tick@0", "complete@0"}));
    EXPECT_TRUE(countdown.stopped());
    countdown.update(1000);
    countdown.pause();
    countdown.resume();
    countdown.update(1000);
    EXPECT_TRUE(reports.take().empty()) << "a finished countdown stays stopped at 0 through pause and resume";
    EXPECT_EQ(countdown.timeLeft(), 0);

    countdown.start();
    // The remaining time is still 0 after start(), so the first update completes it. No tick comes
    // with it, since 16 ms do not pass a whole second.
    countdown.update(16);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"complete@0"})) << "started again at 0 it completes at once";
}

TEST(CountdownTickTimer, EndlessLoopsAndNoLoops) {
    // A count of -1 restarts without end; leaving it out, as below, means no restart.
    CountdownTickTimer endless(500, -1);
    int completes = 0;
    endless.addEventListener(TickTimerEvent::COMPLETE, &endless, [&](platform::Event&) { ++completes; });
    for (int i = 0; i < 10; ++i) endless.update(500);
    EXPECT_EQ(completes, 10);
    EXPECT_TRUE(endless.running());

    CountdownTickTimer once(500);
    Reports reports(once);
    // The step goes 200 ms past the end. The remaining time is held at 0 and, with under a second
    // run, completion is the only report.
    once.update(700);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"complete@0"}));
    EXPECT_TRUE(once.stopped());
}

TEST(CountdownTickTimer, SetAddAndSubtractReportTheRemainingTime) {
    CountdownTickTimer countdown(5000);
    Reports reports(countdown);
    countdown.addTime(10000);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"set@15000"}));
    // Added time also raises the start time, 5000 + 10000, so a later restart begins from the
    // longer time.
    EXPECT_EQ(countdown.startTime(), 15000);

    countdown.subtractTime(4000);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"set@11000"}));
    EXPECT_EQ(countdown.startTime(), 15000) << "taking time away leaves the start time";

    countdown.pause();
    countdown.setTime(7000);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"set@7000"})) << "a paused countdown still reports a set";
    // The remaining and the running time are kept apart, so neither the calls above nor this set
    // count as time played.
    EXPECT_EQ(countdown.elapsed(), 0) << "setting the remaining time leaves the running time";

    countdown.resume();
    countdown.subtractTime(9000);
    // 7000 - 9000 is held at 0. Reaching 0 this way does not complete the countdown by itself; the
    // next running update does.
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"set@0"})) << "never shown below 0";
    countdown.update(16);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"complete@0"}));
    EXPECT_EQ(countdown.direction(), -1);
}

// A listener that halts the countdown during an update's reports keeps that update from completing it;
// the owner's pause holds through a restart made by the completion.
TEST(CountdownTickTimer, HaltedInTheMiddleOfAnUpdate) {
    struct Case {
        const char* report;  // the report whose listener halts the countdown
        bool stop;           // stop (else pause)
    };
    for (const Case c : {Case{"update", false}, Case{"tick", false}, Case{"update", true}, Case{"tick", true}}) {
        SCOPED_TRACE(std::string(c.report) + (c.stop ? " stops" : " pauses"));
        CountdownTickTimer countdown(1000, 1);
        Reports reports(countdown);
        reports.actionOn = c.report;
        // The halt happens inside update(), after the remaining time has moved to 0 but before
        // completion is decided, so the state is looked at again once the listeners have run.
        reports.action = [&] { c.stop ? countdown.stop() : countdown.pause(); };
        countdown.update(1000);
        EXPECT_EQ(reports.take(), (std::vector<std::string>{"tick@0"})) << "no completion";
        EXPECT_EQ(countdown.timeLeft(), 0);
        // Without this the listener would halt the countdown again on the next update and the
        // completion could not be seen.
        reports.action = nullptr;
        countdown.update(1000);
        EXPECT_TRUE(reports.take().empty());
        // A stop needs start() to undo it, while a pause needs only resume(); both ways lead to
        // the same completion below.
        if (c.stop) {
            countdown.pause();
            countdown.resume();
            countdown.update(16);
            EXPECT_TRUE(reports.take().empty()) << "a stopped countdown stays stopped through pause and resume";
            countdown.start();
        } else {
            countdown.resume();
        }
        countdown.update(16);
        // The completion held back earlier is not lost: the first update that runs finds 0
        // remaining, completes and uses the one restart.
        EXPECT_EQ(reports.take(), (std::vector<std::string>{"complete@0", "set@1000"}));
    }

    CountdownTickTimer countdown(1000, 1);
    Reports reports(countdown);
    reports.actionOn = "complete";
    reports.action = [&] { countdown.pause(); };  // the level fails and its owner pauses
    countdown.update(1000);
    // Pausing inside the completion does not hold back the restart: the time is set to 1000 again,
    // but it does not run until resume().
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"tick@0", "complete@0", "set@1000"}));
    EXPECT_TRUE(countdown.paused()) << "the restart does not undo the owner's pause";
    countdown.update(500);
    EXPECT_EQ(countdown.timeLeft(), 1000);
    countdown.resume();
    countdown.update(500);
    EXPECT_EQ(countdown.timeLeft(), 500);
}

TEST(CountdownTickTimer, RestartForARevive) {
    CountdownTickTimer countdown(20000, 1);
    Reports reports(countdown);
    countdown.update(15700);
    countdown.stop();  // the ninja is dying
    countdown.pause();
    countdown.resume();
    countdown.update(1000);
    // 20000 - 15700 = 4300. The update after the stop takes nothing, because pausing and resuming
    // do not clear the stop.
    EXPECT_EQ(countdown.timeLeft(), 4300);
    reports.take();

    // restart() gives a new remaining time and clears the stop, so no start() is needed before the
    // next update.
    countdown.restart(30000);
    EXPECT_EQ(reports.take(), (std::vector<std::string>{"set@30000"}));
    // The given time is for this run only; the start time, from which loops restart, stays 20000.
    EXPECT_EQ(countdown.startTime(), 20000);
    countdown.update(16);
    EXPECT_EQ(countdown.timeLeft(), 29984);

    countdown.pause();
    countdown.restart(10000);
    countdown.update(16);
    EXPECT_EQ(countdown.timeLeft(), 10000) << "restarting does not undo the owner's pause";
}

TEST(CountdownTickTimer, RemainingSecondsRoundToTheNearest) {
    const std::pair<double, int> cases[] = {{0, 0},     {499, 0},   {500, 1},    {9400, 9},
                                            {9500, 10}, {9600, 10}, {19600, 20}, {20000, 20}};
    for (auto [milliseconds, seconds] : cases) {
        CountdownTickTimer countdown(milliseconds);
        // Halves round up: 9500 shows 10 and 9400 shows 9. The last 499 ms therefore show 0 while
        // time is still left.
        EXPECT_EQ(countdown.remainingSeconds(), seconds) << milliseconds;
    }
}

// Time added in the middle of a second: the figure of the set report is the one read right after the
// add, and the per-second figures then never go up and never skip a second.
TEST(CountdownTickTimer, ShownSecondsAgreeAcrossAnAdd) {
    // The values lie on both sides of the rounding point. Steps of 16 ms stop exactly at 9600,
    // 9504 and 10000, but at 9392 for 9400. From 9600, shown as 10, the add leads to 19600, shown
    // as 20.
    for (double addAt : {9600.0, 9400.0, 9504.0, 10000.0}) {
        SCOPED_TRACE(addAt);
        CountdownTickTimer countdown(20000, 1);
        std::vector<int> shown;
        for (const std::string* type : {&TickTimerEvent::TICK, &TickTimerEvent::SET})
            countdown.addEventListener(*type, &shown,
                                       [&](platform::Event&) { shown.push_back(countdown.remainingSeconds()); });
        while (countdown.timeLeft() > addAt) countdown.update(16);
        // Figures up to here belong to the time before the add, where the jump upwards is allowed,
        // so the comparisons below start after it.
        const std::size_t before = shown.size();
        countdown.addTime(10000);
        // The add makes one report, and its figure must be the one a screen reads directly
        // afterwards.
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back(), countdown.remainingSeconds());
        while (countdown.running() && countdown.loop() == 0) countdown.update(16);
        for (std::size_t i = before + 1; i < shown.size() - 1; ++i) {  // the last is the restart's set
            // The two checks together allow each figure to stay or to fall by one, starting from
            // the figure of the add.
            EXPECT_LE(shown[i], shown[i - 1]) << "report " << i;
            EXPECT_GE(shown[i], shown[i - 1] - 1) << "report " << i;
        }
        // The run ends with a tick at 0 just before the restart's set, so the player sees the 0.
        EXPECT_EQ(shown[shown.size() - 2], 0);
    }
}

TEST(CountdownTickTimer, TimeSpentIsTheRunningTime) {
    CountdownTickTimer countdown(10000, 1);
    countdown.update(4400);
    countdown.addTime(10000);  // an hourglass
    countdown.subtractTime(2000);
    countdown.update(1000);
    // Only updates count: 4400 + 1000 = 5400 ms. The added 10000 and the removed 2000 leave it
    // alone.
    EXPECT_EQ(countdown.spentSeconds(), 5);
    countdown.update(20000);  // runs out and restarts at its start time
    // The restart uses the start time raised by the add, 10000 + 10000; the 2000 taken away did
    // not lower it.
    EXPECT_EQ(countdown.timeLeft(), 20000);
    // The whole last step counts, 5400 + 20000 = 25400 ms, although only 12600 ms were left before
    // the restart.
    EXPECT_EQ(countdown.spentSeconds(), 25) << "not start time minus time left";
    countdown.stop();
    countdown.restart(30000);  // a revive
    // A revive sets the remaining time but keeps the time already played, so the sum covers the
    // whole attempt.
    EXPECT_EQ(countdown.spentSeconds(), 25);
    EXPECT_GE(CountdownTickTimer(5000).spentSeconds(), 0);
}

}  // namespace
}  // namespace quorvale
