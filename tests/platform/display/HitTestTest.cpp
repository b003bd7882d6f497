#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace quorvale::platform;

namespace {

struct DisplayHitTest : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<Sprite> layer = stage->addChild(std::make_shared<Sprite>());
    std::shared_ptr<Quad> bottom = layer->addChild(std::make_shared<Quad>(100, 100));
    std::shared_ptr<Quad> top = layer->addChild(std::make_shared<Quad>(100, 100));

    DisplayHitTest() {
        layer->setPosition(50, 50);
        top->setPosition(50, 50);  // overlaps bottom on (50..100, 50..100) of the layer
    }
    DisplayObject* at(double x, double y) { return stage->hitTest(Point(x, y)); }
};

}  // namespace

TEST_F(DisplayHitTest, TopmostChildWinsAndTheStageAnswersForEmptySpace) {
    EXPECT_EQ(at(125, 125), top.get());   // overlap
    EXPECT_EQ(at(60, 60), bottom.get());  // bottom only
    EXPECT_EQ(at(190, 190), top.get());   // top only
    EXPECT_EQ(at(10, 10), stage.get());   // nothing there
    EXPECT_EQ(at(-1, 10), nullptr);       // outside the stage
    EXPECT_EQ(at(400, 10), nullptr);
    // Raising the bottom quad changes the winner.
    layer->setChildIndex(bottom.get(), 1);
    EXPECT_EQ(at(125, 125), bottom.get());
}

TEST_F(DisplayHitTest, InvisibleAndUntouchableObjectsAreSkipped) {
    top->setVisible(false);
    EXPECT_EQ(at(125, 125), bottom.get());
    top->setVisible(true);
    top->setTouchable(false);
    EXPECT_EQ(at(125, 125), bottom.get());
    EXPECT_EQ(at(190, 190), stage.get());
    // An untouchable container hides everything inside it.
    layer->setTouchable(false);
    EXPECT_EQ(at(60, 60), stage.get());
    layer->setTouchable(true);
    layer->setVisible(false);
    EXPECT_EQ(at(60, 60), stage.get());
    // Transparent objects still take touches (alpha is not visibility).
    layer->setVisible(true);
    bottom->setAlpha(0);
    EXPECT_EQ(at(60, 60), bottom.get());
}

TEST_F(DisplayHitTest, ClippedAreaOutsideTheClipRectIsNotHit) {
    layer->setClipRect(Rectangle(0, 0, 80, 80));  // layer space
    EXPECT_EQ(at(60, 60), bottom.get());
    EXPECT_EQ(at(125, 125), top.get());    // layer (75, 75): inside the clip
    EXPECT_EQ(at(140, 140), stage.get());  // layer (90, 90): top is there but clipped away
    EXPECT_EQ(at(190, 190), stage.get());
}

TEST_F(DisplayHitTest, TransformedObjectsAndTouchGroups) {
    top->setPivot(50, 50);
    top->setPosition(250, 150);
    top->setRotation(0.785398163397);  // 45°: a diamond around (300, 200) globally
    EXPECT_EQ(at(300, 200), top.get());
    EXPECT_EQ(at(300, 265), top.get());    // near the lower tip (70.7 from the centre)
    EXPECT_EQ(at(350, 250), stage.get());  // the unrotated square's corner is not part of it
    layer->setTouchGroup(true);
    EXPECT_EQ(at(300, 200), layer.get());
    EXPECT_EQ(at(10, 10), stage.get());
}
