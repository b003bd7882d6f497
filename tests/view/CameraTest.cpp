/*
 * Drives a Camera by giving it target positions and reads back where it has moved its container.
 * Each setPosition call counts as one tick: the camera works out a goal from the target, the
 * look-ahead and the level's edges, then jumps there or, with easing on, goes part of the way.
 * Earlier calls influence later ones, so each case starts from a new Rig.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Sprite.hpp"
#include "view/Camera.hpp"

using quorvale::platform::Point;
using quorvale::platform::Rectangle;
using quorvale::platform::Sprite;
using quorvale::view::Camera;

namespace {

struct Rig {
    // Must stay declared before the camera, since members are initialised in that order and the
    // camera's constructor takes the container.
    std::shared_ptr<Sprite> container = std::make_shared<Sprite>();
    Camera camera;
    explicit Rig(double areaWidth = 4000, double areaHeight = 2000)
        : camera(container, Rectangle(0, 0, 1280, 720), Rectangle(0, 0, areaWidth, areaHeight)) {}
};

}  // namespace

TEST(Camera, FirstPlacementJumpsWithoutEasingAndSlidesATenthWithIt) {
    Rig still;
    still.camera.setIsTween(false);
    still.camera.setPosition({2000, 1000});
    EXPECT_DOUBLE_EQ(still.container->x(), -(2000 - 640));
    EXPECT_DOUBLE_EQ(still.container->y(), -(1000 - 360));

    Rig eased;
    eased.camera.setPosition({2000, 1000});
    // The goal is the same -1360, -640 as above, half a 1280 x 720 screen taken off the target;
    // one eased call covers a tenth of it.
    EXPECT_DOUBLE_EQ(eased.container->x(), -136);
    EXPECT_DOUBLE_EQ(eased.container->y(), -64);
}

TEST(Camera, StepsUnderOnePixelLeaveTheContainerWhereItIs) {
    struct Case {
        double gap;
        // A tenth of the gap, if that is a full pixel: 10 gives a step of 1 back towards the goal,
        // while 9 would give 0.9 and nothing moves.
        double moved;
    } cases[] = {{9, 0}, {10, -1}, {-9, 0}, {-10, 1}};
    for (const Case& c : cases) {
        Rig rig;
        // Easing is off for the placement, so the container stands exactly on its goal and the gap
        // set below is the whole distance.
        rig.camera.setIsTween(false);
        rig.camera.setPosition({2000, 1000});
        rig.camera.setIsTween(true);
        const double x = rig.container->x();
        rig.container->setX(x + c.gap);
        rig.camera.setPosition({2000, 1000});  // same target: the goal stays
        EXPECT_DOUBLE_EQ(rig.container->x(), x + c.gap + c.moved) << c.gap;
    }
}

TEST(Camera, LookAheadSettlesOnItsFixedPointAndClampsAt150) {
    struct Case {
        double speed;
        // At 54 the decay of 0.9 takes off 5.4 a tick, which steps of 3 just put back, or 1.8 for
        // each pixel. Steps of 20 would settle at 360 and are held at 150.
        double settles;
    } cases[] = {{3, 54}, {-3, -54}, {20, 150}, {-20, -150}, {0, 0}};
    for (const Case& c : cases) {
        Rig rig(100000, 2000);
        for (int i = 0; i < 400; ++i) rig.camera.setPosition({5000 + c.speed * i, 1000});
        EXPECT_NEAR(rig.camera.lookAhead(), c.settles, 1e-6) << c.speed;
    }
    // Standing still lets it decay by 0.9 a tick.
    Rig rig(100000, 2000);
    for (int i = 0; i < 400; ++i) rig.camera.setPosition({5000 + 3.0 * i, 1000});
    const double before = rig.camera.lookAhead();
    rig.camera.setPosition({5000 + 3.0 * 399, 1000});
    EXPECT_NEAR(rig.camera.lookAhead(), before * 0.9, 1e-9);
}

// The far edge is applied last. In a level 1000 wide, a target at 10 asks for 10 - 640 = -630, the
// left edge raises that to 0, and the right edge brings it down to 1000 - 1280 = -280. The
// container then stands at +280.
TEST(Camera, ViewportStaysInsideTheLevelAndTheFarEdgeWins) {
    struct Case {
        const char* name;
        double areaWidth, areaHeight;
        Point target;
        double x, y;  // the viewport sought
    } cases[] = {
        {"left and top edges", 4000, 2000, {100, 50}, 0, 0},
        {"right and bottom edges", 4000, 2000, {3990, 1990}, 4000 - 1280, 2000 - 720},
        {"a level narrower and lower than the screen", 1000, 500, {10, 10}, 1000 - 1280, 500 - 720},
        {"a level narrower, target at its right", 1000, 500, {990, 490}, 1000 - 1280, 500 - 720},
    };
    for (const Case& c : cases) {
        Rig rig(c.areaWidth, c.areaHeight);
        rig.camera.setIsTween(false);
        rig.camera.setPosition(c.target);
        EXPECT_DOUBLE_EQ(rig.camera.viewport().x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(rig.camera.viewport().y, c.y) << c.name;
        EXPECT_DOUBLE_EQ(rig.container->x(), -c.x) << c.name;
    }
    // Running left at the level's left edge: a negative look-ahead still gives viewport x 0.
    Rig rig;
    for (int i = 0; i < 50; ++i) rig.camera.setPosition({300 - 5.0 * i, 1000});
    EXPECT_LT(rig.camera.lookAhead(), 0);
    EXPECT_DOUBLE_EQ(rig.camera.viewport().x, 0);
}
