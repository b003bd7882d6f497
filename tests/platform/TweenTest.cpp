/*
 * Drives tweens against small in-memory targets and checks the values set, the callbacks run and
 * what the juggler still holds. A typical test gets a tween from the juggler, chains its
 * properties and options, and feeds in time in steps picked to land before, on or beyond an end.
 * Start values are read when a tween starts, not when it is made, and several tests rest on that.
 * Shared targets are watched, not owned, so one may be freed in the middle of a tween. Near the
 * end a runtime on a manual clock shows on which frame a tween finishes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/Tween.hpp"

using namespace quorvale::platform;

namespace {

// A tweenable object with the display properties; every set is written to a log that outlives it.
class Probe : public ITweenable {
public:
    explicit Probe(std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>())
        : log(std::move(log)) {}

    bool getTweenProperty(const std::string& name, double& value) const override {
        auto it = values.find(name);
        // False tells the tween that there is no such property, which animate() reports by
        // throwing.
        if (it == values.end()) return false;
        value = it->second;
        return true;
    }
    bool setTweenProperty(const std::string& name, double value) override {
        auto it = values.find(name);
        if (it == values.end()) return false;
        it->second = value;
        log->push_back(name);
        return true;
    }
    // Goes past the log, so a value a test writes here is not mistaken for a set by a tween. at()
    // throws for a name the map does not hold.
    double& operator[](const std::string& name) { return values.at(name); }

    std::map<std::string, double> values{{"x", 0.0},      {"y", 0.0},     {"scaleX", 1.0},
                                         {"scaleY", 1.0}, {"alpha", 1.0}, {"rotation", 0.0}};
    std::shared_ptr<std::vector<std::string>> log;
};

// An object whose tweenable part is not its first base, so a pointer to that part is not the address of
// the whole object.
struct Named {
    virtual ~Named() = default;
    std::string name = "decorated";
};
class Decorated : public Named, public Probe {};

// Counts a tween's callbacks.
struct Calls {
    int start = 0, update = 0, repeat = 0, complete = 0;
    // Replaces the tween's four callbacks and keeps a pointer to this object, so the counters have
    // to outlive the last callback. A callback set later takes the place of the counting one.
    void watch(Tween& t) {
        t.setOnStart([this] { ++start; })
            .setOnUpdate([this] { ++update; })
            .setOnRepeat([this] { ++repeat; })
            .setOnComplete([this] { ++complete; });
    }
};

struct TweenFixture : ::testing::Test {
    Juggler juggler;
    std::shared_ptr<Probe> a = std::make_shared<Probe>();
    std::shared_ptr<Probe> b = std::make_shared<Probe>();

    // The number of steps is rounded, since total / step may come out just under a whole number
    // and a plain cast would then lose a step.
    void advance(double total, double step) {
        for (int i = 0, n = static_cast<int>(std::lround(total / step)); i < n; ++i) juggler.advanceTime(step);
    }
};

}  // namespace

TEST_F(TweenFixture, ReachesItsExactEndValueAndCompletesOnceWhateverTheSteps) {
    struct Case {
        const char* name;
        double step;
        int steps;  // the step on which the 0.8 s tween must end
    };
    // Eight steps of 0.1 sum to just under 0.8, 48 of 1/60 to just over; one long step overshoots.
    for (const Case& c : {Case{"tenths", 0.1, 8}, Case{"sixtieths", 1.0 / 60.0, 48}, Case{"one long step", 5.0, 1}}) {
        SCOPED_TRACE(c.name);
        Juggler j;
        auto p = std::make_shared<Probe>();
        (*p)["x"] = 0.2;  // 0.2 + (0.9 - 0.2) * 1 is 0.8999999999999999
        Calls calls;
        auto t = j.tween(p, 0.8, "easeOutBack");
        t->animate("x", 0.9).fadeTo(0.0);
        calls.watch(*t);
        // Takes all steps but the last. For one long step the loop does not run, so x is still at
        // its 0.2.
        for (int i = 1; i < c.steps; ++i) j.advanceTime(c.step);
        EXPECT_EQ(calls.complete, 0);
        EXPECT_NE((*p)["x"], 0.9);
        j.advanceTime(c.step);
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ((*p)["x"], 0.9);
        EXPECT_EQ((*p)["alpha"], 0.0);
        EXPECT_TRUE(t->isComplete());
        EXPECT_EQ(t->currentTime(), 0.8);
        EXPECT_EQ(t->progress(), 1.0);
        EXPECT_EQ(j.size(), 0u);
        j.advanceTime(1.0);
        t->advanceTime(1.0);  // driven by hand after the end: nothing happens
        EXPECT_EQ(calls.start, 1);
        // One update for each advance up to the end, and none from the two advances after it.
        EXPECT_EQ(calls.update, c.steps);
        EXPECT_EQ(calls.complete, 1);
    }
}

TEST_F(TweenFixture, ValuesFollowTheCurveAndTheDefaultIsQuadraticEaseOut) {
    (*a)["y"] = 100.0;
    juggler.tween(a, 1.0)->animate("x", 100.0);
    juggler.tween(a, 1.0, "easeOutBack")->animate("y", 200.0);
    juggler.tween(b, 1.0, [](double r) { return r * r * r; })->rotateTo(8.0);
    // Halfway, the default curve has covered 0.75 of the way, so x is 75; back out gives
    // 1.0876975, so y is 208.76975, past its goal; the cube gives 0.125 of 8, which is 1.
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*a)["x"], 75.0);
    EXPECT_DOUBLE_EQ((*a)["y"], 100.0 + 100.0 * 1.0876975);
    EXPECT_DOUBLE_EQ((*b)["rotation"], 1.0);
    auto t = std::make_shared<Tween>(b, 1.0);
    EXPECT_EQ(t->transitionName(), "easeOutQuad");
}

TEST_F(TweenFixture, DelayHoldsTheTargetAndStartValuesAreReadWhenTheTweenStarts) {
    Calls calls;
    auto t = juggler.tween(a, 0.5, "linear");
    t->animate("x", 100.0).setDelay(0.5);
    calls.watch(*t);
    juggler.advanceTime(0.3);
    EXPECT_TRUE(a->log->empty());
    EXPECT_EQ(calls.start, 0);
    EXPECT_FALSE(t->isStarted());
    EXPECT_EQ(t->currentTime(), 0.0);
    (*a)["x"] = 40.0;  // moved by someone else while the tween waits
    // 0.3 + 0.45 is 0.75 s, so 0.25 s of the 0.5 s tween has gone by: the part of an advance
    // beyond the delay counts towards the tween.
    juggler.advanceTime(0.45);
    EXPECT_EQ(calls.start, 1);
    EXPECT_DOUBLE_EQ((*a)["x"], 70.0);  // halfway from 40, not from 0
    juggler.advanceTime(0.25);
    EXPECT_EQ((*a)["x"], 100.0);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenFixture, RepeatsWithRepeatDelayAndReverse) {
    Calls calls;
    auto t = juggler.tween(a, 1.0, "linear");
    // Three cycles of 1 s and two gaps of 0.5 s make 4 s. The gap after the backward cycle holds x
    // at 0.
    t->animate("x", 100.0).setRepeatCount(3).setRepeatDelay(0.5).setReverse(true);
    calls.watch(*t);
    // Cycle 0 runs 0..1 s forwards, holds until 1.5 s, cycle 1 runs backwards until 2.5 s, holds, and
    // cycle 2 runs forwards from 3 s to 4 s.
    const std::vector<std::pair<double, double>> expected = {{0.5, 50.0}, {1.0, 100.0}, {1.25, 100.0}, {2.0, 50.0},
                                                             {2.5, 0.0},  {3.0, 0.0},   {3.5, 50.0},   {4.0, 100.0}};
    double now = 0.0;
    for (const auto& [at, x] : expected) {
        SCOPED_TRACE(at);
        juggler.advanceTime(at - now);
        now = at;
        EXPECT_DOUBLE_EQ((*a)["x"], x);
    }
    EXPECT_EQ(calls.repeat, 2);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(juggler.size(), 0u);

    // One long advance carries the time over the cycle ends.
    Calls carried;
    auto c = juggler.tween(b, 1.0, "linear");
    c->animate("x", 100.0).setRepeatCount(3).setRepeatDelay(0.5).setReverse(true);
    carried.watch(*c);
    // 3.5 s is a cycle, a gap, a cycle, a gap and half a cycle, so both repeat callbacks come
    // within this one advance.
    juggler.advanceTime(3.5);
    EXPECT_DOUBLE_EQ((*b)["x"], 50.0);
    EXPECT_EQ(c->currentCycle(), 2);
    EXPECT_EQ(carried.repeat, 2);
    EXPECT_EQ(carried.complete, 0);
}

TEST_F(TweenFixture, EndlessRepeatNeverCompletesAndAZeroTimeCycleRunsOncePerAdvance) {
    Calls calls;
    auto t = juggler.tween(a, 0.25, "linear");
    t->animate("x", 10.0).setRepeatCount(0);
    calls.watch(*t);
    // 80 steps of 0.125 s, two to a cycle, make 40 cycle ends. These fractions are exact in
    // binary, so rounding cannot shift one.
    advance(10.0, 0.125);
    EXPECT_EQ(calls.repeat, 40);
    EXPECT_EQ(calls.complete, 0);
    EXPECT_TRUE(juggler.containsTweens(a));

    Calls zero;
    // A cycle of no length uses up no time, so repeating until the advance was spent would never
    // return. One cycle for each advance gives two updates.
    auto z = juggler.tween(b, 0.0);
    z->animate("x", 10.0).setRepeatCount(0);
    zero.watch(*z);
    juggler.advanceTime(1.0);
    juggler.advanceTime(1.0);
    EXPECT_EQ(zero.update, 2);
    EXPECT_EQ((*b)["x"], 10.0);
}

TEST_F(TweenFixture, ZeroTimeTweenSetsValuesAtOnce) {
    Tween t(a, 0.0);
    int completed = 0;
    t.moveTo(3.0, 4.0).scaleTo(2.0).setOnComplete([&] { ++completed; });
    // No juggler here: the test drives the tween itself. Even an advance of 0 has to reach the end
    // of a tween that takes no time.
    t.advanceTime(0.0);
    EXPECT_EQ((*a)["x"], 3.0);
    EXPECT_EQ((*a)["y"], 4.0);
    EXPECT_EQ((*a)["scaleX"], 2.0);
    EXPECT_EQ((*a)["scaleY"], 2.0);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.isFinished());
}

TEST_F(TweenFixture, RoundToIntSetsWholeNumbersOnly) {
    std::vector<double> seen;
    double field = 0.0;
    // The raw pointer just names the target and cannot tell when it goes, so field has to outlive
    // the tween.
    auto t = juggler.tween(&field, 1.0, "linear");
    t->animate([&] { return field; },
               [&](double v) {
                   field = v;
                   seen.push_back(v);
               },
               10.0)
        .setRoundToInt(true);
    // 3.3 is rounded to 3; 0.03 s later 3.6 is rounded to 4.
    juggler.advanceTime(0.33);
    EXPECT_EQ(field, 3.0);
    juggler.advanceTime(0.03);
    EXPECT_EQ(field, 4.0);
    advance(1.0, 0.01);
    EXPECT_EQ(field, 10.0);
    for (double v : seen) EXPECT_EQ(v, std::round(v));
}

TEST_F(TweenFixture, RemoveTweensStopsEveryTweenOfOneTargetAndNoneOfAnother) {
    Calls ax, aAlpha, bx;
    ax.watch(juggler.tween(a, 1.0)->animate("x", 100.0));
    aAlpha.watch(juggler.tween(a, 1.0)->fadeTo(0.0));
    bx.watch(juggler.tween(b, 1.0)->animate("x", 100.0));
    juggler.advanceTime(0.5);
    ASSERT_EQ(juggler.tweensOf(a).size(), 2u);
    // At half time x stands at 75 and alpha at 0.25. Removal has to leave both there and not jump
    // to the end values.
    double ax05 = (*a)["x"];
    double aAlpha05 = (*a)["alpha"];

    juggler.removeTweens(a);
    EXPECT_FALSE(juggler.containsTweens(a));
    EXPECT_TRUE(juggler.containsTweens(b));
    juggler.advanceTime(1.0);
    EXPECT_EQ((*a)["x"], ax05);
    EXPECT_EQ((*a)["alpha"], aAlpha05);
    EXPECT_EQ(ax.complete + aAlpha.complete, 0);
    EXPECT_EQ((*b)["x"], 100.0);
    EXPECT_EQ(bx.complete, 1);
    EXPECT_FALSE(juggler.containsTweens(b));
    EXPECT_EQ(juggler.size(), 0u);
}

TEST_F(TweenFixture, ObjectsAreFoundByIdentityFromAnyOfTheirPointers) {
    auto d = std::make_shared<Decorated>();
    // Converting to a base pointer may move the address, so a search by plain address could miss
    // the tween added under d.
    Probe* part = d.get();
    Named* other = d.get();
    ASSERT_NE(static_cast<const void*>(part), static_cast<const void*>(other));  // the case that matters

    juggler.tween(d, 1.0)->animate("x", 10.0);
    EXPECT_TRUE(juggler.containsTweens(part));
    EXPECT_TRUE(juggler.containsTweens(other));
    juggler.removeTweens(part);  // as an object's own destroy() would, with its `this`
    EXPECT_FALSE(juggler.containsTweens(d));

    // By property: only the tweens that animate it.
    juggler.tween(d, 1.0)->fadeTo(0.0);
    juggler.tween(d, 1.0)->animate("x", 10.0);
    // Takes away the fade alone, again through a pointer other than the one the tweens were made
    // with.
    juggler.removeTweens(other, "alpha");
    auto left = juggler.tweensOf(d);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0]->animates("x"));
}

TEST_F(TweenFixture, PauseAndResumeOneTween) {
    auto ta = juggler.tween(a, 1.0, "linear");
    ta->animate("x", 100.0);
    juggler.tween(b, 1.0, "linear")->animate("x", 100.0);
    juggler.advanceTime(0.25);
    ta->pause();
    EXPECT_TRUE(ta->isPaused());
    // b goes on to 75 while a stays at 25, so a pause stops one tween and not the juggler. The 0.5
    // s is not made up after resume().
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*a)["x"], 25.0);
    EXPECT_DOUBLE_EQ((*b)["x"], 75.0);
    EXPECT_TRUE(juggler.containsTweens(a));
    ta->resume();
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*a)["x"], 50.0);  // goes on from where it stood
    EXPECT_EQ((*b)["x"], 100.0);
    juggler.advanceTime(0.5);
    EXPECT_EQ((*a)["x"], 100.0);
    EXPECT_TRUE(ta->isComplete());
}

TEST_F(TweenFixture, TweenOfADestroyedTargetFinishesWithoutTouchingIt) {
    auto log = a->log;
    Calls calls;
    auto t = juggler.tween(a, 1.0);
    t->animate("x", 100.0).setNextTween(std::make_shared<Tween>(b, 1.0));
    calls.watch(*t);
    juggler.advanceTime(0.25);
    std::size_t setsBefore = log->size();
    ASSERT_GT(setsBefore, 0u);
    a.reset();  // the object is freed
    // If the tween owned its target, the probe would live on and its log would grow. The tween has
    // to find it gone and finish with no further update, no completion and no next tween.
    juggler.advanceTime(0.25);
    juggler.advanceTime(1.0);
    EXPECT_EQ(log->size(), setsBefore);
    EXPECT_EQ(calls.update, 1);
    EXPECT_EQ(calls.complete, 0);
    EXPECT_TRUE(t->isFinished());
    EXPECT_FALSE(t->isComplete());
    EXPECT_EQ(juggler.size(), 0u);  // and no next tween either

    // Plain fields of an object held by shared_ptr are watched the same way.
    struct Bar {
        double width = 0.0;
    };
    auto bar = std::make_shared<Bar>();
    int writes = 0;
    auto w = juggler.tween(bar, 1.0);
    Bar* raw = bar.get();
    // The lambdas hold the raw pointer because a shared_ptr in them would keep bar alive, and the
    // tween could not see it go. What is watched is the bar passed to tween().
    w->animate([raw] { return raw->width; }, [raw, &writes](double v) { raw->width = v, ++writes; }, 50.0);
    juggler.advanceTime(0.5);
    EXPECT_EQ(writes, 1);
    bar.reset();
    juggler.advanceTime(0.5);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST_F(TweenFixture, TweenStoppedOrRobbedOfItsTargetInsideItsOwnCallbacks) {
    // Removed in its own onUpdate: no more updates, no completion.
    Calls self;
    auto t = juggler.tween(a, 1.0);
    t->animate("x", 100.0);
    self.watch(*t);
    // Set after watch(), so it takes the place of the counting update and counts for itself. The
    // second update comes at 0.5 s; six more advances follow it.
    t->setOnUpdate([&] {
        if (++self.update == 2) juggler.removeTweens(a);
    });
    advance(2.0, 0.25);
    EXPECT_EQ(self.update, 2);
    EXPECT_EQ(self.complete, 0);

    // Removed in the update that reaches the end: the completion does not follow.
    Calls last;
    auto e = juggler.tween(b, 0.5);
    e->animate("x", 100.0);
    last.watch(*e);
    // The advance goes well past 0.5 s, so without the removal the completion would come right
    // after this update.
    e->setOnUpdate([&] { juggler.removeTweens(b); });
    juggler.advanceTime(1.0);
    EXPECT_EQ(last.complete, 0);
    EXPECT_FALSE(e->isComplete());

    // The target destroyed in onStart: nothing is set.
    auto c = std::make_shared<Probe>();
    auto log = c->log;
    int updates = 0;
    // onStart runs before the first value is set, so the tween has to look at its target again
    // once the callback returns.
    juggler.tween(c, 1.0)->animate("x", 5.0).setOnStart([&] { c.reset(); }).setOnUpdate([&] { ++updates; });
    juggler.advanceTime(0.5);
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(updates, 0);

    // The juggler drops the only reference while the tween completes.
    auto d = std::make_shared<Probe>();
    std::weak_ptr<Tween> weak;
    {
        auto only = juggler.tween(d, 0.1);
        // Goes through the weak_ptr, since a shared_ptr captured here would make the tween own
        // itself and never expire. The tween has to stay alive until its own callback has
        // returned, even though the juggler has let it go.
        only->animate("x", 1.0).setOnComplete([&] { juggler.remove(weak.lock().get()); });
        weak = only;
    }
    juggler.advanceTime(0.2);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ((*d)["x"], 1.0);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST_F(TweenFixture, NextTweenStartsFromWhereTheFirstEnded) {
    auto second = std::make_shared<Tween>(a, 0.5, "linear");
    Calls secondCalls;
    second->animate("x", 0.0);
    secondCalls.watch(*second);
    auto first = juggler.tween(a, 0.5, "linear");
    first->animate("x", 100.0).setNextTween(second);
    // The second tween joins the juggler in this advance but starts on the next, where it reads x
    // as 100. Had it read x when it was made, it would run from 0 to 0.
    juggler.advanceTime(0.5);
    EXPECT_EQ((*a)["x"], 100.0);
    EXPECT_TRUE(juggler.contains(second.get()));
    EXPECT_EQ(secondCalls.start, 0);  // first moves on the next advance
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*a)["x"], 50.0);
    juggler.advanceTime(0.25);
    EXPECT_EQ((*a)["x"], 0.0);
    EXPECT_EQ(secondCalls.complete, 1);

    // A stopped tween hands nothing on.
    auto never = std::make_shared<Tween>(b, 0.5);
    never->animate("x", 1.0);
    juggler.tween(b, 0.5)->animate("y", 1.0).setNextTween(never);
    // Halfway through, so the removal comes before the end at which the next tween would be handed
    // on.
    juggler.advanceTime(0.25);
    juggler.removeTweens(b);
    juggler.advanceTime(1.0);
    EXPECT_FALSE(juggler.contains(never.get()));
    EXPECT_EQ((*b)["x"], 0.0);
}

TEST_F(TweenFixture, ResetMakesATweenReusable) {
    Calls old;
    auto t = juggler.tween(a, 0.5, "linear");
    t->animate("x", 10.0).setDelay(1.0).setRepeatCount(2);
    old.watch(*t);
    // 1 s of delay and two cycles of 0.5 s end exactly at 2 s.
    advance(2.0, 0.25);
    ASSERT_TRUE(t->isComplete());

    Calls fresh;
    // Target, properties, delay, repeat count and callbacks all start afresh: the x of b is not
    // touched, and old counts no second completion.
    t->reset(b, 0.5, "linear").animate("y", 20.0);
    fresh.watch(*t);
    EXPECT_FALSE(t->isFinished());
    EXPECT_EQ(t->delay(), 0.0);
    EXPECT_EQ(t->repeatCount(), 1);
    // The juggler let the tween go when it completed, so it has to be added again.
    juggler.add(t);
    juggler.advanceTime(0.5);
    EXPECT_EQ((*b)["y"], 20.0);
    EXPECT_EQ((*b)["x"], 0.0);
    EXPECT_EQ(old.complete, 1);
    EXPECT_EQ(fresh.complete, 1);

    // Reset inside its own completion: the tween runs again as the new one, in the same juggler.
    int rounds = 0;
    auto again = juggler.tween(a, 0.5, "linear");
    // Being a named std::function, it can set itself again, which it must because reset() clears
    // the callbacks. The end values are 10, 20 and 30 in turn; the third call does not reset, so
    // the tween ends. Three rounds of 0.5 s fit into the 2 s.
    std::function<void()> restart = [&] {
        if (++rounds < 3) again->reset(a, 0.5, "linear").animate("x", 10.0 * (rounds + 1)).setOnComplete(restart);
    };
    again->animate("x", 10.0).setOnComplete(restart);
    advance(2.0, 0.25);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ((*a)["x"], 30.0);
    EXPECT_EQ(juggler.size(), 0u);
}

// Each mistake throws in the call that makes it, not later when the tween runs and the cause is
// harder to find.
TEST_F(TweenFixture, ProgrammingErrorsAreReportedAtOnce) {
    Tween t(a, 1.0);
    EXPECT_THROW(t.animate("width", 1.0), std::invalid_argument);  // Probe has no "width"
    EXPECT_THROW(t.setRepeatCount(-1), std::invalid_argument);
    EXPECT_THROW(t.animate(
                     TweenGetter{}, [](double) {}, 1.0),
                 std::invalid_argument);
    EXPECT_THROW(Tween(a, 1.0, "easeSideways"), std::invalid_argument);
    EXPECT_THROW(t.setTransition("easeSideways"), std::invalid_argument);
    EXPECT_EQ(t.transitionName(), "easeOutQuad");  // unchanged by the failed call
    int plain = 0;
    Tween fields(&plain, 1.0);
    EXPECT_THROW(fields.animate("x", 1.0), std::invalid_argument);  // a raw pointer is an identity only
}

namespace {

struct RuntimeTweens : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
};

}  // namespace

TEST_F(RuntimeTweens, TweensEndOnTheFirstFrameAtOrAfterTheirTime) {
    // At 60 frames a second, frames fall on whole milliseconds (16, 33, 50, ...): 250 ms and 800 ms are
    // frame times, 810 ms is not, so that tween ends on the next frame, at 816 ms. Each case starts on a
    // frame time (0, 1300 and 2050 ms), so the offsets hold for all three.
    struct Case {
        double seconds;
        std::uint64_t endsAtMs;
    };
    for (const Case& c : {Case{0.8, 800}, Case{0.25, 250}, Case{0.81, 816}}) {
        SCOPED_TRACE(c.seconds);
        auto p = std::make_shared<Probe>();
        // The clock is not set back between cases, so times are counted from here. Each case uses
        // its end time and 500 ms more: 800 + 500 is 1300, and 250 + 500 on top makes 2050.
        std::uint64_t start = clock->nowMs();
        std::vector<std::uint64_t> completedAt;
        runtime.juggler().tween(p, c.seconds)->animate("x", 300.0).setOnComplete([&] {
            completedAt.push_back(clock->nowMs() - start);
        });
        // Stops 1 ms short of the end. For the 810 ms tween the frame at 800 ms has run by then
        // and must not complete it.
        runtime.advance(c.endsAtMs - 1);
        EXPECT_TRUE(completedAt.empty());
        EXPECT_LT((*p)["x"], 300.0);
        runtime.advance(1);
        EXPECT_EQ(completedAt, (std::vector<std::uint64_t>{c.endsAtMs}));
        EXPECT_EQ((*p)["x"], 300.0);
        runtime.advance(500);
        EXPECT_EQ(completedAt.size(), 1u);
        EXPECT_FALSE(runtime.juggler().containsTweens(p));
    }
}

TEST_F(RuntimeTweens, HalfwayThroughAQuadraticEaseOutIsThreeQuarters) {
    auto p = std::make_shared<Probe>();
    runtime.juggler().tween(p, 0.8)->animate("x", 100.0);
    runtime.advance(400);  // a frame time: 24 frames
    // 1 - 0.5 * 0.5 is 0.75. The time is a sum of 24 frame steps, so the result is compared with a
    // tolerance.
    EXPECT_NEAR((*p)["x"], 75.0, 1e-9);
}

TEST(JugglerCalls, RepeatCallRunsItsCountOrUntilCancelled) {
    Juggler j;
    int counted = 0;
    int endless = 0;
    j.repeatCall([&] { ++counted; }, 0.5, 3);
    auto forever = j.repeatCall([&] { ++endless; }, 0.5);
    // 20 steps of 0.25 s make 5 s, ten times the interval. The first call stops at its count of 3;
    // the second was given no count and goes on until it is cancelled.
    for (int i = 0; i < 20; ++i) j.advanceTime(0.25);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(endless, 10);
    forever->cancel();
    j.advanceTime(1.0);
    EXPECT_EQ(endless, 10);
    EXPECT_EQ(j.size(), 0u);
}
