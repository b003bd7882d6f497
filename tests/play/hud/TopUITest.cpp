#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HudTestSupport.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "platform/Tween.hpp"
#include "play/hints/GestureHintAnimation.hpp"
#include "play/hints/GestureHintUI.hpp"
#include "play/hud/ButtonWithCallback.hpp"
#include "play/hud/GemsUI.hpp"
#include "play/hud/RegularSwordUI.hpp"
#include "play/hud/SwordUI.hpp"
#include "play/hud/TimeSwordUI.hpp"
#include "play/hud/TimeUI.hpp"
#include "play/hud/TopUI.hpp"
#include "play/hud/TopUIEvent.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

using namespace hud_test;
using quorvale::platform::Rectangle;

namespace {

struct TopUITest : HudFixture, ::testing::Test {
    std::shared_ptr<TopUI> hud = std::make_shared<TopUI>();
    int pausePresses = 0;

    TopUITest() {
        stage->addChild(hud);
        hud->addEventListener(TopUIEvent::PRESS_PAUSE, this, [this](platform::Event& e) {
            EXPECT_FALSE(e.data().has_value());
            ++pausePresses;
        });
        hud->initialize();
    }
    ~TopUITest() override {
        hud->destroy();
        hud->removeFromParent(true);
    }
    void tapPause() {
        const auto b = hud->pauseButton()->getBounds(stage.get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
        turn();
    }
    double clipWidth() const { return hud->sword()->timed()->clipped()->clipRect()->width; }
    double fullWidth() const { return hud->sword()->timed()->fullClip().width; }
};

}  // namespace

// The clock shows whole seconds as m:ss with the minutes unpadded; a fraction is cut, never rounded up,
// and nothing that is not a count of seconds shows more than 0:00.
TEST_F(TopUITest, ClockShowsMinutesAndTwoDigitSeconds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0:00"},    {9, "0:09"},    {75, "1:15"}, {600, "10:00"}, {3600, "60:00"},
        {19.9, "0:19"}, {20.0, "0:20"}, {-3, "0:00"}, {nan, "0:00"},  {inf, "0:00"}};
    for (const auto& [seconds, shown] : cases) {
        hud->updateTime(seconds);
        EXPECT_EQ(hud->time()->text(), shown) << seconds;
    }
    hud->updateTime(75);
    EXPECT_EQ(namesOf(hud->time()->field()->chars()),
              (std::vector<std::string>{"DomCasualStd_ingameTime_1", "DomCasualStd_ingameTime_two_points",
                                        "DomCasualStd_ingameTime_1", "DomCasualStd_ingameTime_5"}));
}

// The first value is the total; later values are gems still to collect.
TEST_F(TopUITest, GemCounterShowsCollectedOfTheFirstValue) {
    EXPECT_EQ(hud->gems()->text(), "");
    hud->updateGems(5);
    EXPECT_EQ(hud->gems()->text(), "0/5");
    hud->updateGems(3);
    EXPECT_EQ(hud->gems()->text(), "2/5");
    hud->updateGems(0);
    EXPECT_EQ(hud->gems()->text(), "5/5");
    EXPECT_EQ(hud->gems()->total(), 5);
    EXPECT_EQ(namesOf(hud->gems()->field()->chars()),
              (std::vector<std::string>{"DomCasualStd_ingameGem_5", "DomCasualStd_ingameGem_slash",
                                        "DomCasualStd_ingameGem_5"}));

    GemsUI none;
    none.setValue(0);
    EXPECT_EQ(none.text(), "0/0");
}

// Icon and digits share a centre line, set from the two-digit sample before any value arrives.
TEST_F(TopUITest, CounterIconAndDigitsShareACentreLine) {
    auto& clock = *hud->time();
    EXPECT_DOUBLE_EQ(clock.icon()->y(), 12);  // half of max(24, 21)
    EXPECT_DOUBLE_EQ(clock.field()->y(), 12);
    EXPECT_DOUBLE_EQ(clock.field()->pivotY(), 10.5);
    EXPECT_DOUBLE_EQ(clock.field()->x(), 20);
}

// No weapon, a hits weapon, a timed weapon: one view at a time, and none for a count of 0.
TEST_F(TopUITest, WeaponWidgetShowsOneViewPerWeaponKind) {
    auto& sword = *hud->sword();
    EXPECT_FALSE(sword.regular()->visible());
    EXPECT_FALSE(sword.timed()->visible());

    hud->updateRegularSword(0, "");
    EXPECT_FALSE(sword.regular()->visible());
    EXPECT_FALSE(sword.timed()->visible());

    hud->updateRegularSword(10, "sword_hit_axe");
    EXPECT_TRUE(sword.regular()->visible());
    EXPECT_FALSE(sword.timed()->visible());
    EXPECT_EQ(namesOf(sword.regular()->field()->chars()),
              (std::vector<std::string>{"weaponHitsNumberFont/0001", "weaponHitsNumberFont/0000"}));
    // Every hits weapon shows the first "top-ui-regular-sword" picture, fitted into 30 x 30.
    EXPECT_EQ(sword.regular()->iconImage()->texture(), assets.textures["top-ui-regular-sword"]);
    EXPECT_DOUBLE_EQ(sword.regular()->iconImage()->width(), 30);
    EXPECT_DOUBLE_EQ(sword.regular()->iconImage()->height(), 20);
    EXPECT_DOUBLE_EQ(sword.regular()->field()->x(), 30);
    EXPECT_DOUBLE_EQ(sword.regular()->field()->y(), 14);

    hud->updateRegularSword(3, "sword_hit_knife");
    EXPECT_EQ(sword.regular()->field()->text(), "3");
    EXPECT_EQ(sword.count(), 3);

    // A timed weapon is announced with a count of 1 first; its first timed report shows the bar.
    hud->updateRegularSword(1, "sword_time_chainsaw");
    EXPECT_TRUE(sword.regular()->visible());
    hud->updateTimedSword(10, 10, "");
    EXPECT_FALSE(sword.regular()->visible());
    EXPECT_TRUE(sword.timed()->visible());
    EXPECT_EQ(sword.count(), 0);

    hud->updateTimedSword(0, 10, "");
    EXPECT_FALSE(sword.timed()->visible());
    EXPECT_FALSE(sword.regular()->visible());
}

// The bar shows from 25% of the fill over 75% x the share left, gliding there in 1 s. A start of 0, a
// share beyond 1 or a value that is not a number never gives an endless or undefined width.
TEST_F(TopUITest, TimedBarGlidesToTheShareOfTimeLeft) {
    EXPECT_EQ(hud->sword()->timed()->fullClip(), (Rectangle{24, 0, 72, 22}));
    EXPECT_EQ(*hud->sword()->timed()->clipped()->clipRect(), (Rectangle{24, 0, 72, 22}));

    hud->updateTimedSword(5, 10, "");
    seconds(0.5);
    EXPECT_GT(clipWidth(), 36);
    EXPECT_LT(clipWidth(), 72);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(clipWidth(), 36);
    EXPECT_DOUBLE_EQ(hud->sword()->timed()->clipped()->clipRect()->x, 24);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::tuple<double, double, double>> cases = {{10, 10, 72}, {3, 0, 0},    {3, -2, 0},
                                                                   {20, 10, 72}, {nan, 10, 0}, {4, nan, 0}};
    for (const auto& [left, from, width] : cases) {
        hud->updateTimedSword(10, 10, "");
        seconds(1.1);
        hud->sword()->timed()->updateTime(left, from);
        seconds(1.1);
        EXPECT_TRUE(std::isfinite(clipWidth())) << left << " of " << from;
        EXPECT_DOUBLE_EQ(clipWidth(), width) << left << " of " << from;
    }
}

// Reported at every tick, the bar keeps one glide on the clock, started over from where it stands.
TEST_F(TopUITest, TimedBarKeepsOneGlideWhenReportedEveryTick) {
    auto clipped = hud->sword()->timed()->clipped();
    for (int tick = 0; tick < 60; ++tick) {
        hud->updateTimedSword(10 - tick / 60.0, 10, "");
        runtime.advance(16);
        ASSERT_EQ(runtime.juggler().tweensOf(clipped).size(), 1u) << tick;
    }
    const double before = clipWidth();
    hud->updateTimedSword(5, 10, "");
    runtime.advance(16);
    EXPECT_LT(clipWidth(), before);
    EXPECT_GT(clipWidth(), 36);
}

// Only the pause button sends, once per tap; locked (the walk into the gate, a death) it is hidden and
// sends nothing. The back key is the level controller's: the HUD sends nothing for it.
TEST_F(TopUITest, PauseButtonSendsPressPauseUnlessLocked) {
    tapPause();
    EXPECT_EQ(pausePresses, 1);
    tap(200, 150);
    turn();
    EXPECT_EQ(pausePresses, 1);

    hud->lock(true);
    EXPECT_FALSE(hud->pauseButton()->visible());
    tapPause();
    EXPECT_EQ(pausePresses, 1);
    runtime.pressBackKey();
    EXPECT_EQ(pausePresses, 1);

    hud->lock(false);
    EXPECT_TRUE(hud->pauseButton()->visible());
    tapPause();
    EXPECT_EQ(pausePresses, 2);
}

// ButtonWithCallback builds nothing without a function or an up picture, and drops the function on destroy.
TEST_F(TopUITest, ButtonWithCallbackNeedsAFunctionAndItsPicture) {
    EXPECT_EQ(BaseUIComponent::make<ButtonWithCallback>("btn_pause_ingame_normal", "", nullptr)->button(), nullptr);
    EXPECT_EQ(BaseUIComponent::make<ButtonWithCallback>("no-such-picture", "", [] {})->button(), nullptr);
    int calls = 0;
    auto button = BaseUIComponent::make<ButtonWithCallback>("btn_pause_ingame_normal", "top-ui-time", [&] { ++calls; });
    stage->addChild(button);
    ASSERT_NE(button->button(), nullptr);
    EXPECT_NE(button->button()->downSkin(), nullptr);
    EXPECT_DOUBLE_EQ(button->width(), 40);
    tap(20, 20);
    turn();
    EXPECT_EQ(calls, 1);
    auto inner = button->button();
    button->destroy();
    EXPECT_EQ(button->button(), nullptr);
    inner->dispatchEventWith(Button::TRIGGERED);
    EXPECT_EQ(calls, 1);
    button->removeFromParent(true);
}

// Margins of 5, the clock top left, the weapon under it, the pause button top right, the gem counter
// anchored at 30% of its width at the stage's centre.
TEST_F(TopUITest, LayoutPutsEachPartInItsCorner) {
    EXPECT_DOUBLE_EQ(hud->time()->x(), 5);
    EXPECT_DOUBLE_EQ(hud->time()->y(), 5);
    const auto clock = hud->time()->getBounds(hud.get());
    EXPECT_DOUBLE_EQ(hud->sword()->x(), 5);
    EXPECT_DOUBLE_EQ(hud->sword()->y(), clock.y + clock.height + 5);
    EXPECT_DOUBLE_EQ(hud->pauseButton()->x(), 400 - 40 - 5);
    EXPECT_DOUBLE_EQ(hud->pauseButton()->y(), 5);
    EXPECT_DOUBLE_EQ(hud->gems()->x(), 200);
    EXPECT_DOUBLE_EQ(hud->gems()->pivotX(), 0.3 * 24);
}

// The HUD scales with the screen but never below its natural size; a narrow stage pushes the gem counter
// right of the clock.
TEST_F(TopUITest, LayoutFollowsTheScreenScaleButNeverShrinks) {
    for (double screen : {0.5, 1.0, 1.5}) {
        CommonConstants::SCREEN_SCALE_FACTOR = screen;
        hud->align();
        const double expected = std::max(1.0, screen);
        EXPECT_DOUBLE_EQ(hud->time()->scale(), expected) << screen;
        EXPECT_DOUBLE_EQ(hud->gems()->scale(), expected) << screen;
        EXPECT_DOUBLE_EQ(hud->sword()->scale(), expected) << screen;
        EXPECT_DOUBLE_EQ(hud->pauseButton()->scale(), expected) << screen;
        EXPECT_DOUBLE_EQ(hud->pauseButton()->x(), 400 - 40 * expected - 5) << screen;
    }
    CommonConstants::SCREEN_SCALE_FACTOR = std::numeric_limits<double>::infinity();
    hud->align();
    EXPECT_DOUBLE_EQ(hud->time()->scale(), 1);

    CommonConstants::SCREEN_SCALE_FACTOR = 1;
    CommonConstants::STAGE_WIDTH = 40;
    hud->align();
    const auto clock = hud->time()->getBounds(hud.get());
    EXPECT_DOUBLE_EQ(hud->gems()->x(), clock.x + clock.width + 5 + 0.3 * 24);
}

// destroy() stops the bar's glide, ends the hint and empties the HUD; later calls change nothing.
TEST_F(TopUITest, DestroyWithdrawsEverything) {
    hud->updateTimedSword(2, 10, "");
    auto clipped = hud->sword()->timed()->clipped();
    ASSERT_TRUE(runtime.juggler().containsTweens(clipped));
    engine::FueStepData step;
    step.stepId = "fueStepTap";
    hud->showFUEStep(step);
    ASSERT_EQ(flump.waiting(), 1u);

    hud->destroy();
    EXPECT_FALSE(runtime.juggler().containsTweens(clipped));
    EXPECT_EQ(flump.waiting(), 0u);
    EXPECT_EQ(hud->numChildren(), 0);
    EXPECT_EQ(hud->hint(), nullptr);
    hud->updateTime(5);
    hud->updateGems(1);
    hud->updateRegularSword(3, "");
    hud->updateTimedSword(1, 2, "");
    hud->showFUEStep(step);
    hud->lock(true);
    hud->setPause(true);
    seconds(1);
    EXPECT_EQ(hud->numChildren(), 0);
    EXPECT_EQ(flump.waiting(), 0u);
}

// The hints draw into the HUD itself and follow its pause.
TEST_F(TopUITest, HintsDrawIntoTheHudAndFollowItsPause) {
    engine::FueStepData step;
    step.stepId = "fueStep1";
    hud->showFUEStep(step);
    ASSERT_NE(hud->hint()->current(), nullptr);
    EXPECT_EQ(hud->hint()->current()->parent(), hud.get());
    auto finger = hud->hint()->current()->getChildAt(1);
    hud->setPause(true);
    const double x = finger->x();
    seconds(1);
    EXPECT_DOUBLE_EQ(finger->x(), x);
    hud->setPause(false);
    seconds(0.5);
    EXPECT_NE(finger->x(), x);
}
