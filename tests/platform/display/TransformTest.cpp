/*
 * Checks how a display object's position, pivot, scale, skew and rotation combine into one matrix,
 * and how matrices chain through nested parents. Most expected values are worked out by hand; the
 * nested case instead compares separate routes to the same point. The later tests cover what rests
 * on those transforms: bounds in a chosen space, sizes set through the scale, and properties read
 * and written by name. Angles are in radians, and y points down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace quorvale::platform;

namespace {

constexpr double kPi = std::numbers::pi;

// Rotations leave tiny rounding errors (the cosine of a quarter turn is about 6e-17, not 0), so
// coordinates are compared with a tolerance.
void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

}  // namespace

TEST(DisplayTransform, PivotRotationAndScaleMapTheLocalSpace) {
    auto q = std::make_shared<Quad>(10, 20);
    q->setPosition(100, 50);
    q->setPivot(5, 10);  // the centre
    q->setScale(2);
    q->setRotation(kPi / 2);  // quarter turn clockwise (y down)
    // A point is taken relative to the pivot, scaled, turned, then moved to the position. For (0,
    // 0): (-5, -10) scales to (-10, -20), turns to (20, -10), and lands on (120, 40).
    const Matrix& m = q->transformationMatrix();
    // The pivot lands on the position.
    expectPoint(m.transformPoint(5, 10), 100, 50);
    // Local +x (scaled ×2) now points down, local +y points left.
    expectPoint(m.transformPoint(6, 10), 100, 52);
    expectPoint(m.transformPoint(5, 11), 98, 50);
    // The top-left corner: 5 left and 10 up from the pivot, scaled and turned.
    expectPoint(m.transformPoint(0, 0), 120, 40);
}

TEST(DisplayTransform, SkewFollowsTheUsualConvention) {
    auto q = std::make_shared<Quad>(10, 10);
    q->setSkewX(0.3);
    q->setSkewY(-0.2);
    q->setScaleX(1.5);
    q->setScaleY(0.5);
    const Matrix& m = q->transformationMatrix();
    // The local x axis is scaled by scaleX and turned by skewY, which gives a and b; the y axis is
    // scaled by scaleY and turned by skewX, which gives c and d. Equal skews on both axes would
    // thus amount to a plain rotation.
    EXPECT_NEAR(m.a, 1.5 * std::cos(-0.2), 1e-12);
    EXPECT_NEAR(m.b, 1.5 * std::sin(-0.2), 1e-12);
    EXPECT_NEAR(m.c, -0.5 * std::sin(0.3), 1e-12);
    EXPECT_NEAR(m.d, 0.5 * std::cos(0.3), 1e-12);
}

TEST(DisplayTransform, LocalToGlobalAndBackThroughNestedContainers) {
    auto stage = std::make_shared<Stage>(800, 600);
    auto outer = stage->addChild(std::make_shared<Sprite>());
    outer->setPosition(200, 100);
    outer->setRotation(0.7);
    outer->setScale(1.5);
    auto inner = outer->addChild(std::make_shared<Sprite>());
    inner->setPosition(-30, 40);
    inner->setPivot(7, -3);
    inner->setSkewX(0.25);
    // The negative scale mirrors the content. No scale in the chain is zero, so every matrix can
    // be inverted for the way back.
    inner->setScaleY(-0.8);
    auto leaf = inner->addChild(std::make_shared<Quad>(10, 10));
    leaf->setRotation(-2.0);
    leaf->setPosition(3, 4);

    // The origin shows only the translations; the other points also exercise rotation, scale and
    // skew.
    for (Point p : {Point(0, 0), Point(5, -7), Point(123.5, 0.25)}) {
        Point g = leaf->localToGlobal(p);
        expectPoint(leaf->globalToLocal(g), p.x, p.y);
        // The same path step by step, through each parent's matrix.
        Point manual = outer->transformationMatrix().transformPoint(
            inner->transformationMatrix().transformPoint(leaf->transformationMatrix().transformPoint(p)));
        // The manual path starts with the leaf's matrix and ends with the outer sprite's, so the
        // match also shows that the stage adds no transform of its own.
        expectPoint(g, manual.x, manual.y);
    }
    // Between two objects of the tree: the leaf seen from the outer sprite.
    Point inOuter = leaf->getTransformationMatrix(outer.get()).transformPoint(Point(2, 2));
    Point viaGlobal = outer->globalToLocal(leaf->localToGlobal(Point(2, 2)));
    expectPoint(inOuter, viaGlobal.x, viaGlobal.y);
    // And the other way: the outer sprite seen from the leaf.
    Point back = outer->getTransformationMatrix(leaf.get()).transformPoint(inOuter);
    expectPoint(back, 2, 2);
}

TEST(DisplayTransform, BoundsOfARotatedChildInParentSpace) {
    auto parent = std::make_shared<Sprite>();
    parent->setPosition(1000, 1000);  // does not matter in the parent's own space
    auto child = parent->addChild(std::make_shared<Quad>(10, 20));
    child->setPosition(50, 50);
    child->setRotation(kPi / 4);
    // Corners (0,0) (10,0) (0,20) (10,20) turned by 45°: x spans −20/√2 … 10/√2, y 0 … 30/√2.
    const double r = std::sqrt(0.5);
    // With r about 0.7071 the left edge is 50 - 14.14 = 35.86, and both sides measure 21.21.
    expectRect(child->getBounds(parent.get()), 50 - 20 * r, 50, 30 * r, 30 * r);
    expectRect(parent->getBounds(parent.get()), 50 - 20 * r, 50, 30 * r, 30 * r);
    // In the child's own space it is its plain rectangle; globally the parent's offset is added.
    expectRect(child->getBounds(child.get()), 0, 0, 10, 20);
    // A null target asks for global space, even though this tree has no stage.
    expectRect(child->getBounds(nullptr), 1050 - 20 * r, 1050, 30 * r, 30 * r);
    // Two children: the union.
    auto other = parent->addChild(std::make_shared<Quad>(5, 5));
    other->setPosition(-10, 100);
    // The small quad covers x from -10 to -5 and y from 100 to 105. The union reaches right to the
    // turned child's 50 + 10r, and down from 50 to 105, a height of 55.
    expectRect(parent->getBounds(parent.get()), -10, 50, 50 + 10 * r + 10, 55);
}

TEST(DisplayTransform, ClipRectLimitsBoundsAndEmptyContainerHasItsPosition) {
    auto s = std::make_shared<Sprite>();
    s->setPosition(10, 20);
    // An empty container reports a rectangle of no size at its position, not at the origin.
    expectRect(s->getBounds(nullptr), 10, 20, 0, 0);
    s->addChild(std::make_shared<Quad>(100, 100));
    s->setClipRect(Rectangle(10, 10, 30, 40));
    // The clip rectangle is in the sprite's own space, so its corner (10, 10) moves by the
    // position (10, 20) to (20, 30).
    expectRect(s->getBounds(nullptr), 20, 30, 30, 40);
}

TEST(DisplayTransform, WidthAndHeightSettersChangeTheScale) {
    auto q = std::make_shared<Quad>(40, 10);
    q->setWidth(100);
    EXPECT_DOUBLE_EQ(q->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(q->width(), 100);
    q->setScaleY(3);
    q->setHeight(5);
    // The height is set against the unscaled 10: 5/10 = 0.5. The earlier scale of 3 does not
    // multiply into it.
    EXPECT_DOUBLE_EQ(q->scaleY(), 0.5);
    // A container with nothing in it keeps its scale.
    auto empty = std::make_shared<Sprite>();
    empty->setWidth(50);
    // Its width is 0, so no scale could make it 50.
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1.0);
}

TEST(DisplayTransform, TweenablePropertiesReadAndWriteByName) {
    struct Case {
        const char* name;
        double value;
        double (*read)(const DisplayObject&);
    };
    // Width and height act through the scale: on the 10×20 quad used below, a width of 30 means
    // scaleX 3 and a height of 80 means scaleY 4.
    const Case cases[] = {
        {"x", 12, [](const DisplayObject& o) { return o.x(); }},
        {"y", -4, [](const DisplayObject& o) { return o.y(); }},
        {"scaleX", 2, [](const DisplayObject& o) { return o.scaleX(); }},
        {"scaleY", 0.5, [](const DisplayObject& o) { return o.scaleY(); }},
        {"rotation", 1.25, [](const DisplayObject& o) { return o.rotation(); }},
        {"alpha", 0.25, [](const DisplayObject& o) { return o.alpha(); }},
        {"pivotX", 3, [](const DisplayObject& o) { return o.pivotX(); }},
        {"pivotY", 6, [](const DisplayObject& o) { return o.pivotY(); }},
        {"skewX", 0.1, [](const DisplayObject& o) { return o.skewX(); }},
        {"skewY", -0.1, [](const DisplayObject& o) { return o.skewY(); }},
        {"width", 30, [](const DisplayObject& o) { return o.width(); }},
        {"height", 80, [](const DisplayObject& o) { return o.height(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each property gets a fresh quad, because a rotation or skew left over from another case
        // would change the measured width and height.
        Quad q(10, 20);
        ASSERT_TRUE(q.setTweenProperty(c.name, c.value));
        // The accessor proves that the name reached the right property; the lookup by name that
        // follows proves that reading uses the same one.
        EXPECT_NEAR(c.read(q), c.value, 1e-9);
        double got = 0;
        ASSERT_TRUE(q.getTweenProperty(c.name, got));
        EXPECT_NEAR(got, c.value, 1e-9);
    }
    Quad q(10, 10);
    // "scale" writes both axes at once.
    ASSERT_TRUE(q.setTweenProperty("scale", 3));
    EXPECT_EQ(q.scaleX(), 3);
    EXPECT_EQ(q.scaleY(), 3);
    double v = 0;
    // An unknown name is reported by returning false, for writing as for reading.
    EXPECT_FALSE(q.setTweenProperty("colour", 1));
    EXPECT_FALSE(q.getTweenProperty("colour", v));
    // Alpha is clamped, rotation wrapped into [−π, π].
    q.setAlpha(4);
    EXPECT_EQ(q.alpha(), 1.0);
    q.setRotation(3 * kPi / 2);
    // 3π/2 lies beyond π, so a full turn is taken off: 3π/2 - 2π = -π/2.
    EXPECT_NEAR(q.rotation(), -kPi / 2, 1e-12);
}
