/*
 * Checks swipe recognition number by number, with touches and display frames issued by hand. A
 * touch only updates the position; a frame then measures the movement from a reference point,
 * finds the sector by its angle and compares its length with the sector's distance, scaled by
 * density and frame factor. Lifting evaluates the mean of the frames seen so far.
 * GameSwipeGestureDetector adds the rule that an upward key is sent once per run. A controller has
 * to read its configuration before it is initialised, or its detectors have no sectors to work
 * with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GestureTestSupport.hpp"
#include "toolkit/touch/GameSwipeGestureDetector.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GestureStateType.hpp"
#include "toolkit/touch/LiftGestureDetector.hpp"
#include "toolkit/touch/PressGestureDetector.hpp"
#include "toolkit/touch/SchemeDataType.hpp"
#include "toolkit/touch/SwipeGestureDetector.hpp"

namespace quorvale {
namespace {

using namespace quorvale::testing;
using platform::TouchPhase;

// A reference and not a copy: binding it does not read the string, so the order in which static
// objects are initialised does not matter.
const std::string& SWIPE = GestureControllerEvent::SWIPE;

// Tests call setUp() themselves; with its small s it is not GoogleTest's SetUp hook. Tests that
// need several detectors work on controller directly, and swipe stays null in them.
struct Swipe : GestureFixture {
    GestureController controller;
    EventLog log;
    std::shared_ptr<SwipeGestureDetector> swipe;

    // A controller on the area with one detector of type T, reading these swipe elements.
    template <class T = SwipeGestureDetector>
    void setUp(const std::string& swipes, const std::string& dpi = "160") {
        // Reading comes first so that the default scheme is there to be taken up; no applyScheme
        // call is needed after this.
        EXPECT_TRUE(controller.deserialize(gestures(swipes, dpi)).empty());
        swipe = std::make_shared<T>();
        controller.addDetector(swipe);
        controller.initialize(area);
        log.listen(controller);
    }

    // Touch-down at (50, 50), a move by (dx, dy) with y up, one frame.
    void stroke(double dx, double dy) {
        down(50, 50);
        // Stage y grows downwards, hence the minus sign. The touch is still held when stroke()
        // returns, so a caller that wants another stroke has to lift first.
        move(50 + dx, 50 - dy);
        frame();
    }

    std::vector<Seen> swipesIn(const std::string& phase) const {
        std::vector<Seen> out;
        for (const auto& s : log.ofType(SWIPE)) {
            if (s.phase == phase) out.push_back(s);
        }
        return out;
    }
};

TEST_F(Swipe, AngleSelectsTheSlotOfItsWholeDegree) {
    setUp(swipeXml("default", {{0, 0, "east", 0},
                               {1, 89, "ne", 0},
                               {90, 90, "north", 0},
                               {91, 179, "nw", 0},
                               {180, 180, "west", 0},
                               {181, 269, "sw", 0},
                               {270, 270, "south", 0},
                               {271, 359, "se", 0}}));
    struct Case {
        double dx, dy;
        const char* key;
    };
    // The angle is cut to its whole degree, not rounded. (10, 0.01) is about 0.06 degrees and
    // falls in slot 0, east. (10, -0.01) is about 359.94 and falls in slot 359, se, where rounding
    // would carry it round to east. (-0.01, 10) is about 90.06 and stays in slot 90, north.
    const std::vector<Case> table = {
        {10, 0, "east"},  {10, 0.01, "east"},   {10, 1, "ne"},  {0, 10, "north"},  {-0.01, 10, "north"},
        {-10, 0, "west"}, {-10, -0.01, "west"}, {-10, 1, "nw"}, {0, -10, "south"}, {0.01, -10, "south"},
        {-1, -10, "sw"},  {10, -0.01, "se"},    {1, -10, "se"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        log.clear();
        stroke(c.dx, c.dy);
        up(50 + c.dx, 50 - c.dy);
        // Lifting sends a swipe as well, so only the one evaluated by the frame is picked out.
        auto moved = swipesIn(TouchPhase::MOVED);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].direction, c.key);
        EXPECT_NEAR(moved[0].velocity.x, c.dx, 1e-9);
        EXPECT_NEAR(moved[0].velocity.y, c.dy, 1e-9);
        EXPECT_EQ(moved[0].velocity.z, 0);
    }
    // No movement at all: slot 0.
    log.clear();
    down(50, 50);
    frame();
    // A movement of length 0 reaches a distance of 0, so the frame fires without any move, and the
    // phase is still that of the touch-down.
    ASSERT_EQ(log.ofType(SWIPE).size(), 1u);
    EXPECT_EQ(log.seen[0].direction, "east");
    EXPECT_EQ(log.seen[0].phase, TouchPhase::BEGAN);
}

TEST_F(Swipe, ThresholdIsReachedExactlyOrNotAtAll) {
    setUp(swipeXml("default", {{0, 359, "any", 10}}));
    // w is the length of the movement divided by both factors. (12, 16) is 20 long, and 20 / 2
    // gives 10 at 320 dpi; (3, 4) is 5 long, and 5 / 0.5 gives 10 at 80 dpi. A row fires when w is
    // at least the sector's distance of 10.
    struct Case {
        double deviceDpi, fpsCoef, dx, dy;
        bool fires;
        double w;
    };
    const std::vector<Case> table = {
        {160, 1, 6, 8, true, 10},                                // exactly the distance
        {160, 1, 6, 7.9999, false, 0},                           // a hair short
        {160, 2, 6, 8, false, 0},                                // frame factor 2 doubles the threshold...
        {160, 2, 12, 16, true, 10},                              // ...and halves w for the same movement
        {320, 1, 6, 8, false, 0},                                // twice the reference density doubles it too
        {320, 1, 12, 16, true, 10},    {80, 1, 3, 4, true, 10},  // half the density halves it
        {80, 1, 3, 3.9999, false, 0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.deviceDpi) + " " + std::to_string(c.fpsCoef) + " " + std::to_string(c.dy));
        ScreenDensity::setDpi(c.deviceDpi);
        device.coef = c.fpsCoef;
        // A new screen density takes effect only when a scheme is applied, so applying the same
        // scheme again is what updates dpiCoeff().
        swipe->applyScheme("default");
        EXPECT_DOUBLE_EQ(swipe->dpiCoeff(), c.deviceDpi / 160);
        log.clear();
        stroke(c.dx, c.dy);
        auto moved = swipesIn(TouchPhase::MOVED);
        if (c.fires) {
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_DOUBLE_EQ(moved[0].velocity.w, c.w);
            EXPECT_NE(swipe->state(), GestureStateType::FAIL);
        } else {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(swipe->state(), GestureStateType::FAIL);
        }
        // Ends the touch so that the next row starts a new one, which also takes the detector out
        // of FAIL. Whatever the lift sends is cleared before the next stroke.
        up(50 + c.dx, 50 - c.dy);
    }
}

TEST_F(Swipe, EachSwipeAlsoSendsItsDirectionsEvent) {
    setUp(swipeXml("default", {{0, 44, "right", 1}, {45, 135, "top", 1}, {136, 200, "odd", 1}}));
    stroke(10, 0);
    move(60, 40);  // 10 up
    frame();
    // A swipe that fired moves the reference point to where it ended, here (60, 40). The movement
    // is therefore (-10, 0), at 180 degrees. Measured from the touch-down point it would be (0,
    // 10) and count as "top" again.
    move(50, 40);  // 10 left: a key outside the eight directions
    frame();
    // The general event comes before the one for the direction, and a key outside the eight sends
    // the general event alone.
    EXPECT_EQ(log.types(), (std::vector<std::string>{SWIPE, GestureControllerEvent::SWIPE_RIGHT, SWIPE,
                                                     GestureControllerEvent::SWIPE_TOP, SWIPE}));
    EXPECT_EQ(log.seen.back().direction, "odd");
}

TEST_F(Swipe, LaterEntryWinsWhereSectorsOverlap) {
    setUp(swipeXml("default", {{0, 90, "first", 0}, {45, 135, "second", 0}}));
    // Both ends belong to a sector: 45 already falls to the second entry and 135 still does, while
    // 136 is covered by neither.
    ASSERT_NE(swipe->sectorAt(44), nullptr);
    EXPECT_EQ(swipe->sectorAt(44)->key, "first");
    EXPECT_EQ(swipe->sectorAt(45)->key, "second");
    EXPECT_EQ(swipe->sectorAt(90)->key, "second");
    EXPECT_EQ(swipe->sectorAt(135)->key, "second");
    EXPECT_EQ(swipe->sectorAt(136), nullptr);
    EXPECT_EQ(swipe->scheme().size(), 2u);
}

TEST_F(Swipe, UncoveredDegreesKeepTheReferencePointSoMovementAccumulates) {
    setUp(swipeXml("default", {{80, 100, "top", 5}}));
    down(50, 50);
    move(60, 50);  // 10 right: uncovered
    frame();
    move(60, 40);  // (10, 10) from the touch-down point: 45 degrees, uncovered
    frame();
    EXPECT_TRUE(log.seen.empty());
    move(50, 30);  // (0, 20) from the touch-down point: straight up
    frame();
    // The last move alone is (-10, 10), at 135 degrees and uncovered. The event comes only because
    // the reference point stayed at the touch-down point, and its length of 20 is the accumulated
    // movement.
    ASSERT_EQ(log.ofType(SWIPE).size(), 1u);
    EXPECT_EQ(log.seen[0].direction, "top");
    EXPECT_DOUBLE_EQ(log.seen[0].velocity.x, 0);
    EXPECT_DOUBLE_EQ(log.seen[0].velocity.y, 20);
}

TEST_F(Swipe, LiftEvaluatesTheMeanOfTheEvaluatedFrames) {
    setUp(swipeXml("default", {{0, 359, "any", 0.5}}));
    down(50, 50);
    frame();  // before any move: a zero movement is recorded
    move(62, 50);
    frame();
    move(74, 50);
    frame();
    up(90, 50);  // the last move is not evaluated by a frame; the lift uses the mean
    frame();     // frames after the lift do nothing
    auto ended = swipesIn(TouchPhase::ENDED);
    // Counting the 16 pixels up to x = 90 as a fourth frame would give a mean of 10.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_DOUBLE_EQ(ended[0].velocity.x, 8);  // (0 + 12 + 12) / 3
    EXPECT_DOUBLE_EQ(ended[0].velocity.y, 0);
    EXPECT_EQ(swipe->state(), GestureStateType::END);
    // The first frame's zero movement is shorter than 0.5, so it sends nothing, though it still
    // counts in the mean.
    EXPECT_EQ(swipesIn(TouchPhase::MOVED).size(), 2u);
}

TEST_F(Swipe, DownAndUpWithoutAFrameFiresOnlyAtDegreeZeroWithDistanceZero) {
    setUp(swipeXml("default", {{0, 0, "right", 0}, {1, 359, "other", 0}}));
    down(50, 50);
    up(80, 20);
    // With no frame evaluated the mean is zero, which selects slot 0. The lift at (80, 20) lies at
    // 45 degrees from the touch-down and would have been "other" had its position counted.
    ASSERT_EQ(log.ofType(SWIPE).size(), 1u);
    EXPECT_EQ(log.seen[0].direction, "right");
    EXPECT_EQ(log.seen[0].phase, TouchPhase::ENDED);
    EXPECT_EQ(log.seen[0].velocity.w, 0);

    GestureController other;
    other.deserialize(gestures(swipeXml("default", {{0, 0, "right", 1}})));
    auto detector = std::make_shared<SwipeGestureDetector>();
    other.addDetector(detector);
    other.initialize(area);
    // The fixture's controller listens on the same area and reacts to this touch too, so the
    // second controller needs a log of its own.
    EventLog seen;
    seen.listen(other);
    down(50, 50);
    up(80, 20);
    EXPECT_TRUE(seen.seen.empty());
}

TEST_F(Swipe, GameDetectorSendsAnUpwardKeyOncePerRun) {
    setUp<GameSwipeGestureDetector>(swipeXml(
        "default", {{0, 44, "right", 1}, {45, 80, "top_right", 1}, {81, 135, "top", 1}, {136, 359, "left", 1}}));

    // A long upward drag over many frames: one "top".
    down(50, 90);
    for (int i = 1; i <= 6; ++i) {
        move(50, 90 - 10 * i);
        frame();
    }
    // The repeat is held back entirely: the general event is missing along with the one for the
    // direction.
    EXPECT_EQ(log.ofType(SWIPE).size(), 1u);
    up(50, 25);  // the mean is "top" again, still in the same run
    EXPECT_EQ(log.ofType(SWIPE).size(), 1u);

    // top, right, top within one touch: three.
    log.clear();
    down(10, 90);
    move(10, 80);
    frame();
    move(10, 70);
    frame();
    move(20, 70);
    frame();
    move(20, 60);
    frame();
    // The second frame repeats "top" and is held back. "right" ends that run, so the last "top" is
    // sent again, which makes top, right, top.
    EXPECT_EQ(log.ofType(SWIPE).size(), 3u);
    up(20, 60);

    // Right is sent on every frame.
    log.clear();
    down(10, 50);
    for (int i = 1; i <= 4; ++i) {
        move(10 + 10 * i, 50);
        frame();
    }
    EXPECT_EQ(log.ofType(GestureControllerEvent::SWIPE_RIGHT).size(), 4u);
    up(50, 50);

    // The next touch sends "top" again, and top_right is an upward key too.
    log.clear();
    down(50, 90);
    move(50, 80);
    frame();
    up(50, 80);
    down(50, 90);
    // (5, 10) is about 63.4 degrees, in the top_right sector. The next frame moves by the same
    // amount and is held back, as is the mean on lift.
    move(55, 80);
    frame();
    move(60, 70);
    frame();
    up(60, 70);
    EXPECT_EQ(log.ofType(GestureControllerEvent::SWIPE_TOP).size(), 1u);
    EXPECT_EQ(log.ofType(GestureControllerEvent::SWIPE_TOP_RIGHT).size(), 1u);
}

TEST_F(Swipe, InLevelOrderPutsSwipeBookkeepingBeforePressAndTheLiftSwipeBeforeLift) {
    EXPECT_TRUE(controller.deserialize(gestures(swipeXml("default", {{0, 359, "any", 1}}))).empty());
    auto game = std::make_shared<GameSwipeGestureDetector>();
    controller.addDetector(game);
    controller.addDetector(std::make_shared<PressGestureDetector>());
    controller.addDetector(std::make_shared<LiftGestureDetector>());
    controller.initialize(area);
    log.listen(controller);
    // PRESS is sent during the touch-down itself. By then the swipe detector, added first, must
    // already have begun its own run.
    controller.addEventListener(
        GestureControllerEvent::PRESS, this,
        [&](platform::Event&) { EXPECT_EQ(game->state(), GestureStateType::BEGAN); }, 1);

    down(10, 10);
    move(30, 10);
    frame();
    up(30, 10);
    const auto types = log.types();
    // The key "any" has no event of its own, so each swipe adds just one entry: the press, the
    // swipe of the frame, the swipe on lift, and the lift.
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], GestureControllerEvent::PRESS);
    EXPECT_EQ(types[1], SWIPE);
    EXPECT_EQ(types[2], SWIPE);
    EXPECT_EQ(log.seen[2].phase, TouchPhase::ENDED);
    EXPECT_EQ(types[3], GestureControllerEvent::LIFT);
}

TEST_F(Swipe, EachDetectorKeepsItsOwnSectorsAndDensityFactor) {
    EXPECT_TRUE(controller
                    .deserialize(gestures(swipeXml("default", {{0, 359, "right", 1}}) +
                                          swipeXml("rageList", {{0, 359, "top", 1}})))
                    .empty());
    auto ninja = std::make_shared<GameSwipeGestureDetector>();
    controller.addDetector(ninja);
    controller.initialize(area);
    log.listen(controller);

    // A list elsewhere, with its own controller, set up while the level runs.
    auto listArea = stage->addChild(std::make_shared<platform::Quad>(50, 50));
    listArea->setPosition(300, 200);
    // Changed after the level's detector took up its scheme, so that detector has to keep its
    // factor of 160 / 160 = 1.
    ScreenDensity::setDpi(320);
    GestureController listController;
    // This read replaces the shared catalogue while the level's detector is in use; that detector
    // works from the sectors it has already taken.
    listController.deserialize(
        gestures(swipeXml("default", {{0, 359, "right", 1}}) + swipeXml("rageList", {{0, 359, "top", 1}}), "80"));
    auto list = std::make_shared<SwipeGestureDetector>();
    listController.addDetector(list);
    listController.initialize(listArea);
    list->applyScheme(SchemeDataType::RAGE_LIST);

    EXPECT_EQ(list->sectorAt(10)->key, "top");
    EXPECT_EQ(ninja->sectorAt(10)->key, "right");
    EXPECT_DOUBLE_EQ(ninja->dpiCoeff(), 1.0);
    // The device's 320 dpi over this controller's own reference density of 80 gives 4.
    EXPECT_DOUBLE_EQ(list->dpiCoeff(), 4.0);

    down(10, 10);
    move(30, 10);
    frame();
    up(30, 10);
    ASSERT_FALSE(log.ofType(SWIPE).empty());
    EXPECT_EQ(log.ofType(SWIPE)[0].direction, "right");
}

TEST_F(Swipe, DestroyStopsTheFrameByFrameRecognition) {
    setUp(swipeXml("default", {{0, 359, "any", 0}}));
    down(10, 10);
    frame();
    EXPECT_EQ(log.ofType(SWIPE).size(), 1u);
    EXPECT_TRUE(runtime.hasEventListener(platform::Runtime::ENTER_FRAME));
    // The touch is still down here, so destroy() has to remove the frame listener in the middle of
    // a gesture. With a distance of 0, a frame that still reached the detector would add another
    // swipe and change the count below.
    controller.destroy();
    EXPECT_FALSE(runtime.hasEventListener(platform::Runtime::ENTER_FRAME));
    move(40, 40);
    frame();
    EXPECT_EQ(log.ofType(SWIPE).size(), 1u);
}

TEST_F(Swipe, SchemesNeedAControllerThatReadTheConfiguration) {
    // No catalogue: applying changes nothing and nothing fires.
    auto lone = std::make_shared<SwipeGestureDetector>();
    // The detector does not belong to a controller yet, so it has no storage to look the scheme up
    // in.
    lone->applyScheme("default");
    EXPECT_EQ(lone->sectorAt(0), nullptr);

    controller.addDetector(lone);
    controller.initialize(area);
    log.listen(controller);
    // The storage is created by deserialize(), which this test leaves out; callers must be ready
    // for null.
    EXPECT_EQ(controller.schemeStorage(), nullptr);
    down(10, 10);
    move(40, 10);
    frame();
    up(40, 10);
    EXPECT_TRUE(log.seen.empty());
    // The factor stays at its neutral 1 when no reference density has been read.
    EXPECT_DOUBLE_EQ(lone->dpiCoeff(), 1.0);
}

TEST_F(Swipe, UnknownSchemeKeepsTheTableButRecomputesTheDensityFactor) {
    setUp(swipeXml("default", {{0, 359, "right", 1}}));
    ScreenDensity::setDpi(240);
    swipe->applyScheme("noSuchScheme");
    EXPECT_EQ(swipe->sectorAt(100)->key, "right");
    // 240 / 160 gives 1.5: the density factor is renewed even though the scheme lookup fails and
    // the old sectors stay.
    EXPECT_DOUBLE_EQ(swipe->dpiCoeff(), 1.5);
}

}  // namespace
}  // namespace quorvale
