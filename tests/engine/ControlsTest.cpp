// The controls and the movements: gestures become motion requests, the tick carries them out.
#include "EngineHarness.hpp"

namespace {

using namespace engine_test;

// Starts each test with the ninja in contact with the floor. A failed assertion in SetUp makes the
// test framework skip the test body, so the tests may rely on a loaded level and a grounded ninja.
struct Controls : ::testing::Test {
    EngineHarness h;
    void SetUp() override {
        ASSERT_TRUE(h.start(groundLevel(R"(<shadow x="600" y="410"/>)"))) << h.issues.summary();
        h.tick(2);  // the ninja lands on the floor
        ASSERT_EQ(h.vevad().collisionCurrent(), Contact::Down);
    }
    double x() { return h.vevad().position().x; }
};

// The second argument of swipe separates the two gaits: 5 gives a walk that ends with the lift, 20
// a run that survives it. Ten walking ticks cover 20 units; four running ticks at factor 1.5 cover
// 30.
TEST_F(Controls, AShortSwipeWalksUntilTheLiftAndALongOneKeepsRunning) {
    const double start = x();
    h.gestures.press();
    h.gestures.swipe("right", 5);
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_WALK_RIGHT);
    h.tick(10);
    EXPECT_DOUBLE_EQ(x(), start + 10 * 2) << "walk speed, no frame-time factor";
    h.gestures.lift();
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);

    h.gestures.press();
    h.gestures.swipe("right", 20);
    h.gestures.lift();
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_RUN_RIGHT);
    const double before = x();
    h.tick(4, 1.5);
    EXPECT_DOUBLE_EQ(x(), before + 4 * 5 * 1.5) << "run speed times the frame-time factor";
    h.gestures.swipe("right", 5);  // a short swipe the way it runs changes nothing
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_RUN_RIGHT);
    h.gestures.swipe("left", 5);  // against the run: a walk
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_WALK_LEFT);
    h.gestures.press();  // a touch stops it
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
    EXPECT_EQ(h.vevad().movingDirection, Direction::None);
}

TEST_F(Controls, UpSwipesJumpFromTheGroundAndSteerInTheAir) {
    h.gestures.press();
    h.gestures.swipe("top", 20);
    EXPECT_TRUE(h.engine->upPressed());
    h.tick();
    EXPECT_LT(h.vevad().velocityY(), 0);
    // The swipes that follow depend on this: without a contact the ninja counts as airborne, so
    // they steer instead of starting a new jump.
    EXPECT_EQ(h.vevad().collisionCurrent(), Contact::None);
    h.gestures.swipe("top", 20);  // in mid-air: nothing
    EXPECT_FALSE(h.engine->upPressed());
    h.gestures.swipe("left", 5);  // a short side swipe in the air: nothing
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
    h.gestures.swipe("top_right", 20);  // a diagonal one steers at run speed, without a jump
    EXPECT_FALSE(h.engine->upPressed());
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_RUN_RIGHT);
    EXPECT_EQ(h.vevad().movingDirection, Direction::RightJump);
    EXPECT_TRUE(h.tickUntil([&] { return h.vevad().collisionCurrent() == Contact::Down; }, 200));
    EXPECT_EQ(h.vevad().movingDirection, Direction::Right) << "a landing ends the jump direction";
}

// A swipe away from the wall jumps even while the ninja rises. One toward the wall jumps only when
// the vertical speed is above 0, which means sliding down: 1 and 2 jump, 0 and -1 do not.
TEST_F(Controls, WallJumps) {
    struct Case {
        Contact wall;
        const char* swipe;
        double velocityY;
        bool jumps;
        int key;
    };
    const Case cases[] = {
        {Contact::Right, "top_left", -1, true, IEngineRules::KEY_RUN_LEFT},   // away from the wall
        {Contact::Right, "top_right", 1, true, IEngineRules::KEY_RUN_RIGHT},  // toward it while sliding down
        {Contact::Right, "top_right", -1, false, IEngineRules::KEY_NONE},     // toward it while rising
        {Contact::Left, "top_right", -1, true, IEngineRules::KEY_RUN_RIGHT},
        {Contact::Left, "top_left", 2, true, IEngineRules::KEY_RUN_LEFT},
        {Contact::Left, "top_left", 0, false, IEngineRules::KEY_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.swipe) + " " + std::to_string(c.velocityY));
        // The third row expects neither a jump nor a key right after a row that ended with both,
        // so requests must not carry over. Contact and speed are then set by hand, and no tick
        // runs that could change them before the swipe.
        h.engine->stopMotion();
        h.vevad().setCollisionCurrent(c.wall);
        h.vevad().setVelocityY(c.velocityY);
        h.gestures.press();  // on a wall a touch changes nothing
        h.gestures.swipe(c.swipe, 20);
        EXPECT_EQ(h.engine->upPressed(), c.jumps);
        EXPECT_EQ(h.engine->keyPressed(), c.key);
    }
}

// Covers two separate blocks. After a catch, swipes are ignored until the next press. Inside a
// shadow no new press is needed, but the swipe must be strong enough: 4 fails and 6 works.
TEST_F(Controls, SwipesWaitForANewTouchAfterACatchOrAShadow) {
    h.vevad().justCollidedWithShadow = true;
    h.gestures.swipe("right", 20);
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
    h.gestures.press();
    h.gestures.swipe("right", 20);
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_RUN_RIGHT);

    h.engine->stopMotion();
    // Uses the one shadow that the fixture's level contains.
    h.engine->putVevadToShadow(*h.model().shadows()[0]);
    h.gestures.swipe("right", 4);  // too weak to leave a shadow
    EXPECT_TRUE(h.vevad().freezed());
    h.gestures.swipe("right", 6);
    // The swipe unfreezes the ninja at once, while insideShadow is cleared only by the tick that
    // follows.
    EXPECT_FALSE(h.vevad().freezed());
    h.tick();
    EXPECT_FALSE(h.vevad().insideShadow()) << "the next ordinary move leaves the shadow";
}

TEST_F(Controls, SwipesFromALantern) {
    Lantern lantern;
    lantern.setBounds({300, 200, 30, 36});
    // Puts the ninja on the lantern by hand, without a collision. Ninja and lantern each hold
    // their own part of the state, so both sides are set here, and the checks after the swipe look
    // at both.
    const auto hang = [&] {
        h.vevad().onLantern = true;
        h.vevad().lanternToIgnore = &lantern;
        h.vevad().freeze();
        h.vevad().setCollisionCurrent(Contact::Lantern);
        h.vevad().setPositionState(PositionStateId::Lantern);
        lantern.attachVevad(0);
        h.vevad().move(300, 200, true);
    };
    hang();
    EXPECT_EQ(h.gestures.scheme(), "hanging");
    h.gestures.swipe("top", 20);
    EXPECT_FALSE(h.vevad().onLantern);
    EXPECT_FALSE(lantern.withVevad());
    EXPECT_TRUE(h.engine->upPressed());
    EXPECT_EQ(h.vevad().positionStateId(), PositionStateId::Normal);
    EXPECT_EQ(h.gestures.scheme(), "default");

    hang();
    // Taken after hanging and before the swipe. The sideways swipe shifts x from 300 to 290 but
    // must leave the old position as it was.
    const Vec2 old = h.vevad().positionOld();
    h.gestures.swipe("top_left", 20);
    EXPECT_EQ(h.vevad().position().x, 290) << "off to the side by 10 units";
    EXPECT_EQ(h.vevad().positionOld(), old);
    EXPECT_TRUE(h.engine->upPressed());
}

// On the ground a down swipe ends the run at once, but the request itself stays set until a tick
// finds a contact. In the air it sets the fall speed directly, before any tick.
TEST_F(Controls, ADownSwipeStopsOnSolidGroundAndFallsFasterInTheAir) {
    h.gestures.press();
    h.gestures.swipe("right", 20);
    h.gestures.swipe("bottom", 20);
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
    EXPECT_EQ(h.vevad().collisionCurrent(), Contact::None) << "resting exactly on the floor touches nothing";
    EXPECT_TRUE(h.engine->downPressed()) << "the request waits for a contact";
    h.tick(2);
    EXPECT_FALSE(h.engine->downPressed());
    EXPECT_EQ(h.vevad().collisionCurrent(), Contact::Down);

    h.gestures.swipe("top", 20);
    h.tick(3);
    // Counted just before the swipe in the air, so that sounds played earlier in the test do not
    // matter and exactly one more is expected.
    const auto strikes = std::count(h.sound.played.begin(), h.sound.played.end(), "downStrikeSound");
    h.gestures.swipe("bottom", 20);
    EXPECT_EQ(h.vevad().velocityY(), 11) << "the ninja's down-swipe speed";
    EXPECT_EQ(std::count(h.sound.played.begin(), h.sound.played.end(), "downStrikeSound"), strikes + 1);
}

// The wall scheme depends on the facing at the moment the wall state is entered: Right gives the
// right wall, and None gives the left one.
TEST_F(Controls, SwipeSchemesFollowThePositionState) {
    h.vevad().setFacing(Direction::Right);
    h.vevad().setPositionState(PositionStateId::Wall);
    EXPECT_EQ(h.gestures.scheme(), "slideOnRightWall");
    // Going through Normal makes the second entry into the wall state a real change of state, with
    // the new facing already set.
    h.vevad().setPositionState(PositionStateId::Normal);
    h.vevad().setFacing(Direction::None);
    h.vevad().setPositionState(PositionStateId::Wall);
    EXPECT_EQ(h.gestures.scheme(), "slideOnLeftWall");
    h.vevad().setPositionState(PositionStateId::Knocked);
    EXPECT_EQ(h.gestures.scheme(), "default");
}

// Each obstacle is tested alone: the dying flag is cleared before the exit flag is set, and both
// are off for the last swipe, so only its phase can explain why it is ignored.
TEST_F(Controls, GesturesChangeNothingWhileDyingOrAfterTheExit) {
    h.vevad().setDying(true);
    h.gestures.press();
    h.gestures.swipe("right", 20);
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
    h.vevad().setDying(false);
    h.vevad().reachedExit = true;
    h.gestures.swipe("right", 20);
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
    h.vevad().reachedExit = false;
    h.gestures.swipe("right", 20, "ended");  // the averaged swipe at the lift is not a command
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
}

// Both rows fit one rule: the speed first grows by half the gravity times the factor, then the
// step is the new speed times the factor. At factor 2 that is 2 + 0.5 = 2.5, and a step of 5.
TEST(Movements, TheVerticalStepAtFrameFactorsOneAndTwo) {
    // gravity 0.5 at scale 1; from a fall speed of 2.
    struct Case {
        double c;
        double dy;
        double v;
    };
    for (const Case& c : {Case{1, 2.25, 2.25}, Case{2, 5, 2.5}}) {
        SCOPED_TRACE(c.c);
        EngineHarness h;
        ASSERT_TRUE(h.start(physics(R"(<vevad x="40" y="100"/><gate x="900" y="410"/>)")));
        h.tick();  // no contact from now on
        // Set after the tick above, since that tick would change the speed through gravity.
        h.vevad().setVelocityY(2);
        const double y = h.vevad().position().y;
        h.engine->render(c.c);
        EXPECT_DOUBLE_EQ(h.vevad().position().y - y, c.dy);
        EXPECT_DOUBLE_EQ(h.vevad().velocityY(), c.v);
    }
}

// The first tick finds the wall and drops the run key but remembers the direction. The second
// enters the wall state, and once the wall ends the key comes back for the remembered side.
TEST(Movements, AWallIsSlidDownAndARunResumesWhereItEnds) {
    EngineHarness h;
    // A wall right of the ninja, its bottom 100 above the floor: the ninja slides down its face.
    ASSERT_TRUE(h.start(groundLevel(R"(<platform id="1" x="120" y="200"/>)")));
    h.vevad().move(86, 250, true);
    h.vevad().setVelocityY(1);
    h.engine->setKeyPressed(IEngineRules::KEY_RUN_RIGHT);
    h.vevad().movingDirection = Direction::Right;
    h.tick();
    EXPECT_EQ(h.vevad().collisionCurrent(), Contact::Right);
    EXPECT_EQ(h.vevad().tryToMoveToDirection, Direction::Right);
    EXPECT_EQ(h.engine->keyPressed(), IEngineRules::KEY_NONE);
    h.tick();
    EXPECT_EQ(h.vevad().positionStateId(), PositionStateId::Wall);
    EXPECT_LE(h.vevad().velocityY(), 3) << "the wall's cap";
    EXPECT_TRUE(h.tickUntil([&] { return h.engine->keyPressed() == IEngineRules::KEY_RUN_RIGHT; }, 300))
        << "past the wall's bottom the run resumes";
    EXPECT_EQ(h.vevad().positionStateId(), PositionStateId::Normal);
}

TEST(Movements, TheMagnetPullsWhatIsInsideItsRadius) {
    EngineHarness h;
    // The ninja's box centre is (60, 478); a gem of 24 x 24 at (x, 466) has its centre at (x + 12, 478).
    h.userData.magnetic = 100 * 100;
    ASSERT_TRUE(h.start(groundLevel(R"(<gem x="148" y="466"/><gem x="149" y="466"/>)")));
    Gem& inside = *h.model().gems()[0];
    Gem& outside = *h.model().gems()[1];
    // A single frame: the pulled gem goes from rest to a speed of 0.1 and moves by that same
    // amount toward the ninja.
    h.engine->render(1);
    EXPECT_DOUBLE_EQ(inside.velocity, 0.1);
    EXPECT_DOUBLE_EQ(inside.position().x, 148 - 0.1) << "exactly at the radius: pulled";
    EXPECT_EQ(outside.velocity, 0);
    EXPECT_EQ(outside.position().x, 149);
}

TEST(Movements, MonstersStandStillWhileTheNinjaDiesAndLanternsSwingOn) {
    EngineHarness h;
    ASSERT_TRUE(
        h.start(groundLevel(R"(<monster type="0" x="300" y="460"><movement>300,460,0|310,460,0</movement></monster>
                                        <lantern x="500" y="100"/>)")));
    // The monster has a path from 300 to 310, so it has somewhere to go, and its unchanged
    // position shows that dying holds it back.
    h.vevad().setDying(true);
    // A copy, not a reference, so the comparison after the ticks is with the old position.
    const Vec2 monster = h.model().monsters()[0]->position();
    const double angle = h.model().lanterns()[0]->angleW;
    h.tick(3);
    EXPECT_EQ(h.model().monsters()[0]->position(), monster);
    EXPECT_NE(h.model().lanterns()[0]->angleW, angle);
}

}  // namespace
