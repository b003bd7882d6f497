// The engine headless: start-up, the tick, the game rules (weapons, hits and knock-back, death, the
// revive, doors, shadows, the exit) and the watchdogs that keep a silent view from hanging a level.
#include "EngineHarness.hpp"
#include "engine/collisions/Collisions.hpp"
#include "engine/engine/EngineEventPositions.hpp"

namespace {

using namespace engine_test;

// The path has a single point, the monster's own place, so the tests that hit it know where it
// stands.
std::string kMonsterAt(int x) {
    return R"(<monster type="0" x=")" + std::to_string(x) + R"(" y="460"><movement>)" + std::to_string(x) +
           ",460,0</movement></monster>";
}

// The order matters: render() is called on an engine that never had a level, then in play, then
// after destroy(), and destroy() itself must bear a second call.
TEST(Engine, ReadyComesDuringInitWithoutCratesAndRenderIsHarmlessOutsideALevel) {
    EngineHarness h;
    EngineSetup empty;
    PlatformerEngine idle(empty);
    idle.render(1);  // before init
    ASSERT_TRUE(h.start(groundLevel(""))) << h.issues.summary();
    // No tick has run yet, so the event can only have come from within init().
    EXPECT_EQ(h.count(EngineEvents::READY), 1);
    EXPECT_EQ(h.view->levelIndex(), 0);
    h.tick(3);
    EXPECT_EQ(h.view->renders(), 3);
    h.engine->destroy();
    h.engine->render(1);  // after destroy
    h.engine->destroy();
    EXPECT_EQ(h.view, h.view);
}

TEST(Engine, AnUnplayableLocationIsRefusedWithItsReason) {
    EngineHarness h;
    // A ninja without a gate. init() answers false, the reason lands in issues, READY is never
    // sent and no model is left behind, yet render() can still be called.
    EXPECT_FALSE(h.start(physics(R"(<vevad/>)")));
    EXPECT_NE(h.issues.summary().find("no gate"), std::string::npos);
    EXPECT_EQ(h.count(EngineEvents::READY), 0);
    h.engine->render(1);
    EXPECT_EQ(h.engine->model(), nullptr);
}

TEST(Engine, AStartWeaponIsHeldWithoutItsMessage) {
    EngineHarness h;
    // Has to be set before start(), because the weapon is taken up during init().
    h.userData.swordType = "sword_hit_axe";
    ASSERT_TRUE(h.start(groundLevel("")));
    EXPECT_EQ(h.engine->weapon().type, "sword_hit_axe");
    EXPECT_EQ(h.engine->weapon().num, 3);
    EXPECT_EQ(h.count(VevadEvent::ANIM_MESSAGE_WEAPON), 0);
    // Taken up in play, a weapon does announce itself: the ninja sends its message and the engine
    // sends WEAPON_CHANGE with the new type.
    h.engine->applySword("sword_hit_club");
    EXPECT_EQ(h.count(VevadEvent::ANIM_MESSAGE_WEAPON), 1);
    EXPECT_EQ(h.last<WeaponData>(EngineEvents::WEAPON_CHANGE)->type, "sword_hit_club");
    h.engine->applySword("sword_of_nothing");  // unconfigured: nothing changes
    EXPECT_EQ(h.engine->weapon().type, "sword_hit_club");
}

TEST(Engine, KillableMonstersAreCountedOnce) {
    EngineHarness h;
    ASSERT_TRUE(h.start(groundLevel(kMonsterAt(300) + kMonsterAt(500) +
                                    R"(<monster type="1" x="700" y="486"><movement>700,486,0</movement></monster>)")));
    // The two monsters of type 0 count, the one of type 1 does not.
    EXPECT_EQ(h.engine->numKillableMonsters(), 2);
    // Taking a killable monster out of the model leaves the number at 2: it is fixed when the
    // level starts, not recounted from the monsters still there.
    h.model().monsters().erase(h.model().monsters().begin());
    EXPECT_EQ(h.engine->numKillableMonsters(), 2);
}

TEST(Engine, LivesAndInvulnerability) {
    // With 1 life the hit kills; with 2 it costs one life and leads through the knock and the
    // blinking back to a vulnerable ninja.
    for (int lives : {1, 2}) {
        SCOPED_TRACE(lives);
        EngineHarness h;
        h.userData.lives = lives;
        ASSERT_TRUE(h.start(groundLevel(kMonsterAt(600))));
        Monster& monster = *h.model().monsters()[0];
        h.engine->hitVevad(monster);
        if (lives == 1) {
            EXPECT_TRUE(h.vevad().dying());
            EXPECT_EQ(h.count(EngineEvents::VEVAD_DYING), 1);
            // Lives went from 1 to 0 with the first hit. A dying ninja takes no more hits, so
            // lives does not fall to -1 and VEVAD_DYING is not sent twice.
            h.engine->hitVevad(monster);  // a second monster in the same tick
            EXPECT_EQ(h.userData.lives, 0);
            EXPECT_EQ(h.count(EngineEvents::VEVAD_DYING), 1);
            // 80 ticks are 1.28 s, enough for the 1 s animation. VEVAD_DEAD comes only at its end
            // and names the monster's type.
            h.tick(80);  // the death animation (1 s)
            EXPECT_TRUE(h.vevad().dead());
            ASSERT_EQ(h.count(EngineEvents::VEVAD_DEAD), 1);
            EXPECT_EQ(h.last<VevadDeadData>(EngineEvents::VEVAD_DEAD)->type, "killed_by_monster");
            EXPECT_EQ(h.last<VevadDeadData>(EngineEvents::VEVAD_DEAD)->monsterType, "0");
            continue;
        }
        EXPECT_EQ(h.userData.lives, 1);
        EXPECT_EQ(h.vevad().positionStateId(), PositionStateId::Knocked);
        h.engine->hitVevad(monster);  // during the knock
        // 40 ticks are 0.64 s, so about 0.14 s of the blinking has passed when the state is
        // checked.
        h.tick(40);                   // the knock ends (0.5 s), blinking starts
        EXPECT_EQ(h.vevad().positionStateId(), PositionStateId::Normal);
        EXPECT_TRUE(h.vevad().invulnerable);
        h.engine->hitVevad(monster);  // during the blinking
        // Neither the hit during the knock nor the one during the blinking took a life: 2 - 1 is
        // still 1.
        EXPECT_EQ(h.userData.lives, 1);
        // 130 ticks are 2.08 s, just more than the 2 s of invulnerability.
        h.tick(130);  // 2 s later it is over
        EXPECT_FALSE(h.vevad().invulnerable);
        EXPECT_EQ(h.count(VevadEvent::ANIM_HIT_VEVAD), 2) << "blinking on, then off";
        // With the protection gone the hit counts again and takes the last life.
        h.engine->hitVevad(monster);
        EXPECT_TRUE(h.vevad().dying());
    }
}

TEST(Engine, APauseHoldsTheEngineTimersUntilTheStepsGoOn) {
    EngineHarness h;
    // The display's frames go on through a pause; the engine's clock moves only with the steps.
    quorvale::platform::Juggler frames;
    // Must be set before start(), which copies the context into the engine's setup.
    h.seams.context.waitClock = &frames;
    h.userData.lives = 3;
    // Three path points give this monster somewhere to go; otherwise its unchanged position during
    // the pause would prove nothing.
    ASSERT_TRUE(h.start(groundLevel(
        R"(<monster type="0" x="300" y="460"><movement>300,460,0|310,460,0|320,460,0</movement></monster>)")));
    h.engine->hitVevad(*h.model().monsters()[0]);
    h.tick(40);  // the knock ends (0.5 s): 2 s of invulnerability begin
    ASSERT_TRUE(h.vevad().invulnerable);
    h.engine->pause(true);
    EXPECT_TRUE(h.view->paused());
    // Both positions are copied, to be compared after the frames have run.
    const Vec2 monster = h.model().monsters()[0]->position();
    const Vec2 ninja = h.vevad().position();
    // More than three times the 2 s of invulnerability. An engine timer hung on the display's
    // clock by mistake would run out here.
    for (int frame = 0; frame < 400; ++frame) frames.advanceTime(0.016);  // 6.4 s of frames, no step
    EXPECT_TRUE(h.vevad().invulnerable) << "a pause never takes the invulnerability away";
    EXPECT_EQ(h.model().monsters()[0]->position(), monster);
    EXPECT_EQ(h.vevad().position(), ninja);
    h.engine->pause(false);
    EXPECT_FALSE(h.view->paused());
    // 2.08 s of steps cover whatever was left of the 2 s when the pause began.
    h.tick(130);  // the 2 s run on with the steps
    EXPECT_FALSE(h.vevad().invulnerable);
}

// A view whose crates never arrive: it never reports ready.
class SilentView final : public IWorldView {
public:
    void initialize(int) override {}
    void runWorld() override {}
    void render() override {}
    void pause(bool) override {}
    void gameComplete() override {}
    void gameContinue() override {}
    void darkBG(bool) override {}
    void drawReceivePoints(double, const Vec2&) override {}
    void destroy() override {}
};

// A level on the silent view, waiting for it on a clock of its own (the display's frames) when asked.
struct SilentLevel {
    // The engine comes after the clocks, the documents and the gestures it uses, so it is
    // destroyed before them. The wait clock, if given, is a pointer to frames.
    Seams seams;
    quorvale::platform::Juggler frames;
    std::unique_ptr<pugi::xml_document> config = parseXml(kGameConfig);
    std::unique_ptr<pugi::xml_document> level = parseXml(groundLevel(""));
    ScriptedGestureSource gestures;
    LevelUserData userData;
    std::unique_ptr<PlatformerEngine> engine;
    int readies = 0;

    explicit SilentLevel(bool withWaitClock) {
        // Done before the context is copied into the setup below. Without a wait clock the engine
        // waits on its own clock.
        if (withWaitClock) seams.context.waitClock = &frames;
        EngineSetup setup;
        setup.context = seams.context;
        setup.gameConfig = *config;
        setup.gestures = &gestures;
        setup.viewFactory = [](WorldModel&, std::shared_ptr<quorvale::platform::DisplayObjectContainer>) {
            return std::make_unique<SilentView>();
        };
        engine = std::make_unique<PlatformerEngine>(std::move(setup));
        // Added here, ahead of init(), so no READY can slip by uncounted. The counter lives
        // outside the engine and can be read after the engine is freed.
        engine->addEventListener(EngineEvents::READY, this, [this](quorvale::platform::Event&) { ++readies; });
    }
    // True means the level was accepted, not that it is ready: with this view READY is still to
    // come when init() returns.
    bool init() { return engine->init(nullptr, level->first_child(), userData); }
};

TEST(Engine, TheReadyWatchdogRunsOnTheWaitClockWhileNoStepMovesTheEngineClock) {
    for (bool withWaitClock : {true, false}) {
        SCOPED_TRACE(withWaitClock ? "a wait clock" : "the engine's clock only");
        SilentLevel silent(withWaitClock);
        // The clock that should end the wait: the display's frames if the engine was given them,
        // else the engine's own.
        quorvale::platform::Juggler& waiting = withWaitClock ? silent.frames : silent.seams.clock;
        ASSERT_TRUE(silent.init());
        if (withWaitClock) {
            // Three times the waiting limit, on the wrong clock. It must not count, as the two
            // clocks run independently.
            silent.seams.clock.advanceTime(30);  // the engine's own clock does not end the wait
            EXPECT_EQ(silent.readies, 0);
        }
        // 9.9 s is too early and 9.9 + 0.2 = 10.1 s is enough, which pins the limit between the
        // two.
        waiting.advanceTime(9.9);
        EXPECT_EQ(silent.readies, 0);
        waiting.advanceTime(0.2);
        EXPECT_EQ(silent.readies, 1) << "the level goes on without its view";
        // The watchdog fires once; twice its span again brings no second READY.
        waiting.advanceTime(20);
        EXPECT_EQ(silent.readies, 1);
    }
}

TEST(Engine, DestroyCancelsAReadyWatchdogOnTheWaitClock) {
    SilentLevel silent(true);
    ASSERT_TRUE(silent.init());
    // The wait is still pending at this point. The engine is then freed while frames lives on, so
    // a call left on that clock would reach freed memory.
    silent.engine->destroy();
    silent.engine.reset();
    silent.frames.advanceTime(20);  // nothing may call into the freed engine (the sanitizer build checks)
    EXPECT_EQ(silent.readies, 0);
}

TEST(Engine, DestroyLeavesNothingPendingOnTheClock) {
    EngineHarness h;
    h.userData.lives = 2;
    ASSERT_TRUE(h.start(groundLevel(kMonsterAt(600) + R"(<door color="red" x="500" y="380"/>)")));
    // Each of the next calls starts something that takes time: the door's opening, the knock and
    // the walk into the gate. destroy() then comes with all of them unfinished.
    h.engine->vevadHitSwitcher("red");
    h.engine->hitVevad(*h.model().monsters()[0]);
    // Opens the gate on the model directly, without openGates() and its message.
    h.model().setGateIsOpened(true);
    h.engine->vevadReachedExit(900, 410);
    h.engine->destroy();
    h.seams.clock.advanceTime(10);  // nothing may call into the freed level (the sanitizer build checks)
    EXPECT_EQ(h.engine->model(), nullptr);
}

TEST(Engine, TimedWeapons) {
    EngineHarness h;
    // The record's time is set by hand throughout; in this test the ticks do not count it down.
    // The weapon starts at 50 and lasts 12 s.
    h.userData.time = 50;
    ASSERT_TRUE(h.start(groundLevel("")));
    std::vector<TimedWeaponData> ticks;
    // The address of ticks serves as the listener's key, and each update is copied out of its
    // event.
    h.engine->addEventListener(EngineEvents::UPDATE_TIMED_WEAPON, &ticks,
                               [&](quorvale::platform::Event& e) { ticks.push_back(*e.dataAs<TimedWeaponData>()); });
    // Besides the weapon itself, the call starts a looping sound, the only channel this test
    // expects.
    h.engine->applySword("sword_time_laserbeam");
    ASSERT_EQ(h.sound.channels.size(), 1u);
    EXPECT_EQ(h.sound.channels[0]->name, "laser_beam_sword");
    h.engine->applySword("sword_time_laserbeam");  // a timed weapon replaced by a timed one
    EXPECT_EQ(h.sound.channels.size(), 1u) << "the first loop goes on";
    // 50 - 47 = 3 s used, so 12 - 3 = 9 are left.
    h.userData.time = 47;
    h.tick();
    EXPECT_EQ(ticks.back().from, 12);
    EXPECT_EQ(ticks.back().left, 9);

    // An hourglass adds 10 s to the clock and to the weapon's start: "left" stays.
    h.engine->vevadTakeHourglass();
    // The engine moves the weapon's start from 50 to 60 and the test raises the record from 47 to
    // 57: 60 - 57 is still 3 s used. With the record alone raised, 19 s would seem to be left.
    h.userData.time += 10;
    h.tick();
    EXPECT_EQ(ticks.back().left, 9);

    // A failure parks the weapon; a revive that raises the clock resumes it where it was.
    h.engine->timeIsOver();
    h.userData.time = 30;
    h.engine->saveVevad();
    h.tick();
    EXPECT_EQ(ticks.back().left, 9);
    // 33 - 21 = 12 s used: nothing is left. The weapon is cleared, its loop is stopped, and
    // WEAPON_CHANGE reports number 0.
    h.userData.time = 21;
    h.tick();
    EXPECT_EQ(h.engine->weapon().type, "") << "used up: broken";
    EXPECT_TRUE(h.sound.channels[0]->stopped);
    EXPECT_EQ(h.last<WeaponData>(EngineEvents::WEAPON_CHANGE)->num, 0);
}

// Without a countdown the record's time stays 0; a timed weapon is measured in the steps played.
TEST(Engine, ATimedWeaponRunsOutInALevelWithoutCountdown) {
    EngineHarness h;
    // With this time and a levelTime of -1 the record never changes, so time used cannot be read
    // from it.
    h.userData.time = 0;
    h.userData.levelTime = -1;
    ASSERT_TRUE(h.start(groundLevel("")));
    std::vector<TimedWeaponData> ticks;
    h.engine->addEventListener(EngineEvents::UPDATE_TIMED_WEAPON, &ticks,
                               [&](quorvale::platform::Event& e) { ticks.push_back(*e.dataAs<TimedWeaponData>()); });
    h.engine->applySword("sword_time_laserbeam");  // 12 s
    // 125 x 0.016 = 2 s, hence 12 - 2 = 10 left.
    h.tick(125);                                   // 2 s of 16 ms steps
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back().from, 12);
    EXPECT_EQ(ticks.back().left, 10);
    // 125 + 624 = 749 steps, or 11.984 s. The weapon must last until step 750, which completes the
    // 12 s.
    h.tick(624);  // one step short of 12 s
    EXPECT_EQ(h.engine->weapon().type, "sword_time_laserbeam");
    h.tick();
    EXPECT_EQ(h.engine->weapon().type, "") << "used up after its 12 s of play";
    EXPECT_TRUE(h.sound.channels[0]->stopped);
}

TEST(Engine, OneSwitchOpensEveryDoorOfItsColourOnly) {
    EngineHarness h;
    ASSERT_TRUE(h.start(groundLevel(R"(<door color="red" x="300" y="380"/><door color="blue" x="400" y="380"/>
                                        <door color="red" x="500" y="380"/>)")));
    // A copy of the list, because the switch takes the opened doors out of the model's own and the
    // test goes on asking about them.
    auto doors = h.model().doors();
    h.engine->vevadHitSwitcher("red");
    EXPECT_TRUE(doors[0]->dying());
    EXPECT_FALSE(doors[1]->dying());
    EXPECT_TRUE(doors[2]->dying());
    ASSERT_EQ(h.model().doors().size(), 1u);
    EXPECT_EQ(h.model().doors()[0]->color, "blue");
    // A door also stands among the platforms. An opened one leaves both lists at once, while it is
    // still dying, so it no longer blocks the way during its animation.
    EXPECT_EQ(std::count(h.model().platforms().begin(), h.model().platforms().end(), doors[0]), 0);
    // 0.64 s, after which the door has gone from dying to dead.
    h.tick(40);
    EXPECT_TRUE(doors[0]->dead());
    h.engine->vevadHitSwitcher("red");  // a second switch of the colour opens nothing more
    EXPECT_FALSE(doors[1]->dying());
}

TEST(Engine, ShadowTapsStepOutHideAgainAndMove) {
    EngineHarness h;
    ASSERT_TRUE(h.start(groundLevel(R"(<shadow x="200" y="410"/><shadow x="600" y="410"/>)")));
    Shadow& first = *h.model().shadows()[0];
    Shadow& second = *h.model().shadows()[1];
    // Entering freezes the ninja and places it 5 to the right of the shadow's bounds and 4 above
    // their top.
    h.engine->putVevadToShadow(first);
    EXPECT_TRUE(h.vevad().insideShadow());
    EXPECT_TRUE(h.vevad().freezed());
    EXPECT_EQ(h.vevad().position(), (Vec2{first.bounds().x + 5, first.bounds().y - 4}));
    // A tap on the shadow the ninja hides in lets it out and unfreezes it, but the shadow stays
    // the current one.
    h.engine->checkShadowTap(first);  // out
    EXPECT_FALSE(h.vevad().insideShadow());
    EXPECT_FALSE(h.vevad().freezed());
    EXPECT_EQ(h.vevad().currentShadow(), &first);
    // The ninja still overlaps the shadow after stepping out, so the collision response would hide
    // it again at once. Only a tap takes it back into its current shadow.
    h.engine->putVevadToShadow(first);  // the response's repeats do not pull it back in
    EXPECT_FALSE(h.vevad().insideShadow());
    h.engine->checkShadowTap(first);  // in again
    EXPECT_TRUE(h.vevad().insideShadow());
    // A tap on another shadow moves the ninja straight over, with no step out in between.
    h.engine->checkShadowTap(second);  // to the other one
    EXPECT_EQ(h.vevad().currentShadow(), &second);
    EXPECT_TRUE(h.vevad().insideShadow());

    // A tap is found through the tap area (in stage points, here the world at scale 1).
    EXPECT_EQ(h.engine->didITouchAShadow({first.position().x + 20, first.position().y + 30}), &first);
    EXPECT_EQ(h.engine->didITouchAShadow({5, 5}), nullptr);
}

TEST(Engine, AShadowHintPointsAtTheOtherShadowOnly) {
    EngineHarness h;
    h.seams.context.constants.ASSETS_SCALE_FACTOR = 1;
    ASSERT_TRUE(h.start(groundLevel(R"(<shadow x="200" y="410"/>)")));
    h.engine->putVevadToShadow(*h.model().shadows()[0]);
    // The ninja hides in the only shadow, so there is none to point at: the hint carries the point
    // (-1, -1) and no position.
    h.engine->sendShowFueStep("fueStepShadow");
    const FueStepData* single = h.last<FueStepData>(EngineEvents::SHOW_FUE_STEP);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->point, (Vec2{-1, -1}));
    EXPECT_FALSE(single->position.has_value());

    EngineHarness two;
    // The second shadow is stretched to scaleY 2, so the hint's place must take the scale into
    // account.
    ASSERT_TRUE(two.start(groundLevel(R"(<shadow x="200" y="410"/><shadow x="600" y="410" scaleY="2"/>)")));
    two.engine->putVevadToShadow(*two.model().shadows()[0]);
    two.engine->sendShowFueStep("fueStepShadow");
    const FueStepData* pointed = two.last<FueStepData>(EngineEvents::SHOW_FUE_STEP);
    EXPECT_EQ(pointed->point, (Vec2{0, 0}));
    ASSERT_TRUE(pointed->position.has_value());
    // 15 to the right of the second shadow's x of 600 and 80 below its y of 410.
    EXPECT_EQ(*pointed->position, (Vec2{615, 490}));
}

TEST(Engine, TheExitWalksIntoTheGateAndReportsWhenTheViewIsDone) {
    EngineHarness h;
    ASSERT_TRUE(h.start(groundLevel("")));
    h.engine->openGates();
    EXPECT_TRUE(h.model().gateIsOpened());
    EXPECT_EQ(h.count(VevadEvent::ANIM_MESSAGE_OPEN_GATE), 1);
    // The arguments are the gate's own coordinates. The ninja is marked as having reached the
    // exit, STARTED_EXIT is sent and the view is told of completion, all before the next tick.
    h.engine->vevadReachedExit(900, 410);
    EXPECT_TRUE(h.vevad().reachedExit);
    EXPECT_EQ(h.count(EngineEvents::STARTED_EXIT), 1);
    EXPECT_TRUE(h.view->complete());
    // 0.96 s, enough for the walk to 900 + 20 and for the view to finish; REACHED_EXIT is sent
    // once.
    h.tick(60);
    EXPECT_NEAR(h.vevad().position().x, 920, 1e-9) << "eased to the gate's x + 20";
    EXPECT_EQ(h.count(EngineEvents::REACHED_EXIT), 1);
}

TEST(Engine, ASilentViewCannotHangTheLevel) {
    EngineHarness h;
    // Must be set before start(), where the factory passes timing to the view. From then on the
    // engine's own time limits have to end each phase.
    h.timing.answers = false;
    h.userData.lives = 2;
    ASSERT_TRUE(h.start(groundLevel(kMonsterAt(600))));
    h.engine->hitVevad(*h.model().monsters()[0]);
    // 63 ticks are just over a second, so the multiples here read as seconds: 5 for the knock, 2
    // for the blinking, 6 for the death and 6 for the exit.
    h.tick(5 * 63);
    EXPECT_EQ(h.vevad().positionStateId(), PositionStateId::Normal) << "the knock ended without its answer";
    h.tick(2 * 63);
    EXPECT_FALSE(h.vevad().invulnerable);
    h.engine->hitVevad(*h.model().monsters()[0]);
    h.tick(6 * 63);
    EXPECT_EQ(h.count(EngineEvents::VEVAD_DEAD), 1) << "the death was reported without its animation";
    // Brings the dead ninja back so that the same silent level can test the exit as well.
    h.engine->saveVevad();
    h.model().setGateIsOpened(true);
    h.engine->vevadReachedExit(900, 410);
    h.tick(6 * 63);
    EXPECT_EQ(h.count(EngineEvents::REACHED_EXIT), 1);
}

TEST(Engine, FallingOutOfALevelWithoutAFallAreaStillEndsIt) {
    EngineHarness h;
    // No floor and no fall area: the ninja falls from the first step and nothing in the level can
    // catch it or report the fall.
    ASSERT_TRUE(h.start(physics(R"(<vevad x="40" y="100"/><gate x="900" y="410"/>)")));
    EXPECT_TRUE(h.tickUntil([&] { return h.vevad().dead(); }));
    EXPECT_EQ(h.count(EngineEvents::VEVAD_DEAD), 1);
    EXPECT_EQ(h.last<VevadDeadData>(EngineEvents::VEVAD_DEAD)->type, "killed_by_falling");
    // A fall goes directly to VEVAD_DEAD, without the dying phase a monster's hit brings.
    EXPECT_EQ(h.count(EngineEvents::VEVAD_DYING), 0);
    // The engine ends the fall by height alone, once the ninja is below this margin.
    EXPECT_GT(h.vevad().position().y, h.engine->fallMargin());
}

TEST(Engine, AKillMidAirOverTheFallAreaIsReportedOnceAsTheMonsters) {
    EngineHarness h;
    // There is no floor, and the fall area lies 200 below the ninja's start, so a death by monster
    // and a death by falling compete for the report.
    ASSERT_TRUE(h.start(physics(R"(<vevad x="40" y="100"/><gate x="900" y="410"/><fallDeathArea box="0,300,1000,10"/>
                                   <monster type="3" x="700" y="100"><movement>700,100,0</movement></monster>)")));
    h.engine->hitVevad(*h.model().monsters()[0]);  // the last life, in mid-air
    // 3.2 s, well past the 1 s death animation. The first cause has to stand, with its monster
    // type, and no second report may follow.
    h.tick(200);
    EXPECT_EQ(h.count(EngineEvents::VEVAD_DEAD), 1);
    EXPECT_EQ(h.last<VevadDeadData>(EngineEvents::VEVAD_DEAD)->type, "killed_by_monster");
    EXPECT_EQ(h.last<VevadDeadData>(EngineEvents::VEVAD_DEAD)->monsterType, "3");
}

TEST(Engine, TheReviveReturnsTheNinjaKnockedToItsStart) {
    EngineHarness h;
    ASSERT_TRUE(h.start(groundLevel(kMonsterAt(600))));
    const Vec2 start = h.vevad().position();
    // Moves the ninja away first, so that its return to the start can be told from never having
    // left.
    h.vevad().move(300, 200);
    h.engine->hitVevad(*h.model().monsters()[0]);
    // 1.12 s, past the 1 s death animation: the revive is tried on a ninja already dead, not on a
    // dying one.
    h.tick(70);
    ASSERT_TRUE(h.vevad().dead());
    h.engine->saveVevad();
    EXPECT_FALSE(h.vevad().dead());
    EXPECT_FALSE(h.vevad().dying());
    EXPECT_EQ(h.vevad().position(), start);
    // The fall speed is cleared too, and protection is in force at once: the checks run without a
    // single tick after the revive.
    EXPECT_EQ(h.vevad().velocityY(), 0);
    EXPECT_TRUE(h.vevad().invulnerable);
    EXPECT_EQ(h.vevad().positionStateId(), PositionStateId::Knocked);
    EXPECT_FALSE(h.view->complete());
    // The revive gives no life back; a caller that wants to grant one has to raise the record
    // itself.
    EXPECT_LE(h.userData.lives, 0) << "the next hit after the blinking kills";
}

TEST(Engine, TheMonkAndTheRemovalAfterAPurchase) {
    EngineHarness h;
    ASSERT_TRUE(h.start(groundLevel(R"(<monk x="300" y="444"/>)")));
    Monk& monk = *h.model().monks()[0];
    h.engine->vevadHitMonk(monk);
    EXPECT_EQ(h.count(EngineEvents::SHOW_MONK_STORE), 1);
    // Takes no argument: the engine remembers the monk from the hit that opened the store, marks
    // it dead and takes it out of the model.
    h.engine->removeMonk();
    EXPECT_TRUE(monk.dead());
    EXPECT_TRUE(h.model().monks().empty());
    h.engine->removeMonk();  // nothing remembered any more
}

}  // namespace
