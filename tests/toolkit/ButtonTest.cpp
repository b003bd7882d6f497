/*
 * Checks toolkit buttons from the outside: touches are sent through a stage, and the tests then
 * look at the pressed look, the skins and the number of TRIGGERED events. Most tests use a button
 * placed at (100, 100), so a touch at (150, 120) falls at (50, 20) in the button's own space.
 * Plain buttons come first, then the check mark, the buy button and the icon with a caption. The
 * last two are tested through small subclasses that record what their drawing hooks saw, which
 * shows that create() draws after the subclass constructor has finished.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ToolkitTestSupport.hpp"
#include "platform/display/Quad.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/buttons/CheckMarkButton.hpp"
#include "toolkit/buttons/DefaultBuyButton.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"
#include "toolkit/text/KivTextureTextField.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GestureDetectorKey.hpp"
#include "toolkit/touch/TapGestureEventData.hpp"

using namespace quorvale;
using namespace quorvale::platform;
using quorvale::testing::ToolkitFixture;

namespace {

// The base fixture supplies the stage, the touch helpers, the clock and the assets. Google Test
// builds a new fixture for each test, so the count starts at 0 each time; a test that loops over
// several buttons has to clean up between them itself.
struct ButtonFixture : ToolkitFixture, ::testing::Test {
    // Shared by all buttons that makeButton() creates in a test; makeButton() does not reset it.
    int triggered = 0;

    // A button at (100, 100) on the stage, with an up skin and, when asked, a down skin of that size.
    template <class T = Button>
    std::shared_ptr<T> makeButton(double w, double h, bool withDownSkin = true) {
        auto button = std::make_shared<T>();
        // The down skin goes in before the up skin, so these tests also cover a button that
        // receives its skins in that order.
        if (withDownSkin) button->setDownSkin(std::make_shared<Quad>(w, h, 0x0000FF));
        button->setDefaultSkin(std::make_shared<Quad>(w, h, 0xFF0000));
        button->setPosition(100, 100);
        stage->addChild(button);
        button->addEventListener(Button::TRIGGERED, this, [this](Event&) { ++triggered; });
        return button;
    }

    // The slope of the button's tap detector, or -1 when it has none.
    static double slopeOf(const Button& button) {
        // -1 cannot be confused with a real result, since a very thin button has the valid slope
        // 0.
        if (button.gesture() == nullptr) return -1;
        auto tap = button.gesture()->getDetector(GestureDetectorKey::TAP);
        return tap ? tap->slope() : -1;
    }
};

// The sides of a button and the whole number expected as its tap slope.
struct SlopeCase {
    double w, h;
    int slope;
};

// One row of the gesture table: the touches are sent in order, then the trigger count and the look
// are compared.
struct GestureCase {
    const char* name;
    std::vector<std::tuple<std::string, double, double>> touches;  // stage coordinates
    int triggered;
    bool pressedAtEnd;
};

}  // namespace

TEST_F(ButtonFixture, SlopeIsSixTenthsOfTheSmallerSideCutToAWholeNumber) {
    // For 100 × 40 and 40 × 100 the smaller side gives 0.6 × 40 = 24. The thin cases show the cut:
    // 0.6 × 1 = 0.6 becomes 0, and 0.6 × 3 = 1.8 becomes 1, where rounding would give 2.
    for (const SlopeCase& c :
         std::vector<SlopeCase>{{100, 40, 24}, {40, 100, 24}, {1, 50, 0}, {50, 50, 30}, {10, 3, 1}}) {
        auto button = makeButton(c.w, c.h);
        ASSERT_NE(button->gesture(), nullptr);
        EXPECT_EQ(slopeOf(*button), c.slope) << c.w << "x" << c.h;
        // The next button goes to the same place on the stage, so this one is taken away first.
        button->removeFromParent(true);
    }
}

TEST_F(ButtonFixture, TapSlideAndLiftTable) {
    // A 100 × 40 button at (100, 100): slope 24, the rectangle (0, 0, 100, 40) in its own space.
    const std::string B = TouchPhase::BEGAN, M = TouchPhase::MOVED, E = TouchPhase::ENDED;
    // A tap depends on the distance from touch-down to lift. From 190 to 205 is 15, under 24, so
    // it counts although 205 is past the right edge at 200. From 110 to 134 is exactly 24 and does
    // not count, so the limit itself is excluded. From 105 to 195 is 90 and fails although both
    // points are on the button. The look follows the finger instead: pressed while it is down and
    // over the button.
    const std::vector<GestureCase> cases = {
        {"tap in place", {{B, 110, 110}, {E, 110, 110}}, 1, false},
        {"slide off a little, lift within the slope", {{B, 190, 130}, {M, 205, 130}, {E, 205, 130}}, 1, false},
        {"lift exactly one slope away", {{B, 110, 110}, {E, 134, 110}}, 0, false},
        {"lift far away, still on the button", {{B, 105, 110}, {E, 195, 110}}, 0, false},
        {"slide out and back in, lift beyond the slope",
         {{B, 105, 110}, {M, 250, 110}, {M, 195, 110}, {E, 195, 110}},
         0,
         false},
        {"slide out and stay out", {{B, 105, 110}, {M, 250, 110}}, 0, false},
        {"slide out and back in, still down", {{B, 105, 110}, {M, 250, 110}, {M, 110, 110}}, 0, true},
    };
    for (const auto& c : cases) {
        // The count belongs to the fixture and would otherwise carry over from the previous row.
        triggered = 0;
        auto button = makeButton(100, 40);
        ASSERT_EQ(slopeOf(*button), 24);
        for (const auto& [phase, x, y] : c.touches) touch(phase, x, y);
        EXPECT_EQ(triggered, c.triggered) << c.name;
        EXPECT_EQ(button->isPressedLook(), c.pressedAtEnd) << c.name;
        // Exactly one of the two skins shows at a time, so both are checked against the same
        // expectation.
        EXPECT_EQ(button->downSkin()->visible(), c.pressedAtEnd) << c.name;
        EXPECT_EQ(button->upSkin()->visible(), !c.pressedAtEnd) << c.name;
        touch(E, 0, 0);  // ends a touch still held
        button->removeFromParent(true);
    }
}

TEST_F(ButtonFixture, TouchDownShowsThePressedLookAndSlidingOffReleasesIt) {
    auto button = makeButton(100, 40);
    touch(TouchPhase::BEGAN, 150, 120);
    EXPECT_TRUE(button->isPressedLook());
    EXPECT_TRUE(button->downSkin()->visible());
    EXPECT_FALSE(button->upSkin()->visible());
    touch(TouchPhase::MOVED, 150, 145);  // below the 40-pixel rectangle
    EXPECT_FALSE(button->isPressedLook());
    // The button covers y from 100 to 140, so 139 is just inside again while the same touch is
    // still held.
    touch(TouchPhase::MOVED, 150, 139);
    EXPECT_TRUE(button->isPressedLook());
    touch(TouchPhase::ENDED, 150, 139);
    // The lift is 139 − 120 = 19 pixels from the touch-down, under the slope of 24, so sliding off
    // in between does not spoil the tap.
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isPressedLook());
}

TEST_F(ButtonFixture, LooksFollowTheGestureControllersTapEvents) {
    auto button = makeButton(100, 40);
    GestureController* gestures = button->gesture();
    ASSERT_NE(gestures, nullptr);
    EXPECT_EQ(gestures->initiator(), button);
    // The events are broadcast on the controller directly, with no touch on the stage, so this
    // part tests the button's reaction apart from the detection of gestures.
    gestures->broadcast(GestureControllerEvent::TAP, TapGestureEventData({5, 5}, TouchPhase::BEGAN));
    EXPECT_TRUE(button->isPressedLook());
    gestures->broadcast(GestureControllerEvent::SCROLL_OUT, TapGestureEventData({5, 5}));
    EXPECT_FALSE(button->isPressedLook());
    gestures->broadcast(GestureControllerEvent::SCROLL_IN, TapGestureEventData({5, 5}));
    EXPECT_TRUE(button->isPressedLook());
    // Touch-down, sliding out and sliding in change the look but must not trigger; that is left to
    // the ENDED tap below.
    EXPECT_EQ(triggered, 0);
    gestures->broadcast(GestureControllerEvent::TAP, TapGestureEventData({5, 5}, TouchPhase::ENDED));
    EXPECT_FALSE(button->isPressedLook());
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonFixture, ALiftWhoseTouchDownCameWhileLockedIsNoTap) {
    auto button = makeButton(100, 40);
    // A complete tap first, so that a touch-down position left over from it would make the later
    // lift at the same point look like a tap of distance 0.
    tap(150, 120);
    ASSERT_EQ(triggered, 1);
    // The lift lands where the previous one did; without its own touch-down it still counts for nothing.
    button->gesture()->setLocked(true);
    touch(TouchPhase::BEGAN, 150, 120);
    EXPECT_FALSE(button->isPressedLook());
    // Unlocked while the finger is still down: the controller now gets a move and a lift whose
    // beginning it did not take in.
    button->gesture()->setLocked(false);
    touch(TouchPhase::MOVED, 150, 121);
    touch(TouchPhase::ENDED, 150, 120);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isPressedLook());
    // A full tap afterwards still works, so the ignored lift has not left the button stuck.
    tap(150, 120);
    EXPECT_EQ(triggered, 2);
}

TEST_F(ButtonFixture, WithoutADownSkinTheUpSkinShrinksAroundItsCentre) {
    auto button = makeButton(100, 40, false);
    touch(TouchPhase::BEGAN, 150, 120);
    // Part of the way through the shrinking, so the scale must lie strictly between 1.0 and 0.9.
    runtime.advance(50);
    EXPECT_LT(button->upSkin()->scaleX(), 1.0);
    EXPECT_GT(button->upSkin()->scaleX(), 0.9);
    runtime.advance(100);
    EXPECT_DOUBLE_EQ(button->upSkin()->scaleX(), 0.9);
    EXPECT_DOUBLE_EQ(button->upSkin()->scaleY(), 0.9);
    // The offset keeps the centre in place: (100 − 90) / 2 = 5 across and (40 − 36) / 2 = 2 down.
    EXPECT_DOUBLE_EQ(button->upSkin()->x(), 5.0);
    EXPECT_DOUBLE_EQ(button->upSkin()->y(), 2.0);
    touch(TouchPhase::ENDED, 150, 120);
    // Checked before the clock moves on, so the trigger does not wait for the skin to grow back.
    EXPECT_EQ(triggered, 1);
    runtime.advance(150);
    EXPECT_DOUBLE_EQ(button->upSkin()->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(button->upSkin()->x(), 0.0);
    EXPECT_DOUBLE_EQ(button->upSkin()->y(), 0.0);
}

TEST_F(ButtonFixture, DisabledButtonsNeitherTriggerNorChangeTheirLook) {
    auto button = makeButton(100, 40);
    button->setEnabled(false);
    touch(TouchPhase::BEGAN, 150, 120);
    EXPECT_FALSE(button->isPressedLook());
    touch(TouchPhase::ENDED, 150, 120);
    EXPECT_EQ(triggered, 0);

    button->setEnabled(true);
    button->setEnabled(true);  // a second enable registers nothing twice
    tap(150, 120);
    // Listeners registered twice could make one tap count as 2, which is what this would catch.
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonFixture, EnabledSetBeforeTheSkinIsAppliedWhenTheSkinArrives) {
    // Built by hand because makeButton() sets the skin at once, while here setEnabled() has to
    // come before it.
    auto button = std::make_shared<Button>();
    button->setEnabled(false);
    button->setDefaultSkin(std::make_shared<Quad>(100, 40));
    stage->addChild(button);
    button->addEventListener(Button::TRIGGERED, this, [this](Event&) { ++triggered; });
    // This button stays at the stage origin, so (50, 20) is its middle.
    tap(50, 20);
    EXPECT_EQ(triggered, 0);
    button->setEnabled(true);
    tap(50, 20);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonFixture, ASecondUpSkinIsIgnoredAndASecondDownSkinReplacesTheFirst) {
    auto button = makeButton(100, 40);
    auto firstUp = button->upSkin();
    auto firstDown = button->downSkin();
    // Taking this 10 × 10 skin would have made the slope 6; the 24 below shows that the gesture
    // was not set up anew either.
    button->setDefaultSkin(std::make_shared<Quad>(10, 10));
    EXPECT_EQ(button->upSkin(), firstUp);
    EXPECT_EQ(slopeOf(*button), 24);

    auto secondDown = std::make_shared<Quad>(100, 40, 0x00FF00);
    button->setDownSkin(secondDown);
    EXPECT_EQ(button->downSkin(), secondDown);
    EXPECT_EQ(firstDown->parent(), nullptr);
    // Index 0 puts the new down skin at the bottom of the button's children, and it stays hidden
    // because the button is not pressed.
    EXPECT_EQ(button->getChildIndex(secondDown.get()), 0);
    EXPECT_FALSE(secondDown->visible());
    // Null does not remove the skin; the call changes nothing.
    button->setDownSkin(nullptr);
    EXPECT_EQ(button->downSkin(), secondDown);
}

TEST_F(ButtonFixture, DestroyKeepsTheSkinsUsableAndTheButtonDead) {
    auto button = makeButton(100, 40);
    // Keeps a reference of its own, so the skin can be examined after the button has let go of it.
    auto up = button->upSkin();
    button->dispose();
    EXPECT_EQ(up->parent(), nullptr);
    EXPECT_FALSE(up->isDisposed());
    EXPECT_EQ(button->gesture(), nullptr);
    // A skin offered after disposal is not taken, so a dead button cannot be brought back this
    // way.
    button->setDefaultSkin(std::make_shared<Quad>(10, 10));
    EXPECT_EQ(button->upSkin(), nullptr);
}

TEST_F(ButtonFixture, AButtonDisposedInsideItsOwnTriggeredIsSafe) {
    auto button = makeButton(100, 40);
    // Disposes the button while its event is still being sent. The local pointer, captured by
    // reference, keeps the object itself in memory, so the test can still ask it for isDisposed().
    button->addEventListener(Button::TRIGGERED, &runtime, [&](Event&) { button->removeFromParent(true); });
    tap(150, 120);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(button->isDisposed());
}

TEST_F(ButtonFixture, CheckMarkFlipsOnCompletedTapsOnly) {
    auto check = makeButton<CheckMarkButton>(100, 40);
    touch(TouchPhase::BEGAN, 150, 120);
    EXPECT_FALSE(check->isPressedLook()) << "the touch-down changes nothing";
    // The toggle flips on the completed tap, and the active state then keeps the pressed look
    // after the finger has gone.
    touch(TouchPhase::ENDED, 150, 120);
    EXPECT_TRUE(check->isActivate());
    EXPECT_TRUE(check->isPressedLook());
    EXPECT_EQ(triggered, 1);

    // Sliding off and back gives the normal and the pressed look whatever the toggle state.
    touch(TouchPhase::BEGAN, 150, 120);
    touch(TouchPhase::MOVED, 150, 200);
    EXPECT_FALSE(check->isPressedLook());
    // Back over the button but 195 − 150 = 45 pixels from the touch-down, so the pressed look
    // returns although a lift here would be no tap.
    touch(TouchPhase::MOVED, 195, 120);
    EXPECT_TRUE(check->isPressedLook());
    // Lifted beyond the slope: no tap; the look goes back to the toggle state (active: pressed).
    touch(TouchPhase::MOVED, 250, 120);
    touch(TouchPhase::ENDED, 250, 120);
    EXPECT_TRUE(check->isActivate());
    EXPECT_TRUE(check->isPressedLook());
    EXPECT_EQ(triggered, 1);

    tap(150, 120);
    EXPECT_FALSE(check->isActivate());
    EXPECT_FALSE(check->isPressedLook());
    EXPECT_EQ(triggered, 2);

    // Has the same effect as a finger tap, flipping the state and sending TRIGGERED, without any
    // touch on the stage.
    check->simulateTap();
    EXPECT_TRUE(check->isActivate());
    EXPECT_TRUE(check->isPressedLook());
    EXPECT_EQ(triggered, 3);
}

namespace {

// A price button whose own constructor sets a field that drawBuyButton reads.
class PriceButton : public DefaultBuyButton {
public:
    PriceButton(std::string key, int cost, std::string fontPrefix = {}, std::string downSkin = {})
        : DefaultBuyButton(std::move(key), cost, std::move(fontPrefix), {}, std::move(downSkin)) {
        // Runs after the base constructor, so it replaces the icon name chosen there. Were the
        // drawing started from the base constructor, this override would not be reached and
        // neither value would be set.
        iconPrice_ = "subclass-icon";
        mine = "set by the subclass";
    }
    std::string mine;
    // The values as they stood when the hook was entered, in the order listed there.
    std::vector<std::string> seen;
    std::shared_ptr<KivTextureTextField> price;

protected:
    void drawBuyButton(const std::string& iconAsset, int cost) override {
        seen = {iconAsset, std::to_string(cost), fontPrefix_, defaultSkinName_, downSkinName_, iconPrice_, mine};
        auto up = std::make_shared<Sprite>();
        auto back = up->addChild(std::make_shared<Quad>(80, 30));
        // Pairs the characters 1 and 2 with the textures d1 and d2, enough to write the cost 12
        // used in the test.
        price = std::make_shared<KivTextureTextField>(std::vector<std::string>{"1", "2"},
                                                      std::vector<std::string>{"d1", "d2"}, std::to_string(cost));
        up->addChild(price);
        // The buy button takes these lists apart in destroy(), so the price has to be listed here
        // to be destroyed with it.
        upStateItems_ = {back, price};
        auto down = std::make_shared<Sprite>();
        auto downBack = down->addChild(std::make_shared<Quad>(80, 30));
        downStateItems_ = {downBack};
        // Handed over once the sprites have their children, so the button receives skins that
        // already have their size.
        setDefaultSkin(up);
        setDownSkin(down);
    }
};

}  // namespace

TEST_F(ButtonFixture, BuyButtonDrawsThroughTheSubclassHookWithEveryFieldSet) {
    // The digit textures must exist before create(), because the drawing happens inside that call.
    assets.textures["d1"] = Texture::fromColor(10, 12);
    assets.textures["d2"] = Texture::fromColor(10, 12);
    auto button = DefaultBuyButton::create<PriceButton>("rage-shield", 12, "Prefix_", "custom-down");
    // The up-skin name is the default because PriceButton passes an empty one; the other entries
    // come from the arguments or from the subclass constructor.
    EXPECT_EQ(button->seen, (std::vector<std::string>{"rage-shield", "12", "Prefix_", "rage-renderer-button-up",
                                                      "custom-down", "subclass-icon", "set by the subclass"}));
    ASSERT_NE(button->upSkin(), nullptr);
    ASSERT_NE(button->downSkin(), nullptr);
    EXPECT_EQ(button->price->chars().size(), 2u);

    // Both references are taken before destroy(), which leaves the button without its skins.
    auto up = std::dynamic_pointer_cast<Sprite>(button->upSkin());
    auto price = button->price;
    button->destroy();
    EXPECT_TRUE(price->chars().empty()) << "texture text fields are destroyed first";
    EXPECT_TRUE(price->isDisposed());
    EXPECT_EQ(up->numChildren(), 0);
    EXPECT_EQ(button->upSkin(), nullptr);
    button->destroy();  // the lists are gone: only the button's part again
    EXPECT_EQ(button->gesture(), nullptr);
}

namespace {
// Makes the protected names readable from the test and adds no behaviour of its own.
struct ProbeBuyButton : DefaultBuyButton {
    using DefaultBuyButton::DefaultBuyButton;
    using DefaultBuyButton::defaultSkinName_, DefaultBuyButton::downSkinName_, DefaultBuyButton::fontPrefix_,
        DefaultBuyButton::iconPrice_;
};
}  // namespace

TEST_F(ButtonFixture, BuyButtonArgumentsReplaceOnlyWhenNotEmpty) {
    // With the optional arguments left out, each field holds its default.
    auto p = DefaultBuyButton::create<ProbeBuyButton>("key", 5);
    EXPECT_EQ(p->fontPrefix_, "DomCasualStd_rage_cost_");
    EXPECT_EQ(p->defaultSkinName_, "rage-renderer-button-up");
    EXPECT_EQ(p->downSkinName_, "rage-renderer-button-down");
    EXPECT_EQ(p->iconPrice_, "rageMeter_icon_coin");
    // The optional arguments are, in order, the font prefix, the up skin, the down skin and the
    // price icon.
    auto c = DefaultBuyButton::create<ProbeBuyButton>("key", 5, "F_", "up", "down", "coin");
    EXPECT_EQ(c->fontPrefix_, "F_");
    EXPECT_EQ(c->defaultSkinName_, "up");
    EXPECT_EQ(c->downSkinName_, "down");
    EXPECT_EQ(c->iconPrice_, "coin");
    EXPECT_EQ(c->puKey(), "key");
    EXPECT_EQ(c->cost(), 5);
}

namespace {

// Logs each hook together with the marker, then calls the base version so that the widget is
// really built. The marker is set in the constructor body, so "ready" in the log proves that the
// hook ran after construction.
class Balance : public IconWithTextSprite {
public:
    explicit Balance(std::vector<std::string>* log) : IconWithTextSprite("coin", std::string("250")), log_(log) {
        marker = "ready";
    }
    std::string marker;

protected:
    void drawText() override {
        log_->push_back("drawText:" + marker);
        IconWithTextSprite::drawText();
    }
    void drawIcon() override {
        log_->push_back("drawIcon:" + marker);
        IconWithTextSprite::drawIcon();
    }
    void align() override {
        log_->push_back("align:" + marker);
        IconWithTextSprite::align();
    }

private:
    // Not owned: the log must outlive the widget. In the test it is declared first and is
    // therefore destroyed last.
    std::vector<std::string>* log_;
};

}  // namespace

TEST_F(ButtonFixture, IconWithTextRunsTheSubclassHooksInOrderAndStacksIconOverCaption) {
    assets.textures["coin"] = Texture::fromColor(30, 20);
    assets.textures["gem"] = Texture::fromColor(30, 20);
    std::vector<std::string> log;
    auto widget = IconWithTextSprite::create<Balance>(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"drawText:ready", "drawIcon:ready", "align:ready"}));
    EXPECT_FALSE(widget->touchable());
    ASSERT_NE(widget->caption(), nullptr);
    EXPECT_EQ(widget->caption()->text(), "250");
    EXPECT_DOUBLE_EQ(widget->caption()->width(), 50);
    EXPECT_DOUBLE_EQ(widget->caption()->height(), 15);
    EXPECT_DOUBLE_EQ(widget->caption()->fontSize(), 14);

    // total = 20 + 15: the icon spans y −17.5..2.5, the caption 2.5..17.5, both centred on x = 0.
    auto icon = widget->iconImage();
    // Measured in the widget's own space and kept, to compare with the place of the next icon.
    Rectangle iconBounds = icon->getBounds(widget.get());
    Rectangle captionBounds = widget->caption()->getBounds(widget.get());
    // Centring on x = 0 puts the left edges at −30 / 2 = −15 for the icon and −50 / 2 = −25 for
    // the caption.
    EXPECT_DOUBLE_EQ(iconBounds.x, -15);
    EXPECT_DOUBLE_EQ(iconBounds.y, -17.5);
    EXPECT_DOUBLE_EQ(captionBounds.x, -25);
    EXPECT_DOUBLE_EQ(captionBounds.y, 2.5);
    EXPECT_DOUBLE_EQ(captionBounds.bottom(), 17.5);

    widget->setIcon("gem");
    // The last entry is drawIcon and not align, so changing the icon does not lay out the widget
    // again. Both textures are 30 × 20, which lets the bounds be compared exactly.
    EXPECT_EQ(log.back(), "drawIcon:ready");
    EXPECT_NE(widget->iconImage(), icon);
    EXPECT_TRUE(icon->isDisposed());
    EXPECT_EQ(widget->iconImage()->getBounds(widget.get()), iconBounds) << "the new icon takes the old one's place";

    widget->destroy();
    EXPECT_EQ(widget->numChildren(), 0);
}
