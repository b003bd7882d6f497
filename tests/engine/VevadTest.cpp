// The ninja: position states, vertical speed and its announcements, contacts, facing, weapons and
// shadows.
#include "EngineTestSupport.hpp"
#include "TelemetryCall.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/EventData.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/vevad/VevadEvent.hpp"

namespace {

using namespace engine_test;

// Speeds and gravities are doubled by the scale of 2 used in the fixture. Normal and wall values
// differ, so a value taken from the wrong state shows.
const char* kParams = R"(<params speedJump="10" gravity="0.5" velocityYMax="12" speedSide="5"
  speedSideRageFaster="6" velocityYSwipeDown="11" walkSpeed="2" gravityWall="0.25" velocityYMaxWall="3"
  speedDash="9" speedDashRageFaster="10" maxWalkGestureDistance="12"/>)";

// The order of the members matters: they are built from top to bottom, and vevad needs the context
// held by seams.
struct VevadFixture : ::testing::Test {
    Seams seams;
    std::unique_ptr<pugi::xml_document> params = parseXml(kParams);
    Vevad vevad{seams.context};
    std::vector<std::string> events;

    // The listeners are added before the parameters are read, because reading them already
    // announces the change to the normal state.
    void SetUp() override {
        for (const std::string* type :
             {&VevadEvent::CHANGE_STATE, &VevadEvent::ANIM_JUMP_UP, &VevadEvent::ANIM_JUMP_DOWN,
              &VevadEvent::ANIM_GRAB_WEAPON, &VevadEvent::ANIM_HIT_MONSTER, &VevadEvent::ANIM_WEAPON_BROKE}) {
            vevad.addEventListener(*type, this, [this](quorvale::platform::Event& e) {
                // State changes carry StateData and are noted as "type:state"; for an event
                // without it the pointer is null and the type alone is noted.
                const auto* state = e.dataAs<StateData>();
                events.push_back(e.type() + (state ? ":" + state->state : ""));
            });
        }
        vevad.parseParams(params->first_child(), 2);
    }

    // Builds a weapon without XML: a time of -1 makes one that wears out by strikes, any other
    // time a timed one.
    WeaponBase weapon(const std::string& key, int hits, int time = -1) {
        SwordConfig config;
        config.key = key;
        config.texture = key + "Texture";
        config.hits = hits;
        config.time = time;
        config.isTimed = time != -1;
        WeaponBase w;
        w.deserialize(config);
        return w;
    }
};

TEST_F(VevadFixture, ParamsAreScaledIntoEveryState) {
    EXPECT_EQ(events, std::vector<std::string>{"ninjaevent.change_state:positionState.normal"});
    EXPECT_EQ(vevad.speedJump(), 20);
    EXPECT_EQ(vevad.maxWalkGestureDistance(), 12) << "not scaled";
    EXPECT_EQ(vevad.gravity(), 1);
    EXPECT_TRUE(vevad.turnAnimation());
    vevad.setFrameRateCoef(1.5);
    // Side speed is multiplied by the scale and the frame coefficient: 5 * 2 * 1.5 = 15.
    EXPECT_EQ(vevad.speedSide(), 15);
    vevad.setRageFaster(true);
    // Rage swaps in the faster value before the same factors: 6 * 2 * 1.5 = 18. The dash below
    // likewise becomes 10 * 2 * 1.5 = 30.
    EXPECT_EQ(vevad.speedSide(), 18);
    EXPECT_EQ(vevad.speedSideDash(), 30);
    EXPECT_EQ(vevad.walkSpeed(), 4) << "no frame-time factor";
    vevad.setPositionState(PositionStateId::Wall);
    // The getter follows the current state, so gravity is now the wall's 0.25 * 2 = 0.5.
    EXPECT_EQ(vevad.gravity(), 0.5);
    EXPECT_EQ(vevad.currentPositionState().velocityYMax, 6);
    EXPECT_FALSE(vevad.turnAnimation());
    EXPECT_EQ(vevad.positionState(PositionStateId::Stop).speedSide, 0);
    EXPECT_TRUE(vevad.positionState(PositionStateId::Knocked).turnAnimation);
}

TEST_F(VevadFixture, AJumpAnnouncesItsRiseAndItsApexOnceEach) {
    // Drops the state change announced in SetUp, so only what the jump causes is compared.
    events.clear();
    vevad.setCollisionCurrent(Contact::Down);
    vevad.setVelocityY(0);
    // The contact is cleared before the upward speed is set, as when the ninja has left the
    // ground.
    vevad.setCollisionCurrent(Contact::None);
    vevad.setVelocityY(-20);  // the jump
    // The rise slows from -19 to -1; these steps must not announce the jump again.
    for (double v = -19; v < 0; ++v) vevad.setVelocityY(v);
    vevad.setVelocityY(0);
    // The speed turns from 0 to downward without ground contact, which is what counts as the apex.
    vevad.setVelocityY(1);  // the apex
    for (double v = 2; v < 40; ++v) vevad.setVelocityY(v);
    // The loop goes up to 39, but the normal state's cap is 12 * 2 = 24.
    EXPECT_EQ(vevad.velocityY(), 24) << "falls are capped at the state's cap";
    vevad.setCollisionCurrent(Contact::Down);
    vevad.setVelocityY(0);  // landing
    EXPECT_EQ(events, (std::vector<std::string>{"ninjaevent.anim_jump_up", "ninjaevent.anim_jump_down"}));

    events.clear();
    // The contact is still Down here, and that alone keeps this downward speed from being taken
    // for an apex.
    vevad.setVelocityY(5);  // falling while standing: no apex
    EXPECT_TRUE(events.empty());
    vevad.setPositionState(PositionStateId::Wall);
    vevad.setVelocityY(100);
    // The wall state's own cap applies: 3 * 2 = 6.
    EXPECT_EQ(vevad.velocityY(), 6) << "the wall cap";
    vevad.setVelocityY(-100);
    EXPECT_EQ(vevad.velocityY(), -100) << "rises have no cap";
}

TEST_F(VevadFixture, StatesAreAnnouncedOnceAndListenersMayRewireDuringTheChange) {
    events.clear();
    vevad.setPositionState(PositionStateId::Knocked);
    // The same state given by name instead of by id; as it is already current, nothing is
    // announced.
    vevad.setPositionState(Vevad::POSITION_KNOCKED);
    // An unknown name is ignored and leaves the state as it was.
    vevad.setPositionState("no such state");
    EXPECT_EQ(events, std::vector<std::string>{"ninjaevent.change_state:positionState.knocked"});

    // The controls switch their swipe scheme inside the change: a listener that adds another and
    // removes itself, in the middle of a move.
    int second = 0;
    int first = 0;
    const void* ownerA = &first;
    const void* ownerB = &second;
    vevad.addEventListener(VevadEvent::CHANGE_STATE, ownerA, [&](auto&) {
        ++first;
        // The listener removes itself while it is being called, so the dispatcher must cope with
        // its list changing during a delivery.
        vevad.removeEventListener(VevadEvent::CHANGE_STATE, ownerA);
        vevad.addEventListener(VevadEvent::CHANGE_STATE, ownerB, [&](auto&) { ++second; });
    });
    // This change reaches the first listener, which then swaps itself for the second.
    vevad.setPositionState(PositionStateId::Stop);
    vevad.move(5, 5);  // the stop state's first move returns to normal
    EXPECT_EQ(vevad.positionStateId(), PositionStateId::Normal);
    EXPECT_EQ(first, 1);
    // One call, not two: the listener added during the change to Stop did not hear that change,
    // just the next one, to Normal.
    EXPECT_EQ(second, 1);
}

TEST_F(VevadFixture, ContactKeepsThePreviousRealChange) {
    // Before the first contact is set the value is empty, which is not the same as Contact::None.
    EXPECT_FALSE(vevad.collisionCurrent().has_value());
    vevad.setCollisionCurrent(Contact::Down);
    vevad.setCollisionCurrent(Contact::Left);
    // Setting the same contact again must not count as a change; otherwise the old contact would
    // become Left and Down would be lost.
    vevad.setCollisionCurrent(Contact::Left);
    EXPECT_EQ(vevad.collisionCurrent(), Contact::Left);
    EXPECT_EQ(vevad.collisionOld(), Contact::Down);
}

TEST_F(VevadFixture, FacingAndFreezing) {
    struct Step {
        PositionStateId state;
        double x;
        bool ignore;
        Direction facing;
    };
    // Facing follows the change in x between moves: 10 to 4 turns left. From 4 to 20 on the wall
    // and on to 30 at the lantern it stays left, and the move to 60 while knocked turns right
    // again.
    const Step steps[] = {
        {PositionStateId::Normal, 10, false, Direction::Right},
        {PositionStateId::Normal, 10, false, Direction::Right},  // equal x keeps it
        {PositionStateId::Normal, 4, false, Direction::Left},
        {PositionStateId::Wall, 20, false, Direction::Left},     // no turns on a wall
        {PositionStateId::Lantern, 30, false, Direction::Left},  // nor on a lantern
        {PositionStateId::Knocked, 60, false, Direction::Right},
    };
    for (const Step& step : steps) {
        vevad.setPositionState(step.state);
        vevad.move(step.x, 0, step.ignore);
        EXPECT_EQ(vevad.facing(), step.facing) << "at x " << step.x;
    }
    Lantern lantern;
    vevad.lanternToIgnore = &lantern;
    // Freezing hands back the lantern set in lanternToIgnore.
    EXPECT_EQ(vevad.freeze(), &lantern);
    // A change of state does not thaw the ninja: the move after it still has no effect.
    vevad.setPositionState(PositionStateId::Normal);
    vevad.move(100, 100);
    EXPECT_EQ(vevad.position(), (Vec2{60, 0})) << "a frozen ninja ignores ordinary moves";
    // With the third argument set, the move gets through the freeze; x goes from 60 to 0, so the
    // ninja turns left.
    vevad.move(0, 100, true);
    EXPECT_EQ(vevad.position(), (Vec2{0, 100}));
    EXPECT_EQ(vevad.facing(), Direction::Left) << "corrections still turn it";
    // Passing false lifts the freeze, and ordinary moves work again.
    vevad.freeze(false);
    vevad.move(100, 100);
    EXPECT_EQ(vevad.position(), (Vec2{100, 100}));
}

// With the backpack a new weapon goes into the hand and the old one waits; when the one in hand
// breaks, the latest to be put away returns.
TEST_F(VevadFixture, TheBackpackStacksWeapons) {
    vevad.hasBackpack = true;
    vevad.addWeapon(weapon("A", 1));
    vevad.addWeapon(weapon("B", 1));
    EXPECT_EQ(vevad.currentWeapon()->key(), "B");
    vevad.hitMonster();  // B breaks, A comes back
    ASSERT_NE(vevad.currentWeapon(), nullptr);
    EXPECT_EQ(vevad.currentWeapon()->key(), "A");
    vevad.breakWeapon();
    EXPECT_EQ(vevad.currentWeapon(), nullptr);
    // Breaking with an empty hand does nothing, so callers need not check first.
    vevad.breakWeapon();
    EXPECT_EQ(vevad.currentWeapon(), nullptr);

    vevad.hasBackpack = false;
    vevad.addWeapon(weapon("A", 2));
    vevad.addWeapon(weapon("B", 2));
    vevad.breakWeapon();
    EXPECT_EQ(vevad.currentWeapon(), nullptr) << "without the backpack A was dropped";
}

// The weapons live in slots that are copied over: a weapon made from its configuration keeps nothing of
// the one that stood in its slot before (a parked timed weapon's clock, its strikes).
TEST_F(VevadFixture, AWeaponMadeInAReusedSlotKeepsNothingOfTheOneBefore) {
    vevad.hasBackpack = true;
    vevad.reserveWeapons(2);
    SwordConfig timed;
    timed.key = "sword_time_laserbeam";
    timed.texture = "swordLaserBeamTexture";
    timed.hits = 1;
    timed.time = 20;
    SwordConfig club;
    club.key = "sword_hit_club";
    club.texture = "swordClubTexture";
    club.hits = 3;
    // The second argument is the time at which the weapon's clock starts.
    vevad.addWeapon(timed, 90);
    ASSERT_NE(vevad.currentWeapon(), nullptr);
    EXPECT_EQ(vevad.currentWeapon()->weaponTimedStartTime, 90);
    // The parked values are written by hand here, so it can be seen whether they leak into another
    // weapon or get lost.
    vevad.currentWeapon()->weaponTimedSavedTime = 80;  // parked
    vevad.currentWeapon()->weaponTimedElapsedTime = 10;

    // The club is given 70 as well, but it has no clock and must keep a start time of 0.
    vevad.addWeapon(club, 70);
    const WeaponBase* held = vevad.currentWeapon();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->key(), "sword_hit_club");
    EXPECT_EQ(held->texture, "swordClubTexture");
    EXPECT_EQ(held->strikes, 3);
    EXPECT_FALSE(held->isTimed());
    EXPECT_EQ(held->weaponTimedStartTime, 0) << "a strike weapon has no clock";
    EXPECT_EQ(held->weaponTimedSavedTime, -1);
    EXPECT_EQ(held->weaponTimedElapsedTime, 0);
    // The weapon in hand is not counted here; the one entry is the parked timed weapon.
    EXPECT_EQ(vevad.weapons().size(), 1u);

    vevad.breakWeapon();  // the timed one comes back from the backpack as it was parked
    // The pointer is fetched again, since the weapon it stood for has changed with the break.
    held = vevad.currentWeapon();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->key(), "sword_time_laserbeam");
    EXPECT_EQ(held->weaponTimedStartTime, 90);
    EXPECT_EQ(held->weaponTimedSavedTime, 80);
    EXPECT_EQ(vevad.weapons().size(), 0u);

    // Puts the returned timed weapon away again, so a slot with old clock values is in use when
    // the next one is added.
    vevad.addWeapon(club, 0);
    vevad.addWeapon(timed, 50);  // over the slot the parked one left
    EXPECT_EQ(vevad.currentWeapon()->weaponTimedStartTime, 50);
    EXPECT_EQ(vevad.currentWeapon()->weaponTimedSavedTime, -1) << "a new timed weapon runs";
    // The first timed weapon and the club are both waiting; the new timed one is in hand.
    EXPECT_EQ(vevad.weapons().size(), 2u);
}

TEST_F(VevadFixture, StrikesPlayTheirSoundsAndTimedWeaponsNeverWearOut) {
    // A draw of 0 picks the lowest numbered sound, so the names can be compared exactly.
    ScriptedRandom random({0.0});
    seams.context.random = &random;
    vevad.addWeapon(weapon("sword_hit_axe", 2));
    events.clear();
    vevad.hitMonster();
    EXPECT_EQ(vevad.currentWeapon()->strikes, 1);
    vevad.hitMonster();
    EXPECT_EQ(vevad.currentWeapon(), nullptr);
    // On the strike that uses up the weapon, its breaking is announced before the hit.
    EXPECT_EQ(events, (std::vector<std::string>{"ninjaevent.anim_hit_monster", "ninjaevent.anim_weapon_broke",
                                                "ninjaevent.anim_hit_monster"}));
    // Sounds are numbered from 1, also when the draw is 0.
    EXPECT_EQ(seams.sound.played[0], "swordStrike1");
    // A strike plays two sounds, first the weapon's and then the voice, which is why the checks
    // below look at the last two entries.
    EXPECT_EQ(seams.sound.played[1], "vevadAttackVO1");

    vevad.addWeapon(weapon("sword_time_laserbeam", 1, 12));
    for (int i = 0; i < 5; ++i) vevad.hitMonster();
    // Five strikes with a weapon of one hit leave the count at 1, since a timed weapon is not used
    // up by striking.
    EXPECT_EQ(vevad.currentWeapon()->strikes, 1);
    EXPECT_EQ(seams.sound.played.back(), "vevadAttackVO1");
    EXPECT_EQ(seams.sound.played[seams.sound.played.size() - 2], "laser_beam_sword_hit");

    vevad.destroy();
    std::vector<std::string> expected = {"swordStrike1", "vevadAttackVO1", "laser_beam_sword_hit"};
    // Seven strikes used three different sounds, and each name is stopped a single time however
    // often it was played.
    EXPECT_EQ(seams.sound.stopped, expected) << "each played strike sound is stopped once";
}

// The lantern holding the ninja is told which weapon is now in hand, so it can show the right one.
TEST_F(VevadFixture, ABrokenWeaponTellsTheHeldLantern) {
    Lantern lantern;
    SwordData told;
    // The payload is copied out, so it can still be read after the delivery is over.
    lantern.addEventListener(VevadEvent::ANIM_WEAPON_BROKE, this,
                             [&](quorvale::platform::Event& e) { told = *e.dataAs<SwordData>(); });
    vevad.lanternToIgnore = &lantern;
    vevad.hasBackpack = true;
    vevad.addWeapon(weapon("A", 1));
    vevad.addWeapon(weapon("B", 1));
    vevad.breakWeapon();
    // The event names the weapon that came back from the backpack, A, and not the broken B.
    EXPECT_EQ(told.swordKey, "A");
    EXPECT_EQ(told.swordTexture, "ATexture");
    vevad.breakWeapon();
    // With nothing left to come back, key and texture are both "-1".
    EXPECT_EQ(told.swordKey, "-1");
    EXPECT_EQ(lantern.vevadSwordTexture(), "-1");
}

TEST_F(VevadFixture, ShadowEntriesLaughOnTheFirstSixthAndEleventhAndReportFog) {
    Shadow first, second;
    // This position is what the fog reports further down are expected to contain.
    first.setPosition({120, 80.5});
    std::vector<std::string> heard;
    for (Shadow* shadow : {&first, &second})
        shadow->addEventListener(VevadEvent::ANIM_IN_SHADOW, this,
                                 [&heard, shadow, &first](quorvale::platform::Event& e) {
                                     heard.push_back(std::string(shadow == &first ? "first:" : "second:") +
                                                     (e.dataAs<FlagData>()->state ? "in" : "out"));
                                 });
    vevad.setCurrentShadow(&first);
    vevad.setCurrentShadow(&second);
    // On a change of shadow the new one is told "in" before the old one is told "out".
    EXPECT_EQ(heard, (std::vector<std::string>{"first:in", "second:in", "first:out"}));
    // Returns to the first shadow, so that the reports below carry its position.
    vevad.setCurrentShadow(&first);

    std::vector<int> laughs;
    for (int entry = 1; entry <= 11; ++entry) {
        // The count before entering is the index of the first sound the entry plays; an entry that
        // played nothing would make the lookup below read past the end.
        const std::size_t before = seams.sound.played.size();
        vevad.setInsideShadow(true);
        if (seams.sound.played[before] == "inShadowsLaugh") laughs.push_back(entry);
        vevad.setInsideShadow(false);
    }
    // The laugh comes on every fifth entry counted from the first: 1, 1 + 5 and 1 + 10.
    EXPECT_EQ(laughs, (std::vector<int>{1, 6, 11}));

    // Clears what the eleven entries above reported, so the two calls checked next belong to this
    // visit.
    seams.telemetry.calls.clear();
    // The level index counts from 0 while the report counts from 1, so 4 is sent as "Level5".
    seams.context.currentLevelPlay = 4;
    vevad.setInsideShadow(true);
    // Leaving the shadow has already played this sound in the loop, so the test compares counts
    // before and after.
    const std::size_t outs = std::count(seams.sound.played.begin(), seams.sound.played.end(), "stepOutOfShadowsSound");
    vevad.move(1, 1);  // an ordinary move leaves the shadow
    EXPECT_FALSE(vevad.insideShadow());
    EXPECT_EQ(std::count(seams.sound.played.begin(), seams.sound.played.end(), "stepOutOfShadowsSound"),
              static_cast<long>(outs + 1));
    ASSERT_EQ(seams.telemetry.calls.size(), 2u);
    EXPECT_EQ(seams.telemetry.calls[0].type, "Fog");
    EXPECT_TRUE(seams.telemetry.calls[0].addGamePlayId);
    // The place reported is the shadow's own, 120 and 80.5, not the ninja's.
    EXPECT_EQ(seams.telemetry.calls[0].payload,
              (nlohmann::json{{"EnterLocation", "X:120,Y:80.5"}, {"Level", "Level5"}}));
    EXPECT_EQ(seams.telemetry.calls[1].payload,
              (nlohmann::json{{"ExitLocation", "X:120,Y:80.5"}, {"Level", "Level5"}}));

    // Telemetry that takes nothing gets no event built for it.
    seams.telemetry.calls.clear();
    // With this off, entering and leaving still work, but no telemetry call is made.
    seams.telemetry.taking = false;
    vevad.setInsideShadow(true);
    vevad.setInsideShadow(false);
    EXPECT_TRUE(seams.telemetry.calls.empty());
}

}  // namespace
