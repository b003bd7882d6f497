#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"
#include "play/hints/GestureHintDownSwipeAnimation.hpp"
#include "play/hints/GestureHintLeftSwipeAnimation.hpp"
#include "play/hints/GestureHintRightSwipeAnimation.hpp"
#include "play/hints/GestureHintShadowAnimation.hpp"
#include "play/hints/GestureHintTapAnimation.hpp"
#include "play/hints/GestureHintType.hpp"
#include "play/hints/GestureHintUI.hpp"
#include "play/hints/GestureHintUpSwipeAnimation.hpp"
#include "play/hints/GestureHintWallClimbSwipeAnimation.hpp"
#include "play/hints/GestureHintWallJumpSwipeAnimation.hpp"
#include "play/hud/HudTestSupport.hpp"

using namespace hud_test;

namespace {

engine::FueStepData step(const std::string& id) {
    engine::FueStepData data;
    data.stepId = id;
    return data;
}

struct GestureHintUITest : HudFixture, ::testing::Test {
    std::shared_ptr<platform::Sprite> hud = std::make_shared<platform::Sprite>();
    GestureHintUI hints{hud};

    GestureHintUITest() { stage->addChild(hud); }
    ~GestureHintUITest() override {
        hints.destroy();
        hud->removeFromParent(true);
    }
    template <class T>
    T* currentAs() const {
        return dynamic_cast<T*>(hints.current().get());
    }
    GestureHintDirectionalAnimation* swipe() const { return currentAs<GestureHintDirectionalAnimation>(); }
};

bool isA(const GestureHintAnimation* animation, const std::type_info& type) {
    return animation != nullptr && typeid(*animation) == type;
}

}  // namespace

// Each step id shows its hint where the table puts it (stage 400 x 300); an id without a hint shows none.
TEST_F(GestureHintUITest, EachStepShowsItsHintInItsPlace) {
    struct Case {
        std::string id;
        std::string kind;
        const std::type_info& type;
        // The origin as a function of the animation's size.
        double (*x)(double w);
        double (*y)(double h);
    };
    auto centre = [](double) { return 200.0; };
    auto bottom = [](double h) { return 300 - h; };
    auto right = [](double w) { return 400 - w / 2; };
    auto middle = [](double h) { return 300 - h / 2; };
    auto quarter = [](double h) { return 300 - h / 4; };
    const std::vector<Case> cases = {
        {"fueStep1", "right", typeid(GestureHintRightSwipeAnimation), +centre, +bottom},
        {"fueStep2", "down", typeid(GestureHintDownSwipeAnimation), +right, +middle},
        {"fueStep3", "left", typeid(GestureHintLeftSwipeAnimation), +centre, +bottom},
        {"fueStep4", "up", typeid(GestureHintUpSwipeAnimation), +right, +middle},
        {"fueStepWallJump", "wall_jump", typeid(GestureHintWallJumpSwipeAnimation), +right, +quarter},
        {"fueStepWallJump2", "wall_jump", typeid(GestureHintWallJumpSwipeAnimation), +right, +quarter},
        {"fueStepWallClimb", "wall_climb", typeid(GestureHintWallClimbSwipeAnimation), +right, +quarter},
        {"fueStepTap", "tap", typeid(GestureHintTapAnimation), +centre, +bottom},
    };
    for (const auto& c : cases) {
        hints.show(step(c.id));
        ASSERT_TRUE(isA(hints.current().get(), c.type)) << c.id;
        EXPECT_EQ(hints.kind(), c.kind);
        auto& a = *hints.current();
        EXPECT_EQ(a.parent(), hud.get()) << c.id;
        EXPECT_EQ(hud->numChildren(), 1) << c.id;
        EXPECT_DOUBLE_EQ(a.x(), c.x(a.width())) << c.id;
        EXPECT_DOUBLE_EQ(a.y(), c.y(a.height())) << c.id;
    }
    hints.show(step("fueStepShadow"));
    ASSERT_TRUE(isA(hints.current().get(), typeid(GestureHintShadowAnimation)));
    EXPECT_DOUBLE_EQ(hints.current()->x(), 0);
    EXPECT_DOUBLE_EQ(hints.current()->y(), 0);

    for (const std::string id : {"hideFUE", "-1", "", "fueStep9"}) {
        hints.show(step("fueStep1"));
        hints.show(step(id));
        EXPECT_EQ(hints.kind(), "close") << id;
        EXPECT_EQ(hints.current(), nullptr) << id;
        EXPECT_EQ(hud->numChildren(), 0) << id;
    }
}

// A hint is scaled by the screen scale and placed by its scaled size.
TEST_F(GestureHintUITest, HintFollowsTheScreenScale) {
    CommonConstants::SCREEN_SCALE_FACTOR = 2;
    hints.show(step("fueStep2"));
    auto& a = *hints.current();
    EXPECT_DOUBLE_EQ(a.scale(), 2);
    EXPECT_DOUBLE_EQ(a.x(), 400 - a.width() / 2);
    EXPECT_GT(a.width(), 60);
}

// The swipe hints: the arrow turned, the finger stroking from its start to its target, again and again.
TEST_F(GestureHintUITest, SwipeHintsStrokeAlongTheirArrow) {
    // The arrow is 110 x 34: hw 55, hh 17.
    struct Case {
        std::string id;
        double degrees;
        double arrowY;
        engine::Vec2 from, to;
        double stroke, pause;
    };
    const std::vector<Case> cases = {
        {"fueStep1", 0, 17, {-55, 0}, {55, 0}, 1.0, 1.0},
        {"fueStep3", 180, 17, {55, 0}, {-55, 0}, 1.0, 1.0},
        {"fueStep2", 90, 0, {0, -55}, {0, 55}, 1.0, 1.0},
        {"fueStep4", -90, 0, {0, 55}, {0, -55}, 1.0, 1.0},
        {"fueStepWallClimb", 225, 0, {55, 27.5}, {-27.5, -27.5}, 0.4, 0.1},
    };
    for (const auto& c : cases) {
        hints.show(step(c.id));
        auto* s = swipe();
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_NEAR(std::remainder(s->arrow()->rotation() - c.degrees * std::numbers::pi / 180, 2 * std::numbers::pi),
                    0, 1e-9)
            << c.id;
        EXPECT_DOUBLE_EQ(s->arrow()->y(), c.arrowY) << c.id;
        EXPECT_DOUBLE_EQ(s->arrow()->pivotX(), 55);
        EXPECT_DOUBLE_EQ(s->finger()->pivotX(), 0.3 * 36);
        EXPECT_DOUBLE_EQ(s->finger()->pivotY(), 0);
        EXPECT_DOUBLE_EQ(s->finger()->x(), c.from.x) << c.id;
        EXPECT_DOUBLE_EQ(s->finger()->y(), c.from.y) << c.id;
        ASSERT_NE(s->tween(), nullptr);
        EXPECT_EQ(s->tween()->transitionName(), "easeOutCubic");
        EXPECT_EQ(s->tween()->repeatCount(), 0);
        EXPECT_DOUBLE_EQ(s->tween()->repeatDelay(), c.pause);
        // Advanced by hand from here: the tween is on the runtime's clock too, so the runtime stays still.
        s->tween()->advanceTime(c.stroke);
        EXPECT_DOUBLE_EQ(s->finger()->x(), c.to.x) << c.id;
        EXPECT_DOUBLE_EQ(s->finger()->y(), c.to.y) << c.id;
        s->tween()->advanceTime(c.pause + c.stroke / 4);
        EXPECT_NE(s->finger()->x() + s->finger()->y(), c.to.x + c.to.y) << c.id << ": repeats from the start";
    }
}

// Pausing freezes a swipe hint's finger; resuming goes on where it stood.
TEST_F(GestureHintUITest, PauseFreezesTheSwipeFinger) {
    hints.show(step("fueStep1"));
    seconds(0.25);
    const double x = swipe()->finger()->x();
    EXPECT_GT(x, -55);
    hints.setPause(true);
    seconds(2);
    EXPECT_DOUBLE_EQ(swipe()->finger()->x(), x);
    hints.setPause(false);
    seconds(0.1);
    EXPECT_GT(swipe()->finger()->x(), x);

    // Removed, the hint leaves no tween of its finger on the clock.
    auto finger = swipe()->finger();
    auto tween = swipe()->tween();
    hints.show(step("hideFUE"));
    EXPECT_TRUE(tween->isStopped());
    EXPECT_FALSE(runtime.juggler().containsTweens(finger));
}

// Wall jump: stroke 1, stroke 2, hidden for 0.2 s back at the start, shown again as stroke 1 starts;
// a pause during the wait freezes it.
TEST_F(GestureHintUITest, WallJumpCycleAndPauseDuringItsWait) {
    hints.show(step("fueStepWallJump"));
    auto* s = swipe();
    ASSERT_NE(s, nullptr);
    // The picture is 100 x 90: hw 50, hh 45.
    EXPECT_DOUBLE_EQ(s->finger()->x(), 50);
    EXPECT_DOUBLE_EQ(s->finger()->y(), 45);
    EXPECT_DOUBLE_EQ(s->arrow()->rotation(), 0);
    EXPECT_EQ(s->arrow()->texture(), assets.textures["ui-gesture-wall-jump-hint"]);
    // Two 0.4 s strokes: left to (-hw / 2, 0), then up to (hw, -0.9 hh); then hidden.
    double minX = 50;
    double minY = 45;
    int frames = 0;
    while (s->finger()->visible() && frames < 200) {
        runtime.advance(17);
        ++frames;
        minX = std::min(minX, s->finger()->x());
        if (minX <= -25) minY = std::min(minY, s->finger()->y());
    }
    EXPECT_DOUBLE_EQ(minX, -25);
    EXPECT_NEAR(minY, -0.9 * 45, 0.5);
    EXPECT_NEAR(frames * 17, 800, 40);
    // In the wait: hidden, back at the start.
    EXPECT_FALSE(s->finger()->visible());
    EXPECT_FALSE(s->arrowContainer()->visible());
    EXPECT_DOUBLE_EQ(s->finger()->x(), 50);
    hints.setPause(true);
    seconds(1);
    EXPECT_FALSE(s->finger()->visible());
    EXPECT_DOUBLE_EQ(s->finger()->x(), 50);
    hints.setPause(false);
    seconds(0.3);
    EXPECT_TRUE(s->finger()->visible());
    EXPECT_TRUE(s->arrowContainer()->visible());
    EXPECT_LT(s->finger()->x(), 50);

    // Replaced in its wait, the cycle stops for good: nothing shows or moves the old finger again.
    for (int i = 0; i < 100 && s->finger()->visible(); ++i) runtime.advance(17);
    ASSERT_FALSE(s->finger()->visible());
    auto finger = s->finger();
    hints.show(step("fueStep1"));
    seconds(2);
    EXPECT_FALSE(finger->visible());
    EXPECT_DOUBLE_EQ(finger->x(), 50);
    EXPECT_FALSE(runtime.juggler().containsTweens(finger));
}

// Replacing a wall-jump hint reports first-use step 20 with the game-play id; no other replacement, and
// not the HUD's destruction, reports anything.
TEST_F(GestureHintUITest, ReplacedWallJumpHintReportsItsStep) {
    hints.show(step("fueStepWallJump"));
    auto first = hints.current();
    hints.show(step("fueStepWallJump2"));
    EXPECT_NE(hints.current(), first);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(first->parent(), nullptr);
    ASSERT_EQ(telemetry.steps.size(), 1u);
    EXPECT_EQ(telemetry.steps[0].data.step, 20);
    EXPECT_EQ(telemetry.steps[0].data.stepName, "ClimbWallSwipe");
    EXPECT_EQ(telemetry.steps[0].data.tag, "FUE");
    EXPECT_TRUE(telemetry.steps[0].withGamePlay);

    hints.show(step("fueStep1"));
    EXPECT_EQ(telemetry.steps.size(), 2u);
    hints.show(step("fueStep2"));
    hints.show(step("hideFUE"));
    EXPECT_EQ(telemetry.steps.size(), 2u);

    hints.show(step("fueStepWallJump"));
    hints.destroy();
    EXPECT_EQ(telemetry.steps.size(), 2u);
    EXPECT_EQ(hud->numChildren(), 0);
    hints.show(step("fueStep1"));
    EXPECT_EQ(hud->numChildren(), 0);
}

// The tap movie arrives later: the hint is placed by its size then, the movie loops on the runtime's
// clock and comes off it while paused, and the request is withdrawn once answered.
TEST_F(GestureHintUITest, TapHintPlaysTheMovieWhenItArrives) {
    hints.show(step("fueStepTap"));
    auto* tapHint = currentAs<GestureHintTapAnimation>();
    ASSERT_NE(tapHint, nullptr);
    ASSERT_EQ(flump.requests.size(), 1u);
    EXPECT_EQ(flump.requests[0].library, "fueClips");
    EXPECT_EQ(flump.requests[0].movie, "FUE_tap");
    EXPECT_EQ(tapHint->movie(), nullptr);
    EXPECT_DOUBLE_EQ(tapHint->y(), 300);
    flump.answer();
    ASSERT_NE(tapHint->movie(), nullptr);
    EXPECT_EQ(tapHint->movie()->parent(), tapHint);
    // Placed again by its size once the movie is there, so that it does not stand below the stage.
    EXPECT_GT(tapHint->height(), 0);
    EXPECT_DOUBLE_EQ(tapHint->y(), 300 - tapHint->height());
    EXPECT_DOUBLE_EQ(tapHint->x(), 200);
    EXPECT_FALSE(tapHint->waiting());
    EXPECT_TRUE(runtime.juggler().contains(tapHint->movie().get()));
    hints.setPause(true);
    EXPECT_FALSE(runtime.juggler().contains(tapHint->movie().get()));
    hints.setPause(false);
    EXPECT_TRUE(runtime.juggler().contains(tapHint->movie().get()));
    auto movie = tapHint->movie();
    hints.show(step("hideFUE"));
    EXPECT_FALSE(runtime.juggler().contains(movie.get()));
    EXPECT_TRUE(movie->isDisposed());
}

// A hint withdrawn before its movie arrives withdraws the request; an answer that comes anyway is
// ignored and the movie released.
TEST_F(GestureHintUITest, LateMovieAnswerIsIgnored) {
    hints.show(step("fueStepTap"));
    auto tapHint = hints.current();
    ASSERT_EQ(flump.waiting(), 1u);
    hints.show(step("hideFUE"));
    EXPECT_EQ(flump.waiting(), 0u);
    EXPECT_EQ(flump.withdrawals, 1);

    auto late = flump.make("FUE_tap");
    flump.requests[0].callBack(late);
    EXPECT_EQ(tapHint->numChildren(), 0);
    EXPECT_TRUE(late->isDisposed());
    EXPECT_EQ(hud->numChildren(), 0);
}

// Without the library nothing shows, and the next step still works.
TEST_F(GestureHintUITest, MissingTapMovieShowsNothing) {
    flump.mode = FakeFlump::Mode::Missing;
    hints.show(step("fueStepTap"));
    auto* tapHint = currentAs<GestureHintTapAnimation>();
    ASSERT_NE(tapHint, nullptr);
    EXPECT_EQ(tapHint->movie(), nullptr);
    EXPECT_EQ(tapHint->numChildren(), 0);
    hints.show(step("fueStep1"));
    ASSERT_NE(swipe(), nullptr);
    EXPECT_EQ(hud->numChildren(), 1);
}

// Without a target the shadow hint taps at the HUD's top-left corner; with one, the finger stays on the
// target spot as the engine layer moves (stage coordinates over the screen scale), paused or not, until
// the hint goes.
TEST_F(GestureHintUITest, ShadowHintFollowsItsTarget) {
    flump.mode = FakeFlump::Mode::AtOnce;
    hints.show(step("fueStepShadow"));
    auto* shadow = currentAs<GestureHintShadowAnimation>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->movie(), nullptr);
    EXPECT_FALSE(shadow->following());
    EXPECT_DOUBLE_EQ(shadow->movie()->x(), 0);
    EXPECT_DOUBLE_EQ(shadow->movie()->y(), 0);

    CommonConstants::SCREEN_SCALE_FACTOR = 2;
    auto layer = std::make_shared<platform::Sprite>();
    stage->addChild(layer);
    layer->setScale(2);
    layer->setPosition(-100, 20);
    auto data = step("fueStepShadow");
    data.point = {0, 0};
    data.container = layer;
    data.position = engine::Vec2{150, 40};
    flump.mode = FakeFlump::Mode::Later;
    hints.show(data);
    shadow = currentAs<GestureHintShadowAnimation>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->following());
    flump.answer();
    ASSERT_NE(shadow->movie(), nullptr);
    EXPECT_DOUBLE_EQ(shadow->movie()->x(), 0);
    runtime.runFrame();
    EXPECT_DOUBLE_EQ(shadow->movie()->x(), (-100 + 300) / 2.0);
    EXPECT_DOUBLE_EQ(shadow->movie()->y(), (20 + 80) / 2.0);
    hints.setPause(true);
    layer->setX(-200);
    runtime.runFrame();
    EXPECT_DOUBLE_EQ(shadow->movie()->x(), (-200 + 300) / 2.0);

    auto movie = shadow->movie();
    hints.show(step("hideFUE"));
    layer->setX(0);
    runtime.runFrame();
    EXPECT_TRUE(movie->isDisposed());
    EXPECT_DOUBLE_EQ(movie->x(), 50);
    layer->removeFromParent(true);
}
