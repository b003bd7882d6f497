// The collision response on hand-made levels: landings, the half-way step, one-way platforms, walls
// and ceilings with their probes, and every other overlap handed to the rules, in the tick's order.
#include <cmath>

#include "LevelTestSupport.hpp"
#include "engine/collisions/CollisionsManager.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/rules/IEngineRules.hpp"

namespace {

using namespace engine_test;

// Whole coordinates must print without decimals, since the expected calls spell them out, as in
// "killMonster 0 190,210".
std::string point(double x, double y) { return formatNumber(x) + "," + formatNumber(y); }

// Records every rule operation in order and applies only what the response relies on: the monk's
// store marks the monk, a hit costs a life (the last one makes the ninja dying, with no guard of its
// own), the fall area makes it dying, the exit sets reachedExit, a shadow becomes the current one and
// the command state is held here.
class RecordingRules final : public IEngineRules {
public:
    // Keeps a reference to the ninja, so the ninja must outlive the rules; in Response both belong
    // to one object, with the level that owns the ninja declared first.
    explicit RecordingRules(Vevad& vevad) : vevad_(vevad) {}

    void vevadTakeScroll(const Vec2& p) override { calls.push_back("vevadTakeScroll " + point(p.x, p.y)); }
    void vevadTakeHourglass() override { calls.push_back("vevadTakeHourglass"); }
    void gemPickedUp() override { calls.push_back("gemPickedUp"); }
    // The mark left here is what keeps a second tick at the same monk quiet. The collision manager
    // clears it once a tick finds the ninja elsewhere, so the test double sets it but has no code
    // to reset it.
    void vevadHitMonk(Monk& monk) override {
        calls.push_back("vevadHitMonk");
        vevad_.monkToIgnore = &monk;
    }
    void vevadHitSwitcher(const std::string& color) override { calls.push_back("vevadHitSwitcher " + color); }
    void vevadGetToFallDeathArea() override {
        calls.push_back("vevadGetToFallDeathArea");
        vevad_.setDying(true);
    }
    // The life is taken before the test, so the hit that brings the count from 1 to 0 is the fatal
    // one. Because there is no guard against an already dying ninja, a surplus hit in the same
    // tick would show up in the recorded calls instead of being swallowed here.
    void hitVevad(Monster& monster) override {
        calls.push_back("hitVevad " + monster.type());
        if (--data.lives <= 0) vevad_.setDying(true);
    }
    void killMonster(const std::string& type, const Vec2& p) override {
        calls.push_back("killMonster " + type + " " + point(p.x, p.y));
    }
    // Records the strikes left at the moment of the call. An empty hand and a weapon with no
    // strikes left both print 0, so tests that must tell them apart look at currentWeapon()
    // afterwards.
    void updateWeapon() override {
        const WeaponBase* weapon = vevad_.currentWeapon();
        calls.push_back("updateWeapon " + std::to_string(weapon ? weapon->strikes : 0));
    }
    void vevadTakeCrate(Crate& crate) override { calls.push_back("vevadTakeCrate " + crate.swordSKU()); }
    void vevadReachedExit(double x, double y) override {
        calls.push_back("vevadReachedExit " + point(x, y));
        vevad_.reachedExit = true;
    }
    // Stores the given shadow on every call, including the one made when the ninja leaves.
    // Clearing the current shadow is therefore left to the manager, after this call returns.
    void putVevadToShadow(Shadow& shadow, bool) override {
        calls.push_back("putVevadToShadow");
        vevad_.setCurrentShadow(&shadow);
    }
    void darkBG(bool state) override { calls.push_back(std::string("darkBG ") + (state ? "true" : "false")); }
    void sendShowFueStep(const std::string& id) override { calls.push_back("sendShowFueStep " + id); }
    void trackFueStep(int step, const std::string& name) override {
        calls.push_back("trackFueStep " + std::to_string(step) + " " + name);
    }
    void removeVevadFromLantern(Lantern*) override { calls.push_back("removeVevadFromLantern"); }
    // Clears the pressed key and also the ninja's moving direction, while resetSideMotion below
    // clears the key alone. The wall tests depend on that difference: after a push the ninja may
    // still count as heading into the wall.
    void stopMotion() override {
        calls.push_back("stopMotion");
        key = KEY_NONE;
        vevad_.movingDirection = Direction::None;
    }
    void resetSideMotion() override {
        calls.push_back("resetSideMotion");
        key = KEY_NONE;
    }
    // The manager reads its commands through these three methods and writes the down request back
    // through the setter, so a test can set key or down before a tick and see afterwards whether
    // the request was used up.
    int keyPressed() const override { return key; }
    bool downPressed() const override { return down; }
    void setDownPressed(bool value) override { down = value; }
    const LevelUserData& userData() const override { return data; }

    std::vector<std::string> calls;
    LevelUserData data;
    int key = KEY_NONE;
    bool down = false;

private:
    Vevad& vevad_;
};

// A level with the response wired to recording rules. The ninja's box is 28 x 44 at scale 1, offset
// (6, 4) from its position; the helpers place it by its box.
struct Response {
    // Members are initialised in the order they are declared, and each one uses those above it:
    // the ninja comes from the level's model, the rules refer to the ninja, the collisions to the
    // model and the manager to the collisions. Reordering them would hand out references to
    // objects not yet built.
    Level level;
    Vevad& vevad;
    RecordingRules rules;
    Collisions collisions{level.model};
    CollisionsManager manager{collisions};

    explicit Response(const std::vector<Block>& blocks, const std::string& others = "", double scale = 1,
                      const std::string& attributes = R"(width="1000" height="600")")
        : level(blocks, others, scale, attributes), vevad(*level.model.vevad()), rules(vevad) {
        manager.init(level.model, rules, level.seams.context);
        // placeBox and moveBox do not touch the contact state, so it is set here once to give
        // every test the same start, off the ground and off any wall. Tests that need another
        // start set it themselves.
        vevad.setCollisionCurrent(Contact::None);
    }

    const Rect& box() const { return vevad.bounds(); }
    // Turns a wanted box corner into the position that yields it. At scale 1 a box left of 271
    // gives x = 271 - 6 = 265. The shift is read from the ninja, so the same call works at scale
    // 2, where it is (12, 8).
    Vec2 positionOf(double boxLeft, double boxTop) const {
        return {boxLeft - vevad.boxShift().x, boxTop - vevad.boxShift().y};
    }
    // Puts the box there as if the ninja had stood there last tick too.
    void placeBox(double left, double top, double velocityY = 0) {
        // The old position is set to the new one as well, so the tick sees no motion to divide
        // into half-way steps. The contact state and the list of ignored platforms stay as they
        // were.
        const Vec2 at = positionOf(left, top);
        vevad.move(at.x, at.y, true);
        vevad.setPositionOld(at);
        vevad.setVelocityY(velocityY);
    }
    // One tick's motion of the box, an ordinary move from where it is.
    void moveBox(double left, double top, double velocityY) {
        // Unlike placeBox this leaves the last position as the old one, which gives the response a
        // path to search back along. It does not integrate the velocity: the caller passes a speed
        // that should agree with the distance, or one that differs on purpose, as in the probe
        // test.
        const Vec2 at = positionOf(left, top);
        vevad.move(at.x, at.y);
        vevad.setVelocityY(velocityY);
    }
    // Runs the whole collision pass. Keeping the ninja inside the level's sides is not part of it;
    // a test calls keepVevadInsideArea separately.
    void tick() { manager.processCollisions(); }
    // Compares addresses, so it answers for this very platform and not for one with equal
    // measures.
    bool ignores(Platform& platform) const {
        const auto& list = vevad.platformsToIgnore;
        return std::find(list.begin(), list.end(), &platform) != list.end();
    }
};

// Builds a weapon through deserialize, the way a configured one is made. The strikes start at
// hits, so a weapon made with 3 reports 2 after one strike. The texture name is derived from the
// key so that the lantern test can tell the two apart.
WeaponBase weapon(const std::string& key, int hits) {
    SwordConfig config;
    config.key = key;
    config.texture = key + "Texture";
    config.hits = hits;
    WeaponBase made;
    made.deserialize(config);
    return made;
}

// --- Platforms ------------------------------------------------------------------------------------------

TEST(CollisionResponse, AFastFallLandsFlushWhereverItsHalfWayStepsEnd) {
    struct Case {
        const char* what;
        double fromBottom, toBottom;
    };
    // The floor's top is at 300. In the first case the midpoint of 296 and 302 is 299, which is
    // clear, so the end at 302 is used and lifted by 2. In the second the midpoint of 296 and 312
    // is 304, still 4 deep; the next, between 296 and 304, is 300, which only touches the edge, so
    // the box goes back to 304 and is lifted from there.
    const Case cases[] = {
        {"6 down, 2 deep: the midpoint touches nothing, back to the end and land", 296, 302},
        {"16 down, 12 deep: the midpoint is still deep, the next one touches nothing", 296, 312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Response r({{0, 300, 400, 30}});
        r.placeBox(100, c.fromBottom - 44, 0);
        // The floor starts out on the ignore list although it is solid. The landing must happen
        // all the same, and the list must be empty after the tick.
        r.vevad.platformsToIgnore.push_back(&r.level.platform(0));
        r.moveBox(100, c.toBottom - 44, c.toBottom - c.fromBottom);
        r.tick();
        EXPECT_EQ(r.box().bottom(), 300);
        EXPECT_EQ(r.box().x, 100);
        EXPECT_EQ(r.vevad.velocityY(), 0);
        EXPECT_EQ(r.vevad.collisionCurrent(), Contact::Down);
        EXPECT_TRUE(r.vevad.platformsToIgnore.empty());
    }
}

TEST(CollisionResponse, SeveralLandingsInOneCheckLiftOnlyByTheDeepest) {
    // Three floors side by side under the box (left 31, bottom 100), listed in the order of the depths.
    const std::vector<std::vector<double>> orders = {{2, 5}, {5, 2}, {5, 2, 4}, {4}};
    for (const auto& depths : orders) {
        SCOPED_TRACE(::testing::PrintToString(depths));
        std::vector<Block> floors;
        const double lefts[] = {31, 40, 50};
        const double widths[] = {9, 10, 9};
        for (std::size_t i = 0; i < depths.size(); ++i) floors.push_back({lefts[i], 100 - depths[i], widths[i], 10});
        Response r(floors);
        r.placeBox(31, 56, 3);
        // Makes sure that each floor really gives a contact of its own; otherwise the check below
        // could pass with a single floor doing all the work.
        ASSERT_EQ(r.collisions.getCollisions(r.vevad).size(), depths.size());
        r.manager.checkPlatformsCollisions();
        EXPECT_EQ(r.box().bottom(), 100 - *std::max_element(depths.begin(), depths.end()));
        EXPECT_EQ(r.vevad.collisionCurrent(), Contact::Down);
    }
}

TEST(CollisionResponse, JumpingUpThroughAOneWayPlatformThenLandingOnIt) {
    // The fifth value of the block makes the platform one-way. It spans 300 to 315.
    Response r({{0, 300, 400, 15, 1}});
    Platform& oneWay = r.level.platform(0);
    r.placeBox(100, 312, -10);
    // The feet go from 346 down to 306 in these five steps, so the last one still has them 6 deep
    // in the platform. That overlap looks like a landing by depth alone; the ignore list is what
    // lets the ninja rise on.
    for (double top = 302; top >= 262; top -= 10) {  // head in, through, feet still inside
        SCOPED_TRACE(top);
        r.moveBox(100, top, -10);
        r.tick();
        EXPECT_EQ(r.box().y, top) << "passed, not pushed";
        EXPECT_TRUE(r.ignores(oneWay));
    }
    // The feet are now at 296, above the top at 300. The first check without an overlap must drop
    // the platform from the ignore list, or the fall that follows would go straight through it.
    r.moveBox(100, 252, -4);  // clear above it
    r.tick();
    EXPECT_TRUE(r.vevad.platformsToIgnore.empty());
    EXPECT_EQ(r.vevad.collisionCurrent(), Contact::None);
    r.moveBox(100, 258, 6);  // falling back onto it
    r.tick();
    EXPECT_EQ(r.box().bottom(), 300);
    EXPECT_EQ(r.vevad.collisionCurrent(), Contact::Down);
}

TEST(CollisionResponse, ADownSwipeDropsThroughAOneWayPlatformButNotThroughASolidOne) {
    Response r({{0, 300, 400, 15, 1}, {500, 300, 400, 30}});
    Platform& oneWay = r.level.platform(0);
    // The box is 44 tall, so a top of 256 puts the feet at exactly 300. Touching edges do not
    // count as an overlap, which is how a standing ninja can have a check with no contact at all.
    // The down request has to survive such a check, or a swipe made at that moment would be lost.
    r.placeBox(100, 256);  // resting exactly on it: no contact
    r.vevad.setCollisionCurrent(Contact::Down);
    r.rules.down = true;
    r.manager.checkPlatformsCollisions();
    EXPECT_TRUE(r.rules.down) << "a check without contacts leaves the request pending";

    r.moveBox(100, 257, 0.5);  // sinks 1 in the next tick
    r.tick();
    EXPECT_TRUE(r.ignores(oneWay));
    EXPECT_FALSE(r.rules.down) << "cleared at the end of the check";
    EXPECT_EQ(r.box().bottom(), 301) << "no landing";
    // The drop goes on without the request at 306, because the platform is already on the ignore
    // list. At 320 a second request comes in mid-drop; it must neither stop the fall nor play the
    // strike sound again, as the single sound counted below shows.
    for (double bottom : {306.0, 320.0}) {
        r.rules.down = bottom == 320;  // another swipe while dropping through
        r.moveBox(100, bottom - 44, 5);
        r.tick();
        EXPECT_EQ(r.box().bottom(), bottom) << "falls on through it";
    }
    // The head at 316 has passed the platform's underside at 315, so there is no overlap left and
    // the platform is forgotten.
    r.moveBox(100, 316, 5);  // below it
    r.tick();
    EXPECT_TRUE(r.vevad.platformsToIgnore.empty());
    EXPECT_EQ(r.level.seams.sound.played, std::vector<std::string>{"downStrikeSound"});

    // On a solid floor the request is used up by the same check, but the ninja lands, from 301
    // back to 300, and no second sound is played.
    r.placeBox(600, 257, 0.5);  // on the solid floor, sunk 1
    r.vevad.setCollisionCurrent(Contact::Down);
    r.rules.down = true;
    r.manager.checkPlatformsCollisions();
    EXPECT_EQ(r.box().bottom(), 300) << "lands";
    EXPECT_FALSE(r.rules.down);
    EXPECT_EQ(r.level.seams.sound.played.size(), 1u);
}

TEST(CollisionResponse, ARightWallPushesTheNinjaOutAndHoldsItWhileItPushesOn) {
    Response r({{300, 0, 50, 600}});
    r.rules.key = IEngineRules::KEY_RUN_RIGHT;
    r.vevad.movingDirection = Direction::Right;
    r.placeBox(273.5, 100);
    // The position goes from x = 268.5 to 265, which puts the right edge at 299, one unit clear of
    // the wall at 300. The previous x was 267.5, so the push carries the ninja back beyond it;
    // that must not be taken for a move to the left, which would turn the ninja round.
    r.moveBox(274.5, 100, 0);  // right edge 302.5: 2 deep
    ASSERT_EQ(r.vevad.facing(), Direction::Right);
    r.tick();
    EXPECT_EQ(r.vevad.position().x, 265) << "3 to the left, to a whole number";
    EXPECT_EQ(r.vevad.positionOld().x, 265);
    EXPECT_EQ(r.vevad.facing(), Direction::Right) << "pushed back past its previous x, still facing the wall";
    EXPECT_EQ(r.rules.calls, std::vector<std::string>{"resetSideMotion"});
    EXPECT_EQ(r.rules.key, IEngineRules::KEY_NONE);
    EXPECT_EQ(r.vevad.tryToMoveToDirection, Direction::Right);
    EXPECT_EQ(r.vevad.collisionCurrent(), Contact::Right);

    // After the push the box no longer overlaps the wall, so the contact in these ticks is kept by
    // the moving direction alone. A direction away from the wall ends it in the next tick.
    for (Direction into : {Direction::Right, Direction::RightJump}) {
        r.vevad.movingDirection = into;
        r.tick();
        EXPECT_EQ(r.vevad.collisionCurrent(), Contact::Right) << "still heading into it";
    }
    r.vevad.movingDirection = Direction::Left;
    r.tick();
    EXPECT_EQ(r.vevad.collisionCurrent(), Contact::None);
}

TEST(CollisionResponse, TheLevelsSidesHoldTheNinjaWhereNoWallDoes) {
    // The level is 990 wide, 33 cells; a wall lies just outside its right side, in no cell of the grid.
    struct Case {
        const char* what;
        double fromLeft, toLeft;  // the box's left edge last tick and now
        int key;
        double expectedLeft;
        bool keyReleased;
    };
    // The box is 28 wide, so the furthest left edge is 990 - 28 = 962. Running to 965 is pulled
    // back to 962 and the key is released; arriving at 962 exactly is no crossing, so the key
    // stays. When the ninja is carried past the left side with the right key held, it is put back
    // to 0 but keeps the key, which already leads it inside.
    const Case cases[] = {
        {"running right past the right side", 958, 965, IEngineRules::KEY_RUN_RIGHT, 962, true},
        {"walking right onto it exactly", 960, 962, IEngineRules::KEY_WALK_RIGHT, 962, false},
        {"walking left past the left side", 1, -1, IEngineRules::KEY_WALK_LEFT, 0, true},
        {"running left past it", 3, -2, IEngineRules::KEY_RUN_LEFT, 0, true},
        {"carried past it with the key the other way", 2, -4, IEngineRules::KEY_RUN_RIGHT, 0, false},
        {"inside", 500, 505, IEngineRules::KEY_RUN_RIGHT, 505, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Response r({{0, 300, 990, 30}, {990, 60, 30, 240}}, "", 1, R"(width="990" height="600")");
        r.rules.key = c.key;
        r.placeBox(c.fromLeft, 257);
        r.moveBox(c.toLeft, 257, 1);  // 1 deep in the floor
        const Direction facing = r.vevad.facing();
        r.tick();
        // The wall at 990 does overlap a box that reaches 993, yet the tick leaves x alone,
        // because that wall lies outside the grid. This proves that the correction checked next
        // comes from keepVevadInsideArea.
        ASSERT_EQ(r.box().x, c.toLeft) << "no wall pushed it";
        ASSERT_EQ(r.box().bottom(), 300);
        // Forgets what the tick recorded, so that the count below holds just the call made for a
        // released key.
        r.rules.calls.clear();
        r.manager.keepVevadInsideArea();
        EXPECT_EQ(r.box().x, c.expectedLeft);
        EXPECT_GE(r.box().left(), 0);
        EXPECT_LE(r.box().right(), 990);
        EXPECT_EQ(r.rules.key, c.keyReleased ? IEngineRules::KEY_NONE : c.key);
        EXPECT_EQ(r.rules.calls.size(), c.keyReleased ? 1u : 0u);
        // When the ninja is held at a side, its old x is set to the corrected one too; otherwise
        // the old x of the ordinary move must remain.
        const bool held = c.expectedLeft != c.toLeft;
        EXPECT_EQ(r.vevad.positionOld().x, held ? r.vevad.position().x : r.positionOf(c.fromLeft, 0).x);
        EXPECT_EQ(r.vevad.facing(), facing);
        EXPECT_EQ(r.vevad.collisionCurrent(), Contact::Down) << "it stands on, it does not cling to the side";
    }
}

TEST(CollisionResponse, ContactsNoLargerThanTheToleranceAreIgnored) {
    // Scale 2: the tolerance is 6 world units, the ninja's box (200, 200) 56 x 88 at offset (12, 8).
    struct Case {
        const char* what;
        Block block;  // level units
        Contact before;
        double boxLeft, boxBottom;
        Contact after;
    };
    // At scale 2 the box spans 200 to 256 across and 200 to 288 down. A block 3 high becomes 6
    // world units, which is not above the tolerance; 3.5 becomes 7 and makes a wall, 2 deep, that
    // pushes the box to 197. The floor at level x 83 ends at 206 and so lies 6 under the box: too
    // narrow while the ninja is on a wall, but enough to land on when it is not. The width limit
    // therefore belongs to the wall state.
    const Case cases[] = {
        {"a side contact 6 tall", {127, 120, 20, 3}, Contact::None, 200, 288, Contact::None},
        {"a side contact 7 tall is a wall", {127, 120, 20, 3.5}, Contact::None, 197, 288, Contact::Right},
        {"on a wall, a floor 6 wide", {83, 143, 20, 10}, Contact::Right, 200, 288, Contact::Right},
        {"on a wall, a floor 7 wide is landed on", {83.5, 143, 20, 10}, Contact::Right, 200, 286, Contact::Down},
        {"off the wall, a floor 6 wide is landed on", {83, 143, 20, 10}, Contact::None, 200, 286, Contact::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Response r({c.block}, "", 2);
        r.vevad.movingDirection = Direction::Right;
        r.vevad.setCollisionCurrent(c.before);
        r.placeBox(200, 200, 1);
        r.manager.checkPlatformsCollisions();
        EXPECT_EQ(r.box().x, c.boxLeft);
        EXPECT_EQ(r.box().bottom(), c.boxBottom);
        EXPECT_EQ(r.vevad.collisionCurrent(), c.after);
    }
}

TEST(CollisionResponse, WallsBehindTheMotionAreIgnoredAndADropThroughLeavesTheWall) {
    // Walls 2 deep on the right (left edge 300) or on the left (right edge 200) of the box.
    struct Case {
        bool rightWall;
        Direction direction;
        bool down;
        double boxLeft;  // after; the box starts at 274 or 198
        Contact after;
    };
    // A push leaves a gap of one unit beyond the depth: 2 deep on the right takes the box from 274
    // to 271, and on the left from 198 to 201. Heading away from the wall, by run or jump, means
    // no push and no contact, so the ninja can leave a wall that it still overlaps. Standing still
    // counts as not heading away.
    const Case cases[] = {
        {true, Direction::Right, false, 271, Contact::Right},
        {true, Direction::None, false, 271, Contact::Right},
        {true, Direction::Left, false, 274, Contact::None},
        {true, Direction::LeftJump, false, 274, Contact::None},
        {false, Direction::Left, false, 201, Contact::Left},
        {false, Direction::Right, false, 198, Contact::None},
        {false, Direction::RightJump, false, 198, Contact::None},
        {true, Direction::Right, true, 271, Contact::None},  // pushed, but not held while dropping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rightWall << " " << directionName(c.direction) << " " << c.down);
        Response r({c.rightWall ? Block{300, 0, 50, 600} : Block{150, 0, 50, 600}});
        r.vevad.movingDirection = c.direction;
        r.rules.down = c.down;
        r.placeBox(c.rightWall ? 274 : 198, 100);
        r.manager.checkPlatformsCollisions();
        EXPECT_EQ(r.box().x, c.boxLeft);
        EXPECT_EQ(r.vevad.collisionCurrent(), c.after);
    }
}

TEST(CollisionResponse, AOneWayPlatformMetFromTheSideIsPassedUnlessTheNinjaFallsOntoIt) {
    // The platform (100, 300) 100 x 15; the box overlaps its left end by 10.
    struct Case {
        const char* what;
        double boxTop;
        double velocityY;
        bool ignored;
        double boxBottomAfter;
    };
    // The platform's whole height of 15 lies inside the box in these cases, hence the full
    // contact. Only a fall with the head above the platform catches it, and the lift is that
    // height: the feet go from 324 to 309, not all the way up to the top at 300.
    const Case cases[] = {
        {"rising past it", 280, -3, true, 324},
        {"level with it", 280, 0, true, 324},
        {"falling with its head inside it", 305, 3, true, 349},
        {"falling past its side: caught, lifted by the overlap's height", 280, 3, false, 309},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Response r({{100, 300, 100, 15, 1}});
        r.placeBox(82, c.boxTop, c.velocityY);
        // Checks the setup: the overlap has to be reported as one full contact, since a contact
        // seen as a landing or a side would take another path through the response.
        const ContactList contacts = r.collisions.getCollisions(r.vevad);
        ASSERT_EQ(contacts.size(), 1u);
        ASSERT_EQ(contacts[0].collisionType, Contact::Full);
        r.manager.checkPlatformsCollisions();
        EXPECT_EQ(r.ignores(r.level.platform(0)), c.ignored);
        EXPECT_EQ(r.box().bottom(), c.boxBottomAfter);
    }
}

TEST(CollisionResponse, ACeilingPushesDownByTheDepthRoundedUpAndStartsTheFall) {
    // Hitting the ceiling turns the rise into a slow fall. A fast rise of -5 becomes 1, not 5, and
    // a slow one of -0.5 becomes 0.5.
    for (const auto& [rising, after] : {std::pair{-5.0, 1.0}, std::pair{-0.5, 0.5}}) {
        Response r({{0, 0, 400, 100}});
        // The position's y is 96.8 - 4 = 92.8. The depth of 3.2 is rounded up to 4, giving 96.8,
        // which is cut to 96, and the box then starts at exactly 100, flush with the ceiling's
        // underside.
        r.placeBox(100, 96.8, rising);  // 3.2 deep
        r.manager.checkPlatformsCollisions();
        EXPECT_EQ(r.vevad.position().y, 96) << "down by 4, truncated";
        EXPECT_EQ(r.box().y, 100);
        EXPECT_EQ(r.vevad.velocityY(), after);
    }
}

TEST(CollisionResponse, WallAndCeilingProbesAmongSeveralContacts) {
    // A rising run or jump to the right meets a ceiling and, at its corner, a wall, 3 deep into each.
    // The ceiling is real when the vertical move alone reaches it; the wall when the side move does.
    struct Case {
        bool followJumps;
        Direction direction;
        double velocityY;
        double boxLeft;
        double boxTop;
        Contact contact;
    };
    // The probes start from the previous box, whose top is 105. A velocity of -8 takes it to 97,
    // inside the ceiling, so the box is pushed down to 100. A velocity of -4 takes it to 101,
    // clear of it, so the top stays at 97 although the box overlaps the ceiling. Sideways, a probe
    // to the right meets the wall and moves the box from 275 to 271; a probe to the left misses it
    // and leaves the box in place.
    const Case cases[] = {
        {false, Direction::RightJump, -8, 275, 100, Contact::None},  // the jump probes to the left
        {true, Direction::RightJump, -8, 271, 100, Contact::Right},
        {false, Direction::Right, -8, 271, 100, Contact::Right},
        {true, Direction::Right, -8, 271, 100, Contact::Right},
        {true, Direction::RightJump, -4, 271, 97, Contact::Right},  // the ceiling alone is not reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.followJumps << " " << directionName(c.direction) << " " << c.velocityY);
        Response r({{200, 0, 200, 100}, {300, 100, 50, 200}});
        // The switch is changed after the manager was initialised and still decides the outcome,
        // so the manager must read it from the shared context at the time of the check and not
        // copy it in init.
        r.level.seams.context.constants.WALL_PROBE_FOLLOWS_JUMPS = c.followJumps;
        r.vevad.movingDirection = c.direction;
        r.placeBox(270, 105);
        r.moveBox(275, 97, c.velocityY);
        // Both contacts must be there, as the probes under test matter when more than one contact
        // has to be told apart.
        ASSERT_EQ(r.collisions.getCollisions(r.vevad).size(), 2u);
        r.manager.checkPlatformsCollisions();
        EXPECT_EQ(r.box().x, c.boxLeft);
        EXPECT_EQ(r.box().y, c.boxTop);
        EXPECT_EQ(r.vevad.collisionCurrent(), c.contact);
    }
}

// --- Everything else ------------------------------------------------------------------------------------

TEST(CollisionResponse, ATickHandsItsFindingsToTheRulesInItsFixedOrder) {
    // Everything at the gate (box 910,400 50x90), the ninja in the middle, the gate open.
    const char* everything = R"(
        <lantern x="915" y="415"/><monk x="915" y="415"/><fallDeathArea box="900,400,100,100"/>
        <switcher color="red" x="915" y="415"/><monster type="0" x="915" y="415"><movement>915,415,0</movement></monster>
        <shadow x="900" y="400"/><gem x="925" y="425"/><scroll x="925" y="425"/><hourglass x="925" y="425"/>
        <crate x="915" y="415"/><fue id="fueStepShadow" x="900" y="400" box="0,0,100,100"/>)";
    Response r({}, everything);
    r.level.model.setGateIsOpened(true);
    r.vevad.addWeapon(weapon("sword_hit_axe", 3));
    r.placeBox(920, 420);
    r.tick();
    // The fall area makes the ninja dying early in this list, yet everything after it in the same
    // tick is still handed over. The monster is struck and not left to hit, because the ninja
    // holds a weapon. The extra parentheses around the list keep the macro from splitting it at
    // its commas.
    EXPECT_EQ(r.rules.calls,
              (std::vector<std::string>{"stopMotion",  // the lantern
                                        "vevadHitMonk", "vevadGetToFallDeathArea", "vevadHitSwitcher red",
                                        "killMonster 0 915,415", "updateWeapon 2", "darkBG true", "putVevadToShadow",
                                        "gemPickedUp", "vevadTakeScroll 925,425", "vevadTakeHourglass",
                                        "vevadTakeCrate sword_hit_club", "vevadReachedExit 900,400",
                                        "sendShowFueStep fueStepShadow"}));

    // A gem and the gate: the gem first; a closed gate is not looked at.
    Response closed({}, R"(<gem x="925" y="425"/>)");
    closed.placeBox(920, 420);
    closed.tick();
    EXPECT_EQ(closed.rules.calls, std::vector<std::string>{"gemPickedUp"});
}

TEST(CollisionResponse, PickUpsAreTakenAwayAndInsideAShadowOnlyTheyCount) {
    const char* around = R"(<gem x="205" y="205"/><scroll x="210" y="205"/><gem x="500" y="500"/>
        <monster type="1" x="200" y="220"><movement>200,220,0</movement></monster><monk x="200" y="200"/>)";
    Response open({}, around);
    // Fetched before the tick, because removing the touched gem moves the others to new indices.
    Gem* far = open.level.model.gems().at(1);
    open.placeBox(200, 200);
    open.tick();
    EXPECT_EQ(open.rules.calls,
              (std::vector<std::string>{"vevadHitMonk", "hitVevad 1", "gemPickedUp", "vevadTakeScroll 210,205"}));
    EXPECT_EQ(open.level.model.gems(), std::vector<Gem*>{far}) << "the touched gem left its list";
    EXPECT_TRUE(open.level.model.scrolls().empty());

    Response hidden({}, around);
    // The pointer is kept because the gem leaves its list during the tick. It can still be asked
    // afterwards whether it is dead, so leaving the list does not destroy it at once.
    Gem* touched = hidden.level.model.gems().at(0);
    hidden.vevad.setInsideShadow(true);
    hidden.placeBox(200, 200);
    hidden.tick();
    EXPECT_EQ(hidden.rules.calls, (std::vector<std::string>{"vevadTakeScroll 210,205", "gemPickedUp"}))
        << "scrolls first, then gems; no monster, no monk";
    EXPECT_TRUE(touched->dead());
}

TEST(CollisionResponse, TheMonkIsOfferedOncePerVisit) {
    Response r({}, R"(<monk x="300" y="100"/>)");
    const std::vector<std::string> once{"vevadHitMonk"};
    // Two ticks on the same spot give a single call. One tick away from the monk clears the mark,
    // and coming back is a new visit with a second call.
    r.placeBox(310, 110);
    r.tick();
    r.tick();
    EXPECT_EQ(r.rules.calls, once);
    r.placeBox(500, 110);
    r.tick();
    EXPECT_EQ(r.vevad.monkToIgnore, nullptr);
    r.placeBox(310, 110);
    r.tick();
    EXPECT_EQ(r.rules.calls, (std::vector<std::string>{"vevadHitMonk", "vevadHitMonk"}));
}

TEST(CollisionResponse, StrikesKillsAndHits) {
    struct Case {
        const char* what;
        const char* monster;  // type
        int health;
        int hits;  // of the weapon in hand; 0 for none
        int levelIndex;
        std::vector<std::string> calls;
        bool killed;
        int strikesLeft;  // -1: no weapon in hand
    };
    // A strike takes 100 health. At 100 the monster dies and one strike is used; at 150 it keeps
    // 50, the strike is used all the same and the monster hits back, with no weapon update sent. A
    // monster that cannot be killed costs no strike. The tutorial step is sent with a strike at
    // level index 2, and not when the ninja is unarmed there. A weapon with one strike is gone
    // from the hand after its kill.
    const Case cases[] = {
        {"one-strike weapon in the sword lesson",
         "0",
         100,
         1,
         2,
         {"trackFueStep 15 UseSword", "killMonster 0 190,210", "updateWeapon 0"},
         true,
         -1},
        {"three-strike weapon elsewhere", "0", 100, 3, 0, {"killMonster 0 190,210", "updateWeapon 2"}, true, 2},
        {"the monster survives the strike", "0", 150, 3, 0, {"hitVevad 0"}, false, 2},
        {"an unkillable monster", "1", 100, 3, 0, {"hitVevad 1"}, false, 3},
        {"no weapon", "0", 100, 0, 2, {"hitVevad 0"}, false, -1},
        {"a hidden teleporter", "3", 100, 3, 0, {}, false, 3},
        {"after the exit is reached", "0", 100, 0, 0, {}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Response r({}, std::string(R"(<monster type=")") + c.monster +
                           R"(" x="190" y="210"><movement>190,210,0</movement></monster>)");
        // Three lives keep a single hit from being fatal, so no case here is cut short by the
        // ninja's death.
        r.rules.data.lives = 3;
        r.rules.data.globalLevelIndex = c.levelIndex;
        Monster* monster = r.level.model.monsters().at(0);
        monster->health = c.health;
        // The case holds plain character pointers; the std::string on the right makes this compare
        // the text and not the addresses.
        if (c.monster == std::string("3")) monster->setCheckCollisions(false);
        if (c.hits > 0) r.vevad.addWeapon(weapon("sword_hit_axe", c.hits));
        r.vevad.reachedExit = c.what == std::string("after the exit is reached");
        r.placeBox(200, 220);
        r.tick();
        EXPECT_EQ(r.rules.calls, c.calls);
        EXPECT_EQ(monster->dead(), c.killed);
        EXPECT_EQ(r.level.model.monsters().empty(), c.killed);
        const WeaponBase* held = r.vevad.currentWeapon();
        EXPECT_EQ(held ? held->strikes : -1, c.strikesLeft);
        if (c.health == 150) {
            EXPECT_EQ(monster->health, 50);
        }
    }
}

TEST(CollisionResponse, OneDeathPerTickWhenSeveralMonstersTouch) {
    const char* two = R"(<monster type="1" x="200" y="230"><movement>200,230,0</movement></monster>
        <monster type="0" x="190" y="210"><movement>190,210,0</movement></monster>)";
    const char* fallArea = R"(<fallDeathArea box="0,200,1000,100"/>)";
    struct Case {
        int lives;
        bool weapon;  // the spikes cannot be struck, the other monster can
        const char* fallArea;
        std::vector<std::string> calls;
    };
    // The spikes come first in the list. With one life their hit is fatal and the second monster
    // is skipped, weapon or not; with two lives the second hit is the fatal one; with three the
    // ninja survives both with one left. The fall area comes before the monsters and already makes
    // the ninja dying: neither monster hits it then, but a weapon in hand still kills the one that
    // can be struck.
    const Case cases[] = {
        {1, false, "", {"hitVevad 1"}},
        {1, true, "", {"hitVevad 1"}},  // a dying ninja strikes no further monster
        {2, false, "", {"hitVevad 1", "hitVevad 0"}},
        {3, false, "", {"hitVevad 1", "hitVevad 0"}},
        {3, false, fallArea, {"vevadGetToFallDeathArea"}},
        {3, true, fallArea, {"vevadGetToFallDeathArea", "killMonster 0 190,210", "updateWeapon 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lives << " " << c.weapon << " " << c.fallArea);
        Response r({}, std::string(two) + c.fallArea);
        r.rules.data.lives = c.lives;
        if (c.weapon) r.vevad.addWeapon(weapon("sword_hit_axe", 3));
        r.placeBox(200, 200);
        r.tick();
        EXPECT_EQ(r.rules.calls, c.calls);
        // An empty fall area string starts with its terminating zero and so counts as false. Two
        // hits are fatal with fewer than three lives, and the fall area is fatal with any number.
        EXPECT_EQ(r.vevad.dying(), c.lives < 3 || *c.fallArea);
    }
}

TEST(CollisionResponse, AfterTheFallAreaOnlyThePlatformsAreResolved) {
    Response r({{0, 300, 400, 30}}, R"(<fallDeathArea box="0,500,1000,100"/><gem x="100" y="280"/>
        <monster type="0" x="100" y="270"><movement>100,270,0</movement></monster>)");
    // The box spans 520 to 564, inside the fall area, and the rules answer by making the ninja
    // dying. The second placement has left the area, so what is skipped there is skipped because
    // of that state.
    r.placeBox(100, 520);
    r.tick();
    EXPECT_EQ(r.rules.calls, std::vector<std::string>{"vevadGetToFallDeathArea"});
    r.placeBox(100, 258, 2);  // over the gem and the monster, 2 deep in the floor
    r.tick();
    EXPECT_EQ(r.rules.calls.size(), 1u);
    EXPECT_EQ(r.box().bottom(), 300) << "still lands";
    EXPECT_EQ(r.level.model.gems().size(), 1u);
    // The monster's distance was not even updated, although the ninja stands right on it.
    EXPECT_EQ(r.level.model.monsters().at(0)->proximityToVevad(), CollisionsManager::FAR_FROM_VEVAD);
}

TEST(CollisionResponse, CatchingALanternStartsItFromTheRunningDirection) {
    struct Case {
        int key;
        double movingDirection;  // the lantern's
        double newImpulse;
    };
    // Running gives the lantern an impulse of 2, and walking or no key gives 1. The key sets the
    // direction to the left only for a left run: walking left still starts the lantern to the
    // right.
    const Case cases[] = {
        {IEngineRules::KEY_RUN_LEFT, -1, 2},
        {IEngineRules::KEY_RUN_RIGHT, 1, 2},
        {IEngineRules::KEY_WALK_LEFT, 1, 1},
        {IEngineRules::KEY_NONE, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Response r({}, R"(<lantern x="500" y="100"/>)");
        Lantern& lantern = *r.level.model.lanterns().at(0);
        r.rules.key = c.key;
        r.vevad.addWeapon(weapon("sword_hit_axe", 3));
        r.placeBox(490, 90);
        // Set after placing the box, since a move may turn the ninja, and the lantern has to take
        // over the facing it had when it was caught.
        r.vevad.setFacing(Direction::Left);
        r.tick();
        EXPECT_EQ(lantern.movingDirection, c.movingDirection);
        EXPECT_EQ(lantern.newImpulse, c.newImpulse);
        EXPECT_TRUE(lantern.withVevad());
        EXPECT_EQ(lantern.vevadFacing(), Direction::Left);
        EXPECT_EQ(lantern.vevadSwordKey(), "sword_hit_axe");
        EXPECT_EQ(lantern.vevadSwordTexture(), "sword_hit_axeTexture");
        EXPECT_EQ(r.rules.calls, std::vector<std::string>{"stopMotion"});
        EXPECT_TRUE(r.vevad.freezed());
        EXPECT_TRUE(r.vevad.onLantern);
        EXPECT_TRUE(r.vevad.justCollidedWithLantern);
        EXPECT_EQ(r.vevad.lanternToIgnore, &lantern);
        EXPECT_EQ(r.vevad.collisionCurrent(), Contact::Lantern);
        EXPECT_EQ(r.vevad.positionStateId(), PositionStateId::Lantern);
        EXPECT_EQ(r.vevad.position(), (Vec2{500, 100})) << "at the lantern box's corner";
    }
}

TEST(CollisionResponse, ALanternJustLeftIsCaughtAgainOnlyAfterACheckWithoutLanterns) {
    Response r({}, R"(<lantern x="500" y="100"/>)");
    Lantern& lantern = *r.level.model.lanterns().at(0);
    r.placeBox(490, 90);
    r.tick();
    ASSERT_TRUE(lantern.withVevad());
    // Let go while still touching it.
    lantern.attachVevad(0, false);
    // Releases the ninja by hand, without moving it. It still overlaps the lantern, so what keeps
    // the next tick from catching it again is the mark in lanternToIgnore.
    r.vevad.onLantern = false;
    r.vevad.freeze(false);
    r.tick();
    EXPECT_FALSE(lantern.withVevad());
    // No lantern is touched here, which clears the mark; the same spot as before then leads to a
    // new catch and a second stopMotion.
    r.placeBox(600, 300);
    r.tick();
    EXPECT_EQ(r.vevad.lanternToIgnore, nullptr);
    r.placeBox(490, 90);
    r.tick();
    EXPECT_TRUE(lantern.withVevad());
    EXPECT_EQ(r.rules.calls, (std::vector<std::string>{"stopMotion", "stopMotion"}));
}

TEST(CollisionResponse, FirstUseStepsAreSentOnChangeAndTheTapHintHidesWhileStill) {
    const char* areas = R"(<fue id="fueStepTap" x="300" y="100" box="0,0,100,100"/>
        <fue id="fueStepShadow" x="600" y="100" box="0,0,100,100"/>)";
    Response r({}, areas);
    // Runs one tick at the given place and returns a copy of the calls it made, so clearing the
    // record for the next step does not change a result already returned.
    auto steps = [&](double left, Direction direction) {
        r.rules.calls.clear();
        r.placeBox(left, 120);
        r.vevad.movingDirection = direction;
        r.tick();
        return r.rules.calls;
    };
    using Calls = std::vector<std::string>;
    EXPECT_EQ(steps(100, Direction::None), Calls{"sendShowFueStep hideFUE"}) << "the first tick hides";
    EXPECT_EQ(steps(100, Direction::Right), Calls{});
    // The tap area spans 300 to 400. Entering it while moving shows the hint, standing still hides
    // it, and moving again brings it back, since each of these changes the step last sent. The
    // other area shows its step even to a ninja that stands still.
    EXPECT_EQ(steps(320, Direction::Right), Calls{"sendShowFueStep fueStepTap"});
    EXPECT_EQ(steps(320, Direction::None), Calls{"sendShowFueStep hideFUE"}) << "standing still in the tap hint";
    EXPECT_EQ(steps(330, Direction::Left), Calls{"sendShowFueStep fueStepTap"});
    EXPECT_EQ(steps(620, Direction::None), Calls{"sendShowFueStep fueStepShadow"});

    // With an area under the ninja from the start, the first tick sends that step directly,
    // without a hide before it.
    Response inside({}, areas);
    inside.placeBox(620, 120);
    inside.tick();
    EXPECT_EQ(inside.rules.calls, Calls{"sendShowFueStep fueStepShadow"}) << "starting in an area";
    Response none({});
    none.tick();
    EXPECT_EQ(none.rules.calls, Calls{}) << "a level without areas sends no step";
}

TEST(CollisionResponse, ShadowsAreEnteredOnceAndLeft) {
    Response r({}, R"(<shadow x="300" y="100"/>)");  // box 310,110 60x80
    Shadow* shadow = r.level.model.shadows().at(0);
    r.placeBox(320, 120);
    r.tick();
    EXPECT_EQ(r.rules.calls, (std::vector<std::string>{"darkBG true", "putVevadToShadow"}));
    EXPECT_TRUE(r.vevad.justCollidedWithShadow);
    // Cleared by hand so that the next tick would be seen setting it again. Staying in the current
    // shadow must make no calls and leave the flag alone.
    r.vevad.justCollidedWithShadow = false;
    r.tick();
    EXPECT_FALSE(r.vevad.justCollidedWithShadow) << "its own shadow is not new";
    // Leaving calls the same rule as entering and then lights the background, the reverse of the
    // order on the way in. The shadow stays in the world, so it can be entered again.
    r.placeBox(500, 120);
    r.tick();
    EXPECT_EQ(r.rules.calls,
              (std::vector<std::string>{"darkBG true", "putVevadToShadow", "putVevadToShadow", "darkBG false"}));
    EXPECT_EQ(r.vevad.currentShadow(), nullptr);
    EXPECT_FALSE(shadow->dead());
}

TEST(CollisionResponse, SwitchesArePulledOnceAndCratesGiveOrOpen) {
    Response r({}, R"(<switcher color="red" x="300" y="100"/><switcher color="red" x="310" y="100"/>
        <switcher color="blue" x="305" y="100"/>
        <crate x="300" y="150"><params swords="sword_hit_axe"/></crate><crate x="380" y="150"/>)");
    Switcher* first = r.level.model.switchers().at(0);
    Switcher* second = r.level.model.switchers().at(1);
    Switcher* pulledBefore = r.level.model.switchers().at(2);
    // Pulled before the first tick, so touching it must bring no call. It also stays in the
    // model's list, because a switch is taken out when the ninja pulls it.
    pulledBefore->pullSwitch();
    Crate* near = r.level.model.crates().at(1);
    r.placeBox(305, 120);
    // The first tick pulls both red switches, one call each, and takes the touched crate. The
    // crate at 380 is not touched by the box, which ends at 333, but it is near enough to open.
    // The second tick must add no call and no second sound.
    r.tick();
    r.tick();
    EXPECT_EQ(r.rules.calls, (std::vector<std::string>{"vevadHitSwitcher red", "vevadHitSwitcher red",
                                                       "vevadTakeCrate sword_hit_axe"}));
    EXPECT_TRUE(first->pulled() && second->pulled());
    EXPECT_FALSE(first->dead()) << "a pulled switch stays in the world";
    EXPECT_EQ(r.level.model.switchers(), std::vector<Switcher*>{pulledBefore}) << "a pulled switch counts no more";
    EXPECT_EQ(r.level.model.crates(), std::vector<Crate*>{near});
    EXPECT_TRUE(near->opened());
    EXPECT_EQ(r.level.seams.sound.played, std::vector<std::string>{"openBox"}) << "opens once";
}

}  // namespace
