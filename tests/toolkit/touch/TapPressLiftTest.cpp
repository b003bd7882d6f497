/*
 * Feeds scripted touches to tap, press and lift detectors on one area and checks which events come
 * out, in what order, at which positions, and the state the tap detector ends in. Detectors are
 * added to a controller first, then initialize ties the controller to the area, and only then does
 * the log start listening. Most tests share the fixture's controller, tap detector and log through
 * setUpTap, while the table test builds its own set for each case. The later tests cover locking,
 * destruction, repeated keys and the screen density that sets the default slope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "GestureTestSupport.hpp"
#include "platform/display/TouchEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/LiftGestureDetector.hpp"
#include "toolkit/touch/PressGestureDetector.hpp"
#include "toolkit/touch/TapGestureDetector.hpp"

namespace quorvale {
namespace {

using namespace quorvale::testing;
using platform::Point;
using platform::TouchPhase;

const std::string& TAP = GestureControllerEvent::TAP;
const std::string& OUT = GestureControllerEvent::SCROLL_OUT;
const std::string& IN = GestureControllerEvent::SCROLL_IN;
const std::string& PRESS = GestureControllerEvent::PRESS;
const std::string& LIFT = GestureControllerEvent::LIFT;

struct Tap : GestureFixture {
    GestureController controller;
    EventLog log;
    std::shared_ptr<TapGestureDetector> tap;

    // The order of adding matters: the expected sequences have TAP before PRESS at touch-down and
    // TAP before LIFT at the end, which follows the order in which the detectors were added.
    void setUpTap(double slope) {
        tap = std::make_shared<TapGestureDetector>(slope);
        controller.addDetector(tap);
        controller.addDetector(std::make_shared<PressGestureDetector>());
        controller.addDetector(std::make_shared<LiftGestureDetector>());
        controller.initialize(area);
        log.listen(controller);
    }
};

struct Step {
    std::string phase;
    double x, y;
};
struct Expect {
    std::string type;
    // PRESS and LIFT rows leave this empty, since the test compares the phase for tap and scroll
    // events only.
    std::string phase;  // tap events only
    // For scroll events this is the touch-down point, not the point the finger moved to; TAP
    // "ended" and LIFT carry the lift point.
    double x, y;
};
struct TapCase {
    const char* name;
    // The lift must be strictly nearer than this to complete a tap. From (10, 10) to (16, 18) is
    // the root of 36 + 64, exactly 10, so slope 10 fails; for the same reason slope 0 fails even
    // without movement.
    double slope;
    std::vector<Step> steps;
    std::vector<Expect> events;
    std::string finalState;
};

// The area is 100 × 100; positions are in its space.
const std::vector<TapCase> kTapCases = {
    {"lift within the slope taps at the lift point",
     10,
     {{"began", 10, 10}, {"ended", 15, 10}},
     {{TAP, "began", 10, 10}, {PRESS, "", 10, 10}, {TAP, "ended", 15, 10}, {LIFT, "", 15, 10}},
     "recognized"},
    {"slid out of the bounds and lifted outside, still within the slope: a tap after scroll_out",
     10,
     {{"began", 2, 50}, {"moved", -3, 50}, {"ended", -5, 50}},
     {{TAP, "began", 2, 50}, {PRESS, "", 2, 50}, {OUT, "ended", 2, 50}, {TAP, "ended", -5, 50}, {LIFT, "", -5, 50}},
     "recognized"},
    {"lift exactly one slope away sends nothing at lift",
     10,
     {{"began", 10, 10}, {"ended", 16, 18}},
     {{TAP, "began", 10, 10}, {PRESS, "", 10, 10}, {LIFT, "", 16, 18}},
     "fail"},
    {"slope 0 never completes, the touch-down still sends began",
     0,
     {{"began", 40, 40}, {"ended", 40, 40}},
     {{TAP, "began", 40, 40}, {PRESS, "", 40, 40}, {LIFT, "", 40, 40}},
     "fail"},
    {"every move sends one scroll event, repeatedly on one side, with the touch-down point",
     10,
     {{"began", 10, 10},
      {"moved", 20, 20},
      {"moved", 30, 30},
      {"moved", 150, 10},
      {"moved", 160, 10},
      {"moved", 99.5, 0},
      {"moved", 100, 50},
      {"ended", 100, 50}},
     {{TAP, "began", 10, 10},
      {PRESS, "", 10, 10},
      {IN, "ended", 10, 10},
      {IN, "ended", 10, 10},
      {OUT, "ended", 10, 10},
      {OUT, "ended", 10, 10},
      {IN, "ended", 10, 10},
      {OUT, "ended", 10, 10},
      {LIFT, "", 100, 50}},
     "fail"},
    {"coming back in after a long trip counts only the distance at lift",
     10,
     {{"began", 50, 50}, {"moved", 250, 50}, {"moved", 52, 50}, {"ended", 53, 50}},
     {{TAP, "began", 50, 50},
      {PRESS, "", 50, 50},
      {OUT, "ended", 50, 50},
      {IN, "ended", 50, 50},
      {TAP, "ended", 53, 50},
      {LIFT, "", 53, 50}},
     "recognized"},
};

TEST_F(Tap, TouchSequencesGiveTheirEvents) {
    for (const auto& c : kTapCases) {
        SCOPED_TRACE(c.name);
        // A fresh controller and detector for each case keep one sequence's state from reaching
        // the next; the fixture's own controller stays unused here.
        GestureController fresh;
        EventLog seen;
        auto detector = std::make_shared<TapGestureDetector>(c.slope);
        fresh.addDetector(detector);
        fresh.addDetector(std::make_shared<PressGestureDetector>());
        fresh.addDetector(std::make_shared<LiftGestureDetector>());
        fresh.initialize(area);
        seen.listen(fresh);

        for (const auto& s : c.steps) touch(s.phase, s.x, s.y);

        // Flattens the received events into one line, so a wrong count shows what came instead of
        // just two numbers.
        std::string got;
        for (const auto& s : seen.seen) got += s.type + "/" + s.phase + " ";
        // Must be an ASSERT: the loop below indexes both lists by the same i, and a shorter log
        // would be read past its end.
        ASSERT_EQ(seen.seen.size(), c.events.size()) << got;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen.seen[i].type, c.events[i].type);
            if (c.events[i].type == TAP || c.events[i].type == OUT || c.events[i].type == IN) {
                EXPECT_EQ(seen.seen[i].phase, c.events[i].phase);
            }
            EXPECT_DOUBLE_EQ(seen.seen[i].position.x, c.events[i].x);
            EXPECT_DOUBLE_EQ(seen.seen[i].position.y, c.events[i].y);
        }
        EXPECT_EQ(detector->state(), c.finalState);
        // All cases touch the same area, so this controller has to let go of it before the next
        // case begins.
        fresh.destroy();
    }
}

// The area is 100 wide when the controller is initialized. x = 150 would lie inside the later
// width of 300, so a scroll_out shows that the old size is still in use.
TEST_F(Tap, BoundsAreTheSizeAtInitialize) {
    setUpTap(10);
    area->addChild(std::make_shared<platform::Quad>(300, 100));  // grows to 300 wide afterwards
    down(10, 10);
    move(150, 10);
    EXPECT_EQ(log.ofType(OUT).size(), 1u);
    EXPECT_TRUE(log.ofType(IN).empty());
    EXPECT_EQ(tap->bounds(), platform::Rectangle(0, 0, 100, 100));
}

TEST_F(Tap, DefaultSlopeFollowsTheScreenDensity) {
    const std::vector<std::pair<double, int>> table = {{160, 6}, {240, 10}, {320, 13}, {480, 19}, {96, 4}, {63, 3}};
    for (auto [dpi, slope] : table) {
        SCOPED_TRACE(dpi);
        // The density is set before the detector is made, because a detector built without a slope
        // takes its default from it.
        ScreenDensity::setDpi(dpi);
        EXPECT_EQ(GestureController::DEFAULT_SLOPE(), slope);
        GestureController c;
        auto detector = std::make_shared<TapGestureDetector>();
        c.addDetector(detector);
        c.initialize(area);
        EXPECT_EQ(detector->slope(), slope);
    }
    // A given slope is cut toward zero and kept.
    GestureController c;
    auto given = std::make_shared<TapGestureDetector>(7.9);
    // Flooring would give -1 here; cutting toward zero gives 0.
    auto small = std::make_shared<TapGestureDetector>(-0.5);
    c.addDetector(given);
    c.addDetector(small);
    c.initialize(area);
    EXPECT_EQ(given->slope(), 7);
    EXPECT_EQ(small->slope(), 0);
}

TEST_F(Tap, OneEventDrivesOnlyItsFirstPhase) {
    setUpTap(10);
    // An event holding a touch that begins and another that ends, both on the area.
    std::vector<platform::Touch> touches;
    touches.emplace_back(1, TouchPhase::BEGAN, 60, 60, area->getChildAt(0), 0, 1);
    touches.emplace_back(2, TouchPhase::ENDED, 60, 60, area->getChildAt(0), 0, 1);
    platform::Event event(platform::TouchEvent::TOUCH, true, platform::TouchEvent(touches, 0));
    area->getChildAt(0)->dispatchEvent(event);

    // Just the touch-down is acted on: no second TAP and no LIFT, although the event also holds an
    // ended touch.
    EXPECT_EQ(log.types(), (std::vector<std::string>{TAP, PRESS}));
    EXPECT_EQ(log.seen[0].phase, TouchPhase::BEGAN);
    EXPECT_EQ(tap->state(), GestureStateType::BEGAN);
}

TEST_F(Tap, TouchesElsewhereDoNotCount) {
    setUpTap(10);
    // The quad covers 300 to 340 by 200 to 240 on the stage, so the touch at (310, 210) lands on
    // it and not on the area.
    auto elsewhere = stage->addChild(std::make_shared<platform::Quad>(40, 40));
    elsewhere->setPosition(300, 200);
    stage->touchProcessor().processTouch(0, TouchPhase::BEGAN, 310, 210);
    stage->touchProcessor().processTouch(0, TouchPhase::ENDED, 310, 210);
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(Tap, LockedControllerIgnoresTouchesAndNoTapComesFromAnEarlierTouch) {
    setUpTap(10);
    down(10, 10);
    up(10, 10);
    ASSERT_EQ(log.ofType(TAP).size(), 2u);
    log.clear();

    controller.setLocked(true);
    down(80, 80);
    move(82, 80);
    EXPECT_TRUE(log.seen.empty());
    controller.setLocked(false);
    // The lift lies exactly on the earlier touch's lift point; this touch began elsewhere.
    move(11, 10);
    // Had the detector kept the first touch's start at (10, 10), this lift would be at distance 0
    // and pass for a tap.
    up(10, 10);
    EXPECT_TRUE(log.ofType(TAP).empty());
    EXPECT_TRUE(log.ofType(IN).empty());
    EXPECT_TRUE(log.ofType(OUT).empty());
    EXPECT_EQ(log.ofType(LIFT).size(), 1u);  // the lift is still a lift

    log.clear();
    down(30, 30);
    up(31, 30);
    EXPECT_EQ(log.types(), (std::vector<std::string>{TAP, PRESS, TAP, LIFT}));
}

TEST_F(Tap, DetectorsUnderOneKeyBothWorkAndTheLastIsFound) {
    auto first = std::make_shared<TapGestureDetector>(10);
    auto second = std::make_shared<TapGestureDetector>(10);
    controller.addDetector(first);
    // A null detector is skipped, so the count below is 2.
    controller.addDetector(nullptr);
    controller.addDetector(second);
    controller.initialize(area);
    log.listen(controller);

    EXPECT_EQ(controller.getDetector(GestureDetectorKey::TAP), second);
    EXPECT_EQ(controller.getDetector(""), nullptr);
    EXPECT_EQ(controller.getDetector(GestureDetectorKey::SWIPE), nullptr);
    EXPECT_EQ(controller.detectors().size(), 2u);

    down(10, 10);
    up(10, 10);
    // Two detectors, each sending began and ended.
    EXPECT_EQ(log.ofType(TAP).size(), 4u);
}

TEST_F(Tap, DestroyStopsEverything) {
    setUpTap(10);
    controller.destroy();
    down(10, 10);
    up(10, 10);
    EXPECT_TRUE(log.seen.empty());
    // NaN compares unequal even to itself, so isnan is needed.
    EXPECT_TRUE(std::isnan(tap->slope()));
    EXPECT_EQ(tap->owner(), nullptr);
    EXPECT_EQ(controller.getDetector(GestureDetectorKey::TAP), nullptr);
    // A detector without an owner sends nothing.
    tap->notify(TAP, TapGestureEventData());
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(Tap, AListenerMayDestroyTheControllerDuringATouch) {
    // These pointers outlive the controller's hold on the detectors, so their states can be read
    // after destroy.
    auto press = std::make_shared<PressGestureDetector>();
    auto lift = std::make_shared<LiftGestureDetector>();
    controller.addDetector(std::make_shared<TapGestureDetector>(10));
    controller.addDetector(press);
    controller.addDetector(lift);
    controller.initialize(area);
    int taps = 0;
    controller.addEventListener(TAP, this, [&](platform::Event&) {
        ++taps;
        controller.destroy();
    });
    down(10, 10);
    EXPECT_EQ(taps, 1);
    // The tap detector was added first, so its listener destroys the controller before press has
    // its turn; an empty state means press never started.
    EXPECT_EQ(press->state(), "");  // the rest of the delivery stopped
    up(10, 10);
    EXPECT_EQ(lift->state(), "");
    EXPECT_EQ(taps, 1);
}

TEST_F(Tap, ScreenDensityComesFromTheSetting) {
    // Setting 0 drops a density set earlier. The variable is set only after this call and still
    // counts, so it is read when dpi() is asked, not when 0 is set.
    ScreenDensity::setDpi(0);
    setenv("QUORVALE_SCREEN_DPI", "233", 1);
    EXPECT_DOUBLE_EQ(ScreenDensity::dpi(), 233);
    ScreenDensity::setDpi(0);
    for (const char* bad : {"0", "-10", "abc", "12x", ""}) {
        SCOPED_TRACE(bad);
        setenv("QUORVALE_SCREEN_DPI", bad, 1);
        ScreenDensity::setDpi(0);
        const double dpi = ScreenDensity::dpi();
        EXPECT_TRUE(std::isfinite(dpi) && dpi > 0);
        // The fallback value itself is left open, but it must not be the 233 read before.
        EXPECT_NE(dpi, 233);
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // value.
    unsetenv("QUORVALE_SCREEN_DPI");
}

}  // namespace
}  // namespace quorvale
