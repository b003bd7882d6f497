// Lanterns swing, catch and let go; monsters walk their paths and teleport with their views.
#include <cmath>
#include <numbers>

#include "EngineTestSupport.hpp"
#include "engine/core/EventData.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace {

using namespace engine_test;

std::unique_ptr<Lantern> lanternWith(const char* catalogueParams, const char* levelParams, double scale) {
    auto made = std::make_unique<Lantern>();
    Lantern& lantern = *made;
    auto catalogue = parseXml(catalogueParams ? catalogueParams : "<none/>");
    auto level = parseXml(levelParams ? levelParams : "<none/>");
    lantern.setBounds({0, 0, 30 * scale, 36 * scale});
    lantern.setBoxRotationShift(90);
    lantern.parseParams(catalogueParams ? catalogue->first_child() : pugi::xml_node(), scale);
    lantern.parseParams(levelParams ? level->first_child() : pugi::xml_node(), scale);
    return made;
}

// Only speedMax comes from the level; the other three must survive the second parse. That parse
// also gets scale 2, yet the length has to stay 60 * 2 = 120 and not become 240. The plain lantern
// shows what remains when both nodes are empty.
TEST(Lantern, LevelParamsOverrideTheCatalogueWhichOverridesTheDefaults) {
    auto layeredOwner = lanternWith(R"(<params speedMax="0.05" angleMax="45" accel="0.002" length="60"/>)",
                                    R"(<params speedMax="0.08"/>)", 2);
    Lantern& layered = *layeredOwner;
    EXPECT_EQ(layered.speedMax, 0.08);
    EXPECT_EQ(layered.rotateMax, 45);
    EXPECT_EQ(layered.speedAcceleration, 0.002);
    EXPECT_EQ(layered.lanternLength(), 120) << "scaled once";
    auto plainOwner = lanternWith(nullptr, nullptr, 2);
    Lantern& plain = *plainOwner;
    EXPECT_EQ(plain.lanternLength(), 100);
    EXPECT_EQ(plain.rotateMax, 60);
}

// At scale 2 the box is 60 wide and the rope 100 long, so the box's left edge is the pin's x minus
// 100 * sin(angle) minus half the width. At 30 degrees that is 500 - 50 - 30 = 420.
TEST(Lantern, TheBoxHangsAtTheEndOfTheRope) {
    auto lanternOwner = lanternWith(nullptr, nullptr, 2);
    Lantern& lantern = *lanternOwner;
    lantern.setPosition({500, 100});
    lantern.rotate(0.0001);  // about vertical: centred under the pin, a rope's length down
    EXPECT_NEAR(lantern.bounds().x, 500 - 30, 0.05);
    EXPECT_NEAR(lantern.bounds().y, 200, 1e-6);
    lantern.rotate(30);  // a positive angle swings the box to the left
    EXPECT_NEAR(lantern.bounds().x, 500 - 100 * std::sin(std::numbers::pi / 6) - 30, 1e-9);
    // rotate() takes degrees and rotation() gives radians. The new angle replaces the earlier
    // 0.0001 degrees: adding to it would leave about 1.7e-6 radians too much, far beyond the
    // tolerance.
    EXPECT_NEAR(lantern.rotation(), std::numbers::pi / 6, 1e-12);
    EXPECT_TRUE(lantern.dirty());
}

TEST(Lantern, AnUntouchedLanternStopsAtItsFirstPassThroughTheVertical) {
    auto lanternOwner = lanternWith(nullptr, nullptr, 1);
    Lantern& lantern = *lanternOwner;
    int swings = 0;
    // The limit turns a lantern that never stops into a failed count instead of an endless loop.
    while (!lantern.stopped() && swings < 1000) {
        lantern.swing();
        ++swings;
    }
    // The phase gains 0.06 a swing and has to cover pi: 3.1416 / 0.06 = 52.36, so the 53rd swing
    // is the first past the vertical.
    EXPECT_EQ(swings, static_cast<int>(std::ceil(std::numbers::pi / 0.06)));
    EXPECT_EQ(lantern.rotateCurrent, 0);
    const double angle = lantern.angleW;
    lantern.swing();
    EXPECT_EQ(lantern.angleW, angle) << "a stopped lantern does nothing";
}

// A catch at speed 10 either way sets the amplitude to 30, and one at speed 0 on a stopped lantern
// gives 2. The phase jumps by pi only for -10 on a stopped lantern; one still swinging keeps its
// phase. With no speed there is no impulse to work off, so impulseDone is true at once.
TEST(Lantern, CatchingAdvancesThePhaseOnlyForALeftwardRunOnAStoppedLantern) {
    struct Case {
        double speed;
        bool stopped;
        double phaseShift;
        double amplitude;
    };
    const Case cases[] = {{-10, true, std::numbers::pi, 30}, {10, true, 0, 30}, {-10, false, 0, 30}, {0, true, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        auto lanternOwner = lanternWith(nullptr, nullptr, 1);
        Lantern& lantern = *lanternOwner;
        // This loop has no limit of its own: it relies on an untouched lantern stopping at its
        // first pass, as the test above shows.
        if (c.stopped)
            while (!lantern.stopped()) lantern.swing();
        // Read after the warm-up, whose swings have already moved the phase, so that the
        // difference is the catch's alone.
        const double before = lantern.angleW;
        lantern.attachVevad(c.speed, true, Direction::Right, "knife", "sword_hit_knife");
        EXPECT_NEAR(lantern.angleW - before, c.phaseShift, 1e-12);
        EXPECT_EQ(lantern.rotateCurrent, c.stopped || c.speed != 0 ? c.amplitude : 1);
        EXPECT_TRUE(lantern.withVevad());
        EXPECT_FALSE(lantern.stopped());
        EXPECT_EQ(lantern.vevadFacing(), Direction::Right);
        EXPECT_EQ(lantern.vevadSwordKey(), "sword_hit_knife");
        EXPECT_EQ(lantern.impulseDone, c.speed == 0);
    }
}

// The catch sets amplitude 30 and speed 0.06, both over this lantern's caps of 20 and 0.04.
// Swinging until the amplitude changes finds the pass without knowing its tick. Half a turn takes
// 53 swings at 0.06 and 79 at 0.04, so a limit of 200 leaves ample room.
TEST(Lantern, CapsApplyAtThePassThroughTheVerticalAndLettingGoIsAnnounced) {
    auto lanternOwner = lanternWith(R"(<params angleMax="20" speedMax="0.04"/>)", nullptr, 1);
    Lantern& lantern = *lanternOwner;
    lantern.attachVevad(10);
    EXPECT_EQ(lantern.rotateCurrent, 30) << "above the cap until the next pass";
    EXPECT_EQ(lantern.speedCurrent, 0.06);
    for (int i = 0; i < 200 && lantern.rotateCurrent == 30; ++i) lantern.swing();
    EXPECT_EQ(lantern.rotateCurrent, 20);
    EXPECT_EQ(lantern.speedCurrent, 0.04);
    EXPECT_TRUE(lantern.impulseDone);

    int letGo = 0;
    // Listening starts after the catch, so the one event counted belongs to the letting go.
    lantern.addEventListener(VevadEvent::CHANGE_STATE, &letGo, [&](auto&) { ++letGo; });
    lantern.attachVevad(0, false);
    EXPECT_EQ(letGo, 1);
    EXPECT_FALSE(lantern.withVevad());
    const double amplitude = lantern.rotateCurrent;
    // The next pass takes 5 off the amplitude, from the capped 20 to 15.
    for (int i = 0; i < 200 && lantern.rotateCurrent == amplitude; ++i) lantern.swing();
    EXPECT_EQ(lantern.rotateCurrent, amplitude - 5) << "the swing dies away once let go";
}

// Builds a monster on a path that must have at least one point, since the first is read for the
// old position. The number of steps is stored apart from the list and has to match it. The
// position itself is left for the test to set.
std::unique_ptr<Monster> monsterOn(const std::vector<MonsterStep>& steps, const std::string& type) {
    auto made = std::make_unique<Monster>();
    Monster& monster = *made;
    monster.setType(type);
    monster.steps() = steps;
    monster.setStepsNum(static_cast<int>(steps.size()));
    monster.setPositionOld({steps.front().x, steps.front().y});
    return made;
}

// Three points are visited as second, third, first, so the third move closes the loop. With a
// single point the next one is always that same point, and the monster stays at {7, 7}.
TEST(Monster, AWalkingPathLoops) {
    auto monsterOwner = monsterOn({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}}, MonsterType::MONSTER_1);
    Monster& monster = *monsterOwner;
    monster.moveToNextStep();
    EXPECT_EQ(monster.position(), (Vec2{10, 0})) << "the first step goes to the second point";
    monster.moveToNextStep();
    monster.moveToNextStep();
    EXPECT_EQ(monster.position(), (Vec2{0, 0})) << "back at the first point after n steps";
    EXPECT_EQ(monster.positionOld(), (Vec2{20, 5}));
    auto stillOwner = monsterOn({{7, 7, 0}}, MonsterType::MONSTER_1);
    Monster& still = *stillOwner;
    for (int i = 0; i < 3; ++i) still.moveToNextStep();
    EXPECT_EQ(still.position(), (Vec2{7, 7}));
}

TEST(Monster, TeleportWaitsForItsViewAndWarnsWhereItWillAppear) {
    std::vector<MonsterStep> path = {{5, 5, 0}, {5, 5, 0}};
    // Twenty equal points keep the monster from hiding again during the show: after the third
    // point 19 remain, and the show below uses 15.
    path.insert(path.end(), 20, MonsterStep{300, 40, 0});
    auto monsterOwner = monsterOn(path, MonsterType::MONSTER_4);
    Monster& monster = *monsterOwner;
    // A place off the path makes the history readable: the move to {5, 5} puts {1, 1} in the old
    // position, and finding it there later proves that nothing shifted the history again.
    monster.setPosition({1, 1});
    std::vector<std::string> heard;
    for (const std::string* type :
         {&MonsterEvent::CHANGE_STATE, &MonsterEvent::START_TELEPORT_WARNING, &MonsterEvent::END_TELEPORT_WARNING}) {
        monster.addEventListener(*type, &heard, [&](quorvale::platform::Event& e) {
            // dataAs gives null when the event carries another type, so a state and a point each
            // add their own line to the one list, which keeps the order of the events.
            if (const auto* s = e.dataAs<StateData>()) heard.push_back(e.type() + ":" + s->state);
            if (const auto* p = e.dataAs<PointData>())
                heard.push_back(e.type() + ":" + std::to_string(int(p->x)) + "," + std::to_string(int(p->y)));
        });
    }
    monster.moveToNextStep();  // onto the second (equal) point
    monster.moveToNextStep();  // the third differs: hide
    EXPECT_EQ(heard, (std::vector<std::string>{"monsterevent.change_state:hide", "startTeleportWarning:300,40"}));
    EXPECT_TRUE(monster.waitingForAnimation());
    // Forty steps go past the 35th, where collisions end. The call that began the hide is not
    // counted in ticksWaiting().
    for (int i = 0; i < 40; ++i) monster.moveToNextStep();
    EXPECT_EQ(monster.position(), (Vec2{5, 5})) << "it stands still while its view hides it";
    EXPECT_EQ(monster.ticksWaiting(), 40) << "the wait can be seen";
    EXPECT_FALSE(monster.checkCollisions()) << "collisions are off from the 35th step of the hide";

    // The test plays the view's part here: this event, not the number of steps, ends the hide, and
    // the same event later ends the show.
    monster.dispatchEventWith(MonsterEvent::CHANGE_STATE_END);
    EXPECT_EQ(monster.telportMonsterState(), Monster::TeleportState::Showing);
    EXPECT_FALSE(monster.waitingForAnimation());
    EXPECT_EQ(heard.back(), "monsterevent.change_state:show");
    EXPECT_EQ(monster.positionOld(), (Vec2{1, 1}));
    monster.moveToNextStep();
    EXPECT_EQ(heard.back(), "endTeleportWarning:300,40") << "the same point as the warning";
    EXPECT_EQ(monster.position(), (Vec2{300, 40}));
    EXPECT_EQ(monster.positionOld(), (Vec2{1, 1})) << "an equal point moves without a step";
    // The move onto {300, 40} was the show's first step, so 14 more make 15.
    for (int i = 0; i < 14; ++i) monster.moveToNextStep();
    EXPECT_TRUE(monster.checkCollisions()) << "back on at the 15th step of the show";
    monster.dispatchEventWith(MonsterEvent::CHANGE_STATE_END);
    EXPECT_EQ(monster.telportMonsterState(), Monster::TeleportState::Stable);
}

// Twelve moves in all cannot reach the 35th step of a hide, so collisions stay on. The wait is
// then ended by destroy() alone, with no CHANGE_STATE_END sent.
TEST(Monster, AShortHideKeepsCollisionsOnAndDestroyEndsTheWait) {
    auto monsterOwner = monsterOn({{0, 0, 0}, {50, 0, 0}}, MonsterType::MONSTER_4);
    Monster& monster = *monsterOwner;
    monster.moveToNextStep();
    monster.moveToNextStep();
    for (int i = 0; i < 10; ++i) monster.moveToNextStep();
    EXPECT_TRUE(monster.checkCollisions());
    monster.destroy();
    EXPECT_FALSE(monster.waitingForAnimation());
    monster.moveToNextStep();  // nothing left to walk, and nothing breaks
}

}  // namespace
