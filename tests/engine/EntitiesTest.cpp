// World entities: moves and their history, doors on the clock, picture variants, crates.
#include "EngineTestSupport.hpp"
#include "engine/entities/Crate.hpp"
#include "engine/entities/Platform.hpp"
#include "engine/entities/Switcher.hpp"
#include "engine/entities/SwitcherDoor.hpp"

namespace {

using namespace engine_test;

// An ordinary move passes each place one slot back: the position becomes the old one, the old one
// the super-old. The correction overwrites {50, 60} while it is still only the position, so that
// point never enters the history. The box then lies at 70 + 6 = 76 and 80 + 4 = 84.
TEST(DynamicEntity, OrdinaryMovesShiftTheHistoryAndCorrectionsDoNot) {
    DynamicEntity entity;
    entity.setBoxShift({6, 4});
    entity.setBounds({0, 0, 28, 44});
    entity.move(10, 20);
    entity.move(30, 40);
    EXPECT_EQ(entity.positionSuperOld(), (Vec2{0, 0}));
    EXPECT_EQ(entity.positionOld(), (Vec2{10, 20}));
    entity.move(50, 60);
    EXPECT_EQ(entity.positionSuperOld(), (Vec2{10, 20}));
    EXPECT_EQ(entity.positionOld(), (Vec2{30, 40}));
    entity.move(70, 80, true);
    EXPECT_EQ(entity.positionOld(), (Vec2{30, 40})) << "a correction keeps the history";
    EXPECT_EQ(entity.position(), (Vec2{70, 80}));
    EXPECT_EQ(entity.bounds(), (Rect{76, 84, 28, 44})) << "the box follows at position + shift";
    EXPECT_TRUE(entity.dirty());
}

TEST(SwitcherDoor, StopsBlockingAtOnceAndLeavesHalfASecondLater) {
    Seams seams;
    SwitcherDoor door(seams.random, seams.clock);
    int animations = 0;
    door.addEventListener(SwitcherDoor::PLAY_OPEN_DOOR_ANIMATION, &animations, [&](auto&) { ++animations; });
    door.openDoor();
    EXPECT_EQ(animations, 1);
    EXPECT_TRUE(door.dying());
    EXPECT_FALSE(door.dead());
    // 0.49 and then 0.49 + 0.02 = 0.51 fall on either side of the half second, so no check rests
    // on an exact sum of floating-point times.
    seams.clock.advanceTime(0.49);
    EXPECT_FALSE(door.dead());
    seams.clock.advanceTime(0.02);
    EXPECT_TRUE(door.dead());
}

TEST(SwitcherDoor, DestroyCancelsTheOpening) {
    Seams seams;
    {
        // The inner block ends the door's life before the clock's, so the last advance runs with
        // the door gone.
        auto door = std::make_unique<SwitcherDoor>(seams.random, seams.clock);
        door->openDoor();
        door->destroy();
        EXPECT_FALSE(door->dead());
        seams.clock.advanceTime(1);
        EXPECT_FALSE(door->dead()) << "a destroyed door's opening never completes";
        // Opening again after destroy() leaves this pending opening to the destructor alone.
        door->openDoor();
    }  // freed with an opening pending: the clock must not call into it (the sanitizer build checks)
    seams.clock.advanceTime(1);
}

TEST(Platform, PictureVariants) {
    struct Case {
        const char* name;
        double r;
        const char* stored;
    };
    // The draw picks the final digit: 0.99 turns platform3a0 into platform3a2, in line with
    // floor(0.99 * 3) = 2. platform5a and platform3a1 keep their names whatever is drawn, while
    // wall_pattern1 is drawn afresh and becomes wall_pattern0 at 0.1.
    const Case cases[] = {
        {"platform3a0", 0.0, "platform3a0"},     {"platform3a0", 0.99, "platform3a2"},
        {"platform2b0", 0.6, "platform2b1"},     {"platform3b0", 0.5, "platform3b1"},
        {"wall_pattern1", 0.1, "wall_pattern0"}, {"wall_pattern0", 0.9, "wall_pattern2"},
        {"platform5a", 0.9, "platform5a"},       {"platform3a1", 0.9, "platform3a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a single value in the script, each draw gives c.r, however many the platform makes.
        ScriptedRandom random({c.r});
        Platform platform(random);
        platform.setTextureName(c.name);
        EXPECT_EQ(platform.textureName(), c.stored);
    }
}

TEST(Crate, DrawsItsWeaponFromTheList) {
    // 0.5 lands on the middle of three names, floor(0.5 * 3) = 1, and on the only name of a list
    // of one. Without params the crate holds the club.
    ScriptedRandom random({0.5});
    Crate plain(random);
    EXPECT_EQ(plain.swordSKU(), "sword_hit_club");
    auto params = parseXml(R"(<params swords="sword_hit_axe,sword_hit_knife,sword_time_laserbeam"/>)");
    Crate crate(random);
    crate.parseParams(params->first_child(), 2);
    EXPECT_EQ(crate.swordSKU(), "sword_hit_knife");
    auto single = parseXml(R"(<params swords="sword_hit_leg"/>)");
    Crate one(random);
    one.parseParams(single->first_child(), 2);
    EXPECT_EQ(one.swordSKU(), "sword_hit_leg");

    int opened = 0;
    crate.addEventListener(Crate::PLAY_OPEN_ANIMATION, &opened, [&](auto&) { ++opened; });
    crate.playOpenAnimation();
    EXPECT_TRUE(crate.opened());
    EXPECT_EQ(opened, 1);
}

TEST(Switcher, StaysPulled) {
    Switcher switcher;
    int pulls = 0;
    switcher.addEventListener(Switcher::PLAY_PULL_SWITCH_ANIMATION, &pulls, [&](auto&) { ++pulls; });
    // The pull is announced during the call and, unlike an opened door, the switcher lives on.
    switcher.pullSwitch();
    EXPECT_TRUE(switcher.pulled());
    EXPECT_EQ(pulls, 1);
    EXPECT_FALSE(switcher.dead());
}

TEST(WorldEntity, DestroyReleasesOnce) {
    WorldEntity entity;
    entity.setTextureName("gem");
    // Set beforehand so that the false after destroy() shows a reset and not the starting value.
    entity.setDead(true);
    int heard = 0;
    entity.addEventListener("x", &heard, [&](auto&) { ++heard; });
    entity.destroy();
    EXPECT_TRUE(entity.destroyed());
    EXPECT_TRUE(entity.textureName().empty());
    // NaN is unequal even to itself, so only isnan can check for it.
    EXPECT_TRUE(std::isnan(entity.scaleX()));
    EXPECT_FALSE(entity.dead());
    entity.dispatchEventWith("x");
    EXPECT_EQ(heard, 0) << "a destroyed entity keeps no listeners";
}

}  // namespace
