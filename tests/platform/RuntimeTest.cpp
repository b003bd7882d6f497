/*
 * Drives the loop with its timers, events and juggler on a clock that a test moves by hand, so
 * times come out exact and nothing sleeps. Many tests append to a local list from their callbacks,
 * advance the runtime and compare the whole list, which fixes the order as well as the count.
 * Several add, remove, send or advance from inside a running callback, where a list being walked
 * or an event being shared could go wrong. The last two use a Juggler alone, fed with seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/Timer.hpp"

using namespace quorvale::platform;

namespace {

// The clock is declared before the runtime because members are built in declaration order and the
// runtime takes the clock.
struct ManualRuntime : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
};

}  // namespace

TEST_F(ManualRuntime, TimerTicksAtItsDelayAndCompletesAfterItsRepeatCount) {
    Timer timer(16, 3);
    std::vector<std::uint64_t> ticks;
    int completed = 0;
    timer.addEventListener(Timer::TIMER, this, [&](Event&) { ticks.push_back(clock->nowMs()); });
    timer.addEventListener(Timer::TIMER_COMPLETE, this, [&](Event&) { ++completed; });
    timer.start();
    runtime.advance(100);
    // The listener reads 16, 32 and 48 and not 100, so advance() brings the clock to each due time
    // before it runs what is due. Six ticks would fit in 100 ms; the repeat count ends the timer
    // after three.
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{16, 32, 48}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(ManualRuntime, TimerStopResetAndDestroyInsideItsOwnTick) {
    auto timer = std::make_unique<Timer>(500);
    int ticks = 0;
    timer->addEventListener(Timer::TIMER, this, [&](Event&) {
        if (++ticks == 2) timer->stop();
    });
    timer->start();
    runtime.advance(5000);
    EXPECT_EQ(ticks, 2);
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
    // A listener that destroys the timer ends it without touching freed memory.
    timer->removeAllListeners(this);
    // This timer.reset() is the unique_ptr's and frees the Timer while it is still sending the
    // event; timer->reset() above is the Timer's own and sets its count back.
    timer->addEventListener(Timer::TIMER, this, [&](Event&) { timer.reset(); });
    timer->start();
    runtime.advance(600);
    EXPECT_EQ(timer, nullptr);
}

TEST_F(ManualRuntime, AdvanceRunsFramesAtTheFrameRateWithTheirSeconds) {
    std::vector<double> passed;
    runtime.addEventListener(Runtime::ENTER_FRAME, this,
                             [&](Event& e) { passed.push_back(e.dataAs<EnterFrameData>()->passedSeconds); });
    runtime.advance(1000);
    // A frame is due every 16.67 ms but the clock counts whole ones, so steps of 16, 17 and 17 ms
    // take turns: three frames make 50 ms and sixty make 1000.
    EXPECT_EQ(runtime.frameCount(), 60u);
    ASSERT_EQ(passed.size(), 60u);
    double total = 0;
    for (double p : passed) {
        EXPECT_GE(p, 0.016);
        EXPECT_LE(p, 0.017);
        total += p;
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
}

TEST_F(ManualRuntime, EachFrameSendsEnterFrameAfreshAlsoFromInsideAFrame) {
    std::vector<std::string> seen;
    int first = 0, second = 0;
    runtime.addEventListener(Runtime::ENTER_FRAME, &first, [&](Event& e) {
        const double passed = e.dataAs<EnterFrameData>()->passedSeconds;
        seen.push_back("first " + std::to_string(std::lround(passed * 1000)));
        // Keeps frame 1 from second. If the stop mark outlived its frame, frame 2 would not reach
        // second either.
        if (runtime.frameCount() == 1) e.stopImmediatePropagation();  // this frame only
        if (runtime.frameCount() == 2) {
            clock->advance(5);
            // Frame 2 logs "first 17", the inner frame 3 logs "first 5" and "second", then the
            // outer event still goes on to second. frameCount() is 3 in both calls of second, so
            // it stops both events, but no listener is left after it.
            runtime.runFrame();  // a frame inside a frame has an event of its own
            EXPECT_EQ(e.dataAs<EnterFrameData>()->passedSeconds, passed);
            EXPECT_FALSE(e.stopsImmediatePropagation());
        }
    });
    runtime.addEventListener(Runtime::ENTER_FRAME, &second, [&](Event& e) {
        seen.push_back("second");
        if (runtime.frameCount() == 3) e.stopImmediatePropagation();
    });
    for (std::uint64_t ms : {16, 17, 12}) {
        clock->advance(ms);
        runtime.runFrame();
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"first 16", "first 17", "first 5", "second", "second", "first 12", "second"}));
}

TEST_F(ManualRuntime, LoopTurnOrderAndDeferredDisposal) {
    std::vector<std::string> order;
    runtime.nextFrame([&] { order.push_back("nextFrame"); });
    runtime.addEventListener(Runtime::ENTER_FRAME, this, [&](Event&) {
        order.push_back("enterFrame");
        runtime.disposeLater(nullptr, [&] { order.push_back("disposed"); });
        order.push_back("after disposeLater");
    });
    runtime.juggler().delayCall([&] { order.push_back("juggler"); }, 0.0);
    runtime.setRenderHook([&] { order.push_back("render"); });
    // 17 ms holds one frame, at 16 ms; another at 33 ms would repeat the entries. A disposal asked
    // for during enterFrame waits until the render hook has run.
    runtime.advance(17);
    EXPECT_EQ(order, (std::vector<std::string>{"nextFrame", "enterFrame", "after disposeLater", "juggler", "render",
                                               "disposed"}));
}

TEST_F(ManualRuntime, CallLaterAndCancel) {
    std::vector<std::uint64_t> at;
    runtime.callLater(250, [&] { at.push_back(clock->nowMs()); });
    auto id = runtime.callLater(100, [&] { at.push_back(999); });
    runtime.cancel(id);
    EXPECT_FALSE(runtime.isScheduled(id));
    runtime.advance(300);
    // The time read is 250 and not 300, and 999 would show up here if the cancelled call had run.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{250}));
}

TEST_F(ManualRuntime, ActivationChangesAreSentOnce) {
    std::vector<std::string> seen;
    for (const auto* type : {&Runtime::ACTIVATE, &Runtime::DEACTIVATE, &Runtime::EXITING}) {
        // type is captured by value since the loop variable changes; it points at a static member,
        // so the listener may keep it.
        runtime.addEventListener(*type, this, [&, type](Event&) { seen.push_back(*type); });
    }
    runtime.activate();  // already active
    runtime.deactivate();
    runtime.deactivate();
    runtime.activate();
    runtime.exiting();
    runtime.exiting();
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate", "exiting"}));
    EXPECT_TRUE(runtime.exitRequested());
}

TEST_F(ManualRuntime, BackKeyDefaultExitsUnlessPrevented) {
    int prevent = 1;
    runtime.addEventListener(Runtime::KEY_DOWN, this, [&](Event& e) {
        EXPECT_EQ(e.dataAs<KeyboardData>()->keyCode, Runtime::kBackKeyCode);
        if (prevent) e.preventDefault();
    });
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    runtime.handleSdlEvent(esc);
    EXPECT_FALSE(runtime.exitRequested());
    // The same event without preventDefault(): the exit is a default action, settled after the
    // listeners have had their say.
    prevent = 0;
    runtime.handleSdlEvent(esc);
    EXPECT_TRUE(runtime.exitRequested());
}

// A handler that drops another one (its owner is going away) while an event runs: the dropped one is
// not called any more by that event, and one added meanwhile waits for the next event.
TEST_F(ManualRuntime, InputHandlersChangedDuringAnEvent) {
    std::vector<std::string> calls;
    // Handlers are told apart by the address of their owner; the values do not matter.
    const int first = 0, second = 0, added = 0;
    // name is captured by value, so it lives inside this function object. Reading it after the
    // handler has removed itself works only while the runtime keeps the running function alive.
    runtime.addInputHandler(&first, [&, name = std::string("first")](const SDL_Event&) {
        calls.push_back(name);
        runtime.removeInputHandler(&second);
        runtime.removeInputHandler(&first);
        runtime.addInputHandler(&added, [&](const SDL_Event&) { calls.push_back("added"); });
        calls.push_back(name + " again");  // its own function lives on until it returns
    });
    runtime.addInputHandler(&second, [&](const SDL_Event&) { calls.push_back("second"); });
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    runtime.handleSdlEvent(motion);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first again"}));
    calls.clear();
    runtime.handleSdlEvent(motion);
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

// An event sent from inside a handler reaches every handler, and the outer event carries on after it.
TEST_F(ManualRuntime, InputHandlerSendingAnEventFromInsideOne) {
    std::vector<int> calls;
    const int first = 0, second = 0;
    bool nested = false;
    runtime.addInputHandler(&first, [&](const SDL_Event& e) {
        calls.push_back(1);
        // Without this return the handler would send events without end. The order is outer 1,
        // inner 1 and 2, then second is removed and the outer event passes it over.
        if (nested) return;
        nested = true;
        runtime.handleSdlEvent(e);
        runtime.removeInputHandler(&second);
    });
    runtime.addInputHandler(&second, [&](const SDL_Event&) { calls.push_back(2); });
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    runtime.handleSdlEvent(motion);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
    calls.clear();
    runtime.handleSdlEvent(motion);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(Juggler, DelayedCallsAndRemovalDuringAdvance) {
    Juggler j;
    std::vector<int> calls;
    j.delayCall([&] { calls.push_back(1); }, 0.5);
    auto second = j.delayCall([&] { calls.push_back(2); }, 0.5);
    // Runs at 0.2 s, in the first advance, and takes the second call off before its 0.5 s. The
    // handles of the other two calls are dropped at once, so the juggler has to keep them alive.
    j.delayCall([&] { j.remove(second.get()); }, 0.2);
    j.advanceTime(0.3);
    j.advanceTime(0.3);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(j.size(), 0u);
}

TEST(Juggler, AnAdvanceFromInsideAnAdvanceLeavesTheOuterOneWhole) {
    Juggler j;
    std::vector<std::string> calls;
    bool nested = false;
    j.repeatCall(
        [&] {
            calls.push_back("first");
            if (nested) return;
            nested = true;
            j.repeatCall([&] { calls.push_back("fourth"); }, 0.1);
            j.advanceTime(0.1);  // every object once more, the new one too, before the outer advance goes on
        },
        0.1);
    j.repeatCall([&] { calls.push_back("second"); }, 0.1);
    j.repeatCall([&] { calls.push_back("third"); }, 0.1);
    // After the inner advance the outer one goes on with second and third but not with fourth,
    // which was added after it began. The next advance runs all four once, in the order they were
    // added.
    j.advanceTime(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second", "third", "fourth", "second", "third"}));
    calls.clear();
    j.advanceTime(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "fourth"}));
}
