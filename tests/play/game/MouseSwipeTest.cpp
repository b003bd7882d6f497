// A mouse drag on the level screen drives the ninja: SDL events through the runtime and the stage, the
// toolkit's gesture controller with the game's detectors and the shipped swipe schemes, the controls.
#include <SDL.h>

#include <fstream>
#include <sstream>

#include "app/core/CommonManager.hpp"
#include "app/core/DeviceUtils.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/EngineHarness.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "play/game/ToolkitGestureSource.hpp"
#include "support/MouseEvents.hpp"
#include "toolkit/touch/ScreenDensity.hpp"
#include "toolkit/touch/SwipeSchemesStorage.hpp"

namespace {

using namespace engine_test;
namespace platform = quorvale::platform;

// A drag is pushed into the SDL queue, taken up by the runtime and handed through the stage to the
// gestures, and the engine turns the result into a pressed key. The engine holds plain pointers
// and handles to the members above it, so it is declared after them and released first.
struct MouseSwipe : ::testing::Test {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(960, 640);
    std::shared_ptr<platform::Sprite> screen = stage->addChild(std::make_shared<platform::Sprite>());
    quorvale::DeviceUtils device{runtime};
    pugi::xml_document config;
    std::unique_ptr<quorvale::ToolkitGestureSource> gestures;
    std::unique_ptr<PlatformerEngine> engine;
    std::unique_ptr<pugi::xml_document> level;
    LevelUserData userData;

    void SetUp() override {
        // The events subsystem is enough, since the tests push their own events and need no
        // window.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Read in binary mode because the shipped file is encoded; text mode could alter its bytes
        // before inflateXml sees them.
        std::ifstream in(std::string(QUORVALE_BAKED_CONTENT) + "/assets/config/gameConfig.xml", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        ASSERT_TRUE(config.load_string(quorvale::TEAEncryption::inflateXml(bytes.str()).c_str()));
        // A fixed density makes a drag of so many pixels the same length on any machine.
        quorvale::ScreenDensity::setDpi(96);
        quorvale::CommonManager::instance().setDeviceUtils(&device);
        // The invisible quad gives the empty sprite an area under the pointer.
        screen->addChild(std::make_shared<platform::Quad>(960, 640))->setAlpha(0);
        stage->connectInput(runtime);

        gestures = std::make_unique<quorvale::ToolkitGestureSource>(screen);
        EngineSetup setup;
        setup.context.clock = &runtime.juggler();
        // The setup keeps a pointer to it, so it must outlive SetUp. Being static, its sequence
        // runs on from one test to the next in the same process.
        static SeededRandom random(3);
        setup.context.random = &random;
        setup.context.constants.ASSETS_SCALE_FACTOR = 1;
        setup.context.constants.SCREEN_SCALE_FACTOR = 1;
        setup.gameConfig = config;
        setup.gestures = gestures.get();
        setup.viewFactory = NullWorldView::factory(runtime.juggler());
        engine = std::make_unique<PlatformerEngine>(std::move(setup));
        level = parseXml(groundLevel(""));
        userData.time = 60;
        ASSERT_TRUE(engine->init(nullptr, level->first_child(), userData));
        runtime.advance(500);
        frames(3);  // the ninja lands
    }
    void TearDown() override {
        // The engine goes before the gesture source it points to; the global settings are put back
        // afterwards so that later tests do not inherit them.
        engine.reset();
        gestures.reset();
        quorvale::CommonManager::instance().setDeviceUtils(nullptr);
        quorvale::ScreenDensity::setDpi(0);
        quorvale::SwipeSchemesStorage::resetCatalogue();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Display frames of 17 ms, the engine ticking once a frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The runtime moves first, so the input of a frame has arrived when the engine ticks.
            runtime.advance(17);
            engine->render(1);
        }
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void drag(int stepX, int stepY, int count = 5) {
        // The press, each move and the release get a frame of their own, which gives the gesture a
        // duration. With a step of 40 and five moves the pointer goes from 480 to 680 in about 100
        // ms.
        int x = 480, y = 320;
        push(quorvale::testing::mouseButton(true, x, y));
        frames(1);
        for (int i = 0; i < count; ++i) {
            x += stepX;
            y += stepY;
            push(quorvale::testing::mouseMotion(x, y, stepX, stepY, SDL_BUTTON_LMASK));
            frames(1);
        }
        push(quorvale::testing::mouseButton(false, x, y));
        frames(1);
    }
    Vevad& vevad() { return *engine->model()->vevad(); }
};

TEST_F(MouseSwipe, AFastDragRightRunsAndADragUpJumps) {
    const double start = vevad().position().x;
    drag(40, 0);
    EXPECT_EQ(engine->keyPressed(), IEngineRules::KEY_RUN_RIGHT) << "a run goes on after the button is let go";
    frames(10);
    EXPECT_GT(vevad().position().x, start + 40);

    // The vertical axis grows downwards, so a negative step is a drag up and a smaller y is
    // higher.
    drag(0, -40);
    EXPECT_LT(vevad().position().y, 452) << "in the air";
    EXPECT_EQ(vevad().movingDirection, Direction::Up);
}

TEST_F(MouseSwipe, ASlowShortDragWalksOnlyWhileTheButtonIsDown) {
    int x = 480;
    push(quorvale::testing::mouseButton(true, x, 320));
    frames(1);
    // Three moves of 6 px make 18 px, against 200 px in the fast drag.
    for (int i = 0; i < 3; ++i) {
        x += 6;
        push(quorvale::testing::mouseMotion(x, 320, 6, 0, SDL_BUTTON_LMASK));
        frames(1);
    }
    // Checked before the release, because letting go ends a walk but not a run.
    EXPECT_EQ(engine->keyPressed(), IEngineRules::KEY_WALK_RIGHT);
    push(quorvale::testing::mouseButton(false, x, 320));
    frames(1);
    EXPECT_EQ(engine->keyPressed(), IEngineRules::KEY_NONE);
}

}  // namespace
