/*
 * Sends SDL mouse events through the runtime's own loop and checks which gesture events a
 * GestureController emits for them, using the sectors and distances of the baked game
 * configuration. SetUp reads that configuration first, then builds a stage-sized level with swipe,
 * press and lift detectors. A test picks a scheme on the shared swipe detector and calls drag(),
 * which queues events and advances the manual clock. The results come back through the EventLog,
 * which has to be cleared between drags because it keeps growing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "GestureTestSupport.hpp"
#include "app/core/DeviceUtils.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "support/MouseEvents.hpp"
#include "toolkit/touch/GameSwipeGestureDetector.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/GesturesConfig.hpp"
#include "toolkit/touch/LiftGestureDetector.hpp"
#include "toolkit/touch/PressGestureDetector.hpp"
#include "toolkit/touch/SchemeDataType.hpp"

namespace quorvale {
namespace {

using namespace quorvale::testing;

// The game's configuration as the build baked it (plain or in the compressed form).
bool loadBakedGameConfig(pugi::xml_document& doc) {
    std::ifstream in(std::string(QUORVALE_BAKED_CONTENT) + "/assets/config/gameConfig.xml", std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string bytes = buffer.str();
    // The characters skipped here are a set, not a sequence, so whitespace and byte order mark
    // bytes may come in any order. If the first remaining byte is '<' the file is plain XML.
    // Otherwise, and also when nothing remains, the bytes go through inflateXml.
    const auto first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first == std::string::npos || bytes[first] != '<') bytes = TEAEncryption::inflateXml(bytes);
    return static_cast<bool>(doc.load_string(bytes.c_str()));
}

// The level screen on a desktop: a 960 × 640 stage fed by the runtime's input, a full-screen layer
// with the in-level detectors, the real frame timing, a 96 dpi monitor, and the mouse.
struct MouseDrag : ::testing::Test {
    // Declaration order matters in this fixture: the runtime takes the clock and device is built
    // from the runtime, so each must be declared after what it uses.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(960, 640);
    std::shared_ptr<platform::Sprite> level = stage->addChild(std::make_shared<platform::Sprite>());
    DeviceUtils device{runtime};
    pugi::xml_document gameConfig;
    GestureController controls;
    std::shared_ptr<GameSwipeGestureDetector> swipe = std::make_shared<GameSwipeGestureDetector>();
    EventLog log;

    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(loadBakedGameConfig(gameConfig));
        // The density has to be set before the detectors are initialised, because a swipe detector
        // works out its density factor when a scheme is applied and does not follow later changes.
        ScreenDensity::setDpi(96);
        CommonManager::instance().setDeviceUtils(&device);

        auto gestures = GesturesConfig::gesturesOf(&gameConfig);
        EXPECT_TRUE(GesturesConfig::load(gestures).empty());
        // The level sprite has no content of its own. This quad gives it the extent of the whole
        // stage, and alpha 0 keeps it invisible.
        auto back = level->addChild(std::make_shared<platform::Quad>(960, 640));
        back->setAlpha(0);
        stage->connectInput(runtime);

        controls.deserialize(gestures);
        // The swipe detector goes in ahead of press and lift, so it handles a touch-down before
        // PRESS is sent and its closing swipe precedes LIFT.
        controls.addDetector(swipe);
        controls.addDetector(std::make_shared<PressGestureDetector>());
        controls.addDetector(std::make_shared<LiftGestureDetector>());
        controls.initialize(level);
        log.listen(controls);
        runtime.advance(500);  // the game has been running for a while
    }
    void TearDown() override {
        // Detectors let go of the runtime's frames before the device facts are withdrawn.
        // CommonManager was given the address of a member of this fixture, so that pointer has to
        // be cleared before the fixture goes away.
        controls.destroy();
        CommonManager::instance().setDeviceUtils(nullptr);
        ScreenDensity::setDpi(0);
        SwipeSchemesStorage::resetCatalogue();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // SDL copies the event into its queue, so the address of the by-value parameter is enough. A
    // failed assertion returns from push() only; the drag itself carries on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void button(bool down, int x, int y) { push(mouseButton(down, x, y)); }
    // A move with the left button held.
    static void motion(int x, int y, int dx, int dy) { push(mouseMotion(x, y, dx, dy, SDL_BUTTON_LMASK)); }

    // A mouse drag from the middle of the window by (stepX, stepY) window pixels per display frame,
    // in two motion events a frame, for that many frames; the loop runs meanwhile.
    void drag(int stepX, int stepY, int frames = 5) {
        int x = 480, y = 320;
        button(true, x, y);
        // The button press gets a frame of its own, so the detector starts from the middle of the
        // window before any motion arrives.
        runtime.advance(17);
        for (int i = 0; i < frames; ++i) {
            // Integer halves can lose a pixel, so the second event carries the remainder: a step
            // of 9 is sent as 4 and then 5, a step of -9 as -4 and then -5. Together they add up
            // to the full step.
            motion(x + stepX / 2, y + stepY / 2, stepX / 2, stepY / 2);
            x += stepX;
            y += stepY;
            motion(x, y, stepX - stepX / 2, stepY - stepY / 2);
            runtime.advance(17);
        }
        button(false, x, y);
        runtime.advance(17);
    }

    std::set<std::string> movedDirections() const {
        std::set<std::string> out;
        for (const auto& s : log.ofType(GestureControllerEvent::SWIPE)) {
            // The swipe sent on lift is computed from the mean of the evaluated frames, not from
            // one frame's movement, so it is kept out of the per-frame directions.
            if (s.phase != "ended") out.insert(s.direction);
        }
        return out;
    }
};

struct Direction {
    int stepX, stepY;  // window pixels, y down
    const char* key;
};

// Runs one drag per row and requires its key to be the only direction reported while the button
// was held. Repeats collapse in the set, so this also fits keys sent on every frame. The key must
// be one of the eight in GESTURE_TYPE_BY_DIRECTION, since at() throws for others. The scheme
// applied beforehand stays in force for all rows.
void expectDirections(MouseDrag& test, const std::vector<Direction>& table) {
    for (const auto& d : table) {
        SCOPED_TRACE(d.key);
        test.log.clear();
        test.drag(d.stepX, d.stepY);
        EXPECT_EQ(test.movedDirections(), std::set<std::string>{d.key});
        EXPECT_FALSE(test.log.ofType(SwipeGestureDetector::GESTURE_TYPE_BY_DIRECTION.at(d.key)).empty());
        EXPECT_EQ(test.log.ofType(GestureControllerEvent::PRESS).size(), 1u);
        EXPECT_EQ(test.log.ofType(GestureControllerEvent::LIFT).size(), 1u);
    }
}

TEST_F(MouseDrag, EightDirectionsOnTheGround) {
    expectDirections(*this, {{12, 0, "right"},
                             {9, -9, "top_right"},
                             {0, -12, "top"},
                             {-9, -9, "top_left"},
                             {-12, 0, "left"},
                             {-9, 9, "bottom_left"},
                             {0, 12, "bottom"},
                             {9, 9, "bottom_right"}});
}

TEST_F(MouseDrag, RunsRepeatAndJumpsDoNot) {
    drag(12, 0, 5);
    auto right = log.ofType(GestureControllerEvent::SWIPE_RIGHT);
    ASSERT_GE(right.size(), 5u);
    // 12 window pixels a frame on a 96 dpi screen: 20 reference pixels a frame, divided by the
    // frame factor of a loop at 60 frames per second (17 ms against 16 at most).
    EXPECT_LE(right[0].velocity.w, 20.0);
    // The lower bound is about 18.82. The leading 20.0 makes the whole product floating point.
    EXPECT_GE(right[0].velocity.w, 20.0 * 16 / 17);
    // The x component is the plain movement in stage pixels; only w carries the density and frame
    // factors.
    EXPECT_EQ(right[0].velocity.x, 12);

    log.clear();
    drag(0, -12, 5);
    // The count includes the lift: its mean also points up, but it belongs to the same run and is
    // held back.
    EXPECT_EQ(log.ofType(GestureControllerEvent::SWIPE_TOP).size(), 1u);
}

TEST_F(MouseDrag, SlowDragIsNoSwipe) {
    // The halves of a one-pixel step are 0 and 1, so the first motion event of each frame does not
    // move at all. The pixel per frame stays under the default scheme's distance, yet the lift
    // gesture is independent of that and still arrives.
    drag(1, 0, 8);
    EXPECT_TRUE(log.ofType(GestureControllerEvent::SWIPE).empty());
    EXPECT_EQ(log.ofType(GestureControllerEvent::LIFT).size(), 1u);
}

TEST_F(MouseDrag, WallSchemesTurnStrokesIntoClimbsAndWallJumps) {
    // applyScheme swaps the sector table of the running detector, so the controller and its
    // listeners stay as they are between the tables below.
    swipe->applyScheme(SchemeDataType::SLIDE_ON_RIGHT_WALL);
    expectDirections(*this, {{0, -12, "top_right"},
                             {9, -9, "top_right"},
                             {-12, 0, "top_left"},
                             {-9, -9, "top_left"},
                             {0, 12, "bottom"},
                             {12, 0, "right"}});
    swipe->applyScheme(SchemeDataType::SLIDE_ON_LEFT_WALL);
    expectDirections(*this, {{0, -12, "top_left"},
                             {-9, -9, "top_left"},
                             {12, 0, "top_right"},
                             {9, -9, "top_right"},
                             {0, 12, "bottom"},
                             {-12, 0, "left"}});
    // The stroke (6, -12) points up at about 63.4 degrees and (-6, -12) at about 116.6. The
    // lantern scheme counts both as top, while the default scheme below splits them into top_right
    // and top_left.
    swipe->applyScheme(SchemeDataType::HANGING_LANTERN);
    expectDirections(*this, {{6, -12, "top"}, {-6, -12, "top"}, {12, -12, "top_right"}, {-12, 0, "left"}});
    swipe->applyScheme(SchemeDataType::DEFAULT);
    expectDirections(*this, {{6, -12, "top_right"}, {-6, -12, "top_left"}});
}

TEST_F(MouseDrag, ListsScrollUnderTheirScheme) {
    swipe->applyScheme(SchemeDataType::RAGE_LIST);
    // These strokes cover only 2 or 3 pixels a frame, so the list scheme has to accept much
    // shorter movements than the 12-pixel strokes used on the ground.
    expectDirections(*this, {{0, -3, "top"}, {0, 3, "bottom"}, {2, 0, "right"}, {-2, 0, "left"}});
}

}  // namespace
}  // namespace quorvale
