// The score pop-up: its text, font and place, its three steps on the animation clock, and a pop-up that
// has no clock to run on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ViewTestSupport.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "view/ScoreViewObject.hpp"
#include "view/ShortEffectsEvent.hpp"
#include "view/ViewConstants.hpp"

namespace {

using namespace quorvale;
using view::ScoreViewObject;
using view::ShortEffectsEvent;

// Starts a score pop-up on a layer and reads its text field, its holder sprite and the end events
// it sends. PopUpRig.start() subscribes, initializes and starts in that order, because a pop-up
// without a clock ends inside start() and its event would otherwise be missed. advance() then
// carries the animation on in steps of 0.01 s. The last two tests go through the world view
// instead, which chooses the place of a pop-up and keeps the list of live ones.
struct PopUpRig {
    platform::Juggler clock;
    view::ViewContext context;
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
    std::vector<view::BaseShortEffect*> finished;

    explicit PopUpRig(double assetScale = 2, bool withClock = true) {
        context.constants.ASSETS_SCALE_FACTOR = assetScale;
        if (withClock) context.clock = &clock;
        layer->addChild(std::make_shared<platform::Sprite>());  // something already on the layer
    }
    std::unique_ptr<ScoreViewObject> start(double value, double x = 300, double y = 200) {
        auto popUp = std::make_unique<ScoreViewObject>(value);
        popUp->addEventListener(ShortEffectsEvent::ANIMATION_FINISHED, this, [this](platform::Event& e) {
            const auto* data = e.dataAs<view::ShortEffectFinishedData>();
            // An event without data is kept as a null entry, so the count still shows it and the
            // pointer comparison fails instead of crashing.
            finished.push_back(data ? data->obj : nullptr);
        });
        popUp->initialize(layer, x, y, context);
        popUp->start();
        return popUp;
    }
    void advance(double seconds) {
        // The allowance keeps rounding from adding a step, so 0.3 s is 30 steps of 0.01.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) clock.advanceTime(0.01);
    }
};

TEST(ScoreViewObject, ShowsPlusAndTheValueInTheScoreFontCentredOnItsPoint) {
    struct Case {
        double value;
        double assetScale;
        const char* text;
    };
    // The values cover a fraction that must be kept, "+12.5", and zero, which still gets its plus
    // sign.
    for (const Case& c : {Case{250, 2, "+250"}, Case{12.5, 2, "+12.5"}, Case{0, 1, "+0"}, Case{1500, 1, "+1500"}}) {
        SCOPED_TRACE(c.text);
        PopUpRig rig(c.assetScale);
        auto popUp = rig.start(c.value);
        const auto& text = popUp->textField();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(text->fontName(), "result_score");
        EXPECT_DOUBLE_EQ(text->fontSize(), 18 * c.assetScale);
        EXPECT_EQ(text->color(), 0xFFFFFFu);
        // The width stays 150 at either scale while font size and height grow with it. At scale 2
        // the box is 150 by 40, and placing it at (-75, -20) centres it on the holder's origin,
        // the point the holder grows around.
        EXPECT_DOUBLE_EQ(text->boxWidth(), 150);
        EXPECT_DOUBLE_EQ(text->boxHeight(), 20 * c.assetScale);
        EXPECT_DOUBLE_EQ(text->x(), -75);
        EXPECT_DOUBLE_EQ(text->y(), -10 * c.assetScale);
        const auto& holder = popUp->holder();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(text->parent(), holder.get());
        EXPECT_EQ(holder->parent(), rig.layer.get());
        EXPECT_EQ(rig.layer->getChildAt(rig.layer->numChildren() - 1), holder) << "on top of the layer";
        EXPECT_DOUBLE_EQ(holder->x(), 300);
        EXPECT_DOUBLE_EQ(holder->y(), 200);
        // The holder starts at scale zero, so nothing is to be seen until the clock moves.
        EXPECT_DOUBLE_EQ(holder->scaleX(), 0);
        EXPECT_DOUBLE_EQ(holder->scaleY(), 0);
        popUp->destroy();
    }
}

// Three steps in a row: 0.3 s of growing to full size while rising 50 units from 200 to 150, 0.5 s
// of rising 15 more to 135, then a fade in place that is over by 1.3 s.
TEST(ScoreViewObject, RisesGrowsRisesAgainFadesAndReportsItsEndOnce) {
    PopUpRig rig(2);
    auto popUp = rig.start(250);
    const auto holder = popUp->holder();
    rig.advance(0.3);
    // The 50 and 15 units are not scaled by the asset scale.
    EXPECT_NEAR(holder->y(), 150, 1e-6);
    EXPECT_NEAR(holder->scaleX(), 1, 1e-6);
    EXPECT_NEAR(holder->alpha(), 1, 1e-6);
    rig.advance(0.5);
    EXPECT_NEAR(holder->y(), 135, 1e-6);
    EXPECT_NEAR(holder->alpha(), 1, 1e-6);
    EXPECT_FALSE(popUp->finished());
    EXPECT_TRUE(rig.finished.empty());
    rig.advance(0.5);
    EXPECT_NEAR(holder->alpha(), 0, 1e-6);
    EXPECT_NEAR(holder->y(), 135, 1e-6);
    EXPECT_TRUE(popUp->finished());
    ASSERT_EQ(rig.finished.size(), 1u);
    EXPECT_EQ(rig.finished[0], popUp.get());
    // The clock runs on past the end to show that the event is not sent a second time.
    rig.advance(1);
    EXPECT_EQ(rig.finished.size(), 1u);
}

TEST(ScoreViewObject, WithoutAClockItShowsNothingAndEndsAtOnce) {
    PopUpRig rig(2, false);
    const int children = rig.layer->numChildren();
    auto popUp = rig.start(250);
    EXPECT_TRUE(popUp->finished());
    ASSERT_EQ(rig.finished.size(), 1u);
    EXPECT_EQ(rig.finished[0], popUp.get());
    // The layer must hold what it held before; a pop-up that cannot animate would otherwise stay
    // there for good.
    EXPECT_EQ(rig.layer->numChildren(), children);
    popUp->destroy();
}

// For the point (100, 60) the holder lands at (120, 80) at scale 1 and at (140, 100) at scale 2.
TEST(WorldViewPopUps, APopUpStandsTwentyUnitsTimesTheAssetScaleRightOfAndBelowThePoint) {
    for (double assetScale : {1.0, 2.0}) {
        SCOPED_TRACE(assetScale);
        view_test::ViewRig rig(view_test::physics(""), assetScale);
        rig.run();
        auto dynamic = rig.view->layer(view::ViewConstants::LAYER_DYNAMIC);
        rig.view->drawReceivePoints(150, {100, 60});
        auto holder = dynamic->getChildAt(dynamic->numChildren() - 1);
        ASSERT_NE(holder, nullptr);
        EXPECT_DOUBLE_EQ(holder->x(), 100 + 20 * assetScale);
        EXPECT_DOUBLE_EQ(holder->y(), 60 + 20 * assetScale);
    }
}

TEST(WorldViewPopUps, APopUpOnAViewWithoutAClockLeavesTheListAtOnce) {
    view_test::ViewRig rig(view_test::physics(""));
    // Cleared before make() and run(), so the view works with a context that has no clock from its
    // start.
    rig.context.clock = nullptr;
    rig.make();
    rig.run();
    rig.view->drawReceivePoints(150, {100, 60});
    // The list itself is created by the first pop-up, but that pop-up ended during its own start
    // and must not remain in it.
    EXPECT_TRUE(rig.view->popUpListExists());
    EXPECT_EQ(rig.view->livePopUps(), 0u);
}

}  // namespace
