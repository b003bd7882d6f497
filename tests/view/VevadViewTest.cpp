// The ninja's view and his particles on a hand-made level, driven by scripted events of the ninja and
// lantern entities on the manual clock, with the real lantern view beside them.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewTestSupport.hpp"
#include "engine/core/EventData.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "platform/Tween.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "toolkit/flump/Movie.hpp"
#include "view/LanternViewObject.hpp"
#include "view/VevadViewObject.hpp"

using namespace view_test;
using namespace quorvale;
using engine::VevadEvent;
using view::VevadViewObject;

namespace {

// Plays the engine's part for the ninja's view and checks what the view shows and what it answers.
// NinjaRig runs a level with one lantern, counts the completion events the engine waits for and
// records the messages the lantern receives. A test sends an event or changes the ninja's state,
// moves him so that the view's tick runs, and advances the clock to let clips, timers and
// particles go on. Clips can be left out by name, because the answers must come without them too.
// The last test puts the real engine in charge of the same view.
constexpr double kPi = 3.14159265358979323846;
// About 0.167 s. Tests wait kClip + 0.05 to be past a clip's end and kClip - 0.05 to be still
// inside it.
constexpr double kClip = 4.0 / 24;  // a made-up clip of 4 frames at 24 per second

// Builds a weapon from a configuration. A positive time makes it a timed weapon, which gets a
// single hit whatever hits says; with the default of -1 it wears out by strikes alone.
engine::WeaponBase weapon(const std::string& key, const std::string& texture, int hits, int time = -1) {
    engine::SwordConfig config;
    config.key = key;
    config.texture = texture;
    config.hits = time > 0 ? 1 : hits;
    config.time = time;
    config.isTimed = time > 0;
    engine::WeaponBase w;
    w.deserialize(config);
    return w;
}

// A level with a lantern, its view run with the ninja's made-up art; the answers the engine waits for
// and what the lantern is told are recorded.
struct NinjaRig {
    ViewRig rig;
    // Counted by event type. Reading a type that has not arrived gives 0, so tests can compare
    // without looking it up first.
    std::map<std::string, int> answers;
    std::vector<engine::HitMonsterData> toLantern;

    // counts overrides the number of frames for single clip prefixes: {"vevadAttack", 0} leaves
    // that clip without frames, while the other clips get the given number.
    explicit NinjaRig(double asf = 2, int frames = 4, const std::map<std::string, int>& counts = {})
        : rig(physics(R"(<lantern x="300" y="100"/>)"), asf) {
        addNinjaAssets(rig.assets, frames, counts);
        rig.run();
        for (const std::string* type : {&VevadEvent::ANIM_DIES_COMPLETED, &VevadEvent::ANIM_KNOCKED_COMPLETED,
                                        &VevadEvent::ANIM_GO_TO_GATE_COMPLETED}) {
            vevad().addEventListener(*type, this, [this](platform::Event& e) { ++answers[e.type()]; });
        }
        // The ninja's view tells the lantern when an attack or knock-back begins and ends.
        // Listening on the lantern records those messages in their order while the real lantern
        // view receives them as well.
        lantern().addEventListener(VevadEvent::ANIM_HIT_MONSTER, this, [this](platform::Event& e) {
            if (const auto* data = e.dataAs<engine::HitMonsterData>()) toLantern.push_back(*data);
        });
    }
    // The listeners write to answers and toLantern, which are destroyed before rig because they
    // are declared after it. They have to be removed while those members still exist.
    ~NinjaRig() {
        vevad().removeAllListeners(this);
        lantern().removeAllListeners(this);
    }
    engine::Vevad& vevad() { return *rig.model().vevad(); }
    engine::Lantern& lantern() { return *rig.model().lanterns().front(); }
    // Gives null when the level's ninja view is of another type, which the first test checks for.
    std::shared_ptr<VevadViewObject> ninja() {
        return std::dynamic_pointer_cast<VevadViewObject>(rig.view->vevadView());
    }
    // Picks the lantern's view out of the level's dynamic views by its type; the level has a
    // single lantern, so the first match is the right one.
    std::shared_ptr<view::LanternViewObject> lanternView() {
        for (const auto& v : rig.view->dynamicViews()) {
            if (auto l = std::dynamic_pointer_cast<view::LanternViewObject>(v)) return l;
        }
        return nullptr;
    }
    void send(const std::string& type) { vevad().dispatchEventWith(type); }
    // Moves the ninja (an ordinary move) and runs the view's tick.
    void moveBy(double dx, double dy) {
        vevad().move(vevad().position().x + dx, vevad().position().y + dy);
        rig.view->render();
    }
    // Moving to the present position is an ordinary move of length zero. The view then finds no
    // motion at its tick, which is what leads to the idle clip.
    void standStill() {
        vevad().move(vevad().position().x, vevad().position().y);
        rig.view->render();
    }
    void advance(double seconds) { rig.advance(seconds); }
    // Takes the lantern as the engine does.
    void catchLantern() {
        auto& v = vevad();
        v.onLantern = true;
        v.lanternToIgnore = &lantern();
        // Without a weapon both texture and key are passed as "-1", the value the lantern's side
        // takes for none.
        const auto* w = v.currentWeapon();
        lantern().attachVevad(0.1, true, engine::Direction::Left, w ? w->texture : "-1", w ? w->key() : "-1");
        lantern().setDirty(true);  // the swing does that at every tick
        // The state changes last, so whatever reacts to it finds the ninja already attached to the
        // lantern.
        v.setPositionState(engine::PositionStateId::Lantern);
        rig.view->render();
    }
    // Undoes catchLantern() without running the view's tick. The ninja's own view therefore draws
    // him again only at the caller's next move.
    void letGo() {
        auto& v = vevad();
        v.onLantern = false;
        lantern().attachVevad(0, false);
        v.lanternToIgnore = nullptr;
        v.setPositionState(engine::PositionStateId::Normal);
    }
};

}  // namespace

// Checks the state right after the level is built: the run clip is on the clock and in place, no
// load problems are reported, and the run dust is on because the first clip request counts like
// any later one.
TEST(VevadView, IsTheLevelViewsNinjaAndStartsRunningWithItsLoadCheckClean) {
    NinjaRig n;
    auto ninja = n.ninja();
    ASSERT_NE(ninja, nullptr);
    EXPECT_TRUE(ninja->loadProblems().empty());
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_RUN);
    EXPECT_TRUE(n.rig.clock.contains(ninja->currentClip().get()));
    EXPECT_DOUBLE_EQ(ninja->currentClip()->x(), -20);
    EXPECT_DOUBLE_EQ(ninja->currentClip()->y(), -30);
    EXPECT_DOUBLE_EQ(ninja->container()->pivotX(), 20) << "half the first run frame";
    EXPECT_FALSE(ninja->container()->touchable());
    // The body lies at the bottom of the container, so whatever is added later appears over it.
    EXPECT_EQ(ninja->container()->getChildIndex(ninja->currentClip().get()), 0);
    ASSERT_NE(ninja->particles().runDust(), nullptr);
    EXPECT_TRUE(ninja->particles().runDust()->isEmitting()) << "the first request is the run clip";
}

// The three answers the engine waits for come whether or not their clip can play, never inside the
// event that asks for them, exactly once.
TEST(VevadView, EngineWaitsAreAnsweredWithAndWithoutTheirClips) {
    struct Case {
        // answer and clip are addresses of the shared constants, so the branches below can tell
        // the cases apart by comparing pointers.
        const char* what;
        const char* prefix;
        const std::string* answer;
        const std::string* clip;
    } cases[] = {{"death", "vevadDies", &VevadEvent::ANIM_DIES_COMPLETED, &VevadViewObject::ANIM_DIES},
                 {"knock-back", "vevadKnocked", &VevadEvent::ANIM_KNOCKED_COMPLETED, &VevadViewObject::ANIM_KNOCKED},
                 {"into the gate", "vevadGoesToGate", &VevadEvent::ANIM_GO_TO_GATE_COMPLETED,
                  &VevadViewObject::ANIM_GO_TO_GATE}};
    for (const Case& c : cases) {
        for (bool withClip : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.what << (withClip ? " with" : " without") << " its clip");
            NinjaRig n(2, 4, withClip ? std::map<std::string, int>{} : std::map<std::string, int>{{c.prefix, 0}});
            auto ninja = n.ninja();
            // A missing clip is reported once when the view loads, and the message names the
            // clip's prefix.
            if (!withClip) {
                ASSERT_EQ(ninja->loadProblems().size(), 1u);
                EXPECT_NE(ninja->loadProblems().front().find(c.prefix), std::string::npos);
            }
            // The knock-back is asked for by a change of state, the other two by an event; the
            // answer must come either way.
            if (c.answer == &VevadEvent::ANIM_KNOCKED_COMPLETED) {
                n.vevad().setPositionState(engine::PositionStateId::Knocked);
            } else {
                n.send(c.answer == &VevadEvent::ANIM_DIES_COMPLETED ? VevadEvent::ANIM_DIES
                                                                    : VevadEvent::ANIM_GO_TO_GATE);
            }
            // The engine is still in the middle of its request here, so an answer at this point
            // would reach it too early.
            EXPECT_EQ(n.answers[*c.answer], 0) << "not inside the asking event";
            EXPECT_EQ(ninja->waiting(), withClip);
            // Without its clip the request leaves the run clip in place.
            EXPECT_EQ(ninja->currentAnimation(), withClip ? *c.clip : VevadViewObject::ANIM_RUN);
            if (withClip) {
                // Shortly before the last frame has run out there must be no answer yet.
                n.advance(kClip - 0.05);
                EXPECT_EQ(n.answers[*c.answer], 0);
            }
            // With the clip this passes its end, at about 0.217 s in total. Without it a single
            // clock step is enough.
            n.advance(withClip ? 0.1 : 1.0 / 60);
            EXPECT_EQ(n.answers[*c.answer], 1);
            n.advance(1);
            EXPECT_EQ(n.answers[*c.answer], 1) << "once";
            EXPECT_FALSE(ninja->waiting());
            if (withClip && c.clip == &VevadViewObject::ANIM_DIES) {
                EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_DIES);
                EXPECT_EQ(ninja->currentClip()->currentFrame(), 3) << "holds its last frame";
                n.moveBy(5, 0);
                EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_DIES) << "updates only move it";
                // The figure turns about the middle of his box.
                EXPECT_DOUBLE_EQ(ninja->view()->x(), n.vevad().bounds().x + n.vevad().bounds().width / 2);
                n.vevad().setPositionState(engine::PositionStateId::Knocked);  // a revive
                EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_KNOCKED);
            }
            if (withClip && c.clip == &VevadViewObject::ANIM_GO_TO_GATE) {
                // He has gone through the gate, so no clip may follow, unlike after a knock-back.
                EXPECT_EQ(ninja->currentClip(), nullptr) << "the body is hidden";
            }
            // The knock-back is the one wait of the three after which the view goes back to
            // running by itself.
            if (withClip && c.clip == &VevadViewObject::ANIM_KNOCKED) {
                EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_RUN);
            }
        }
    }
}

// The ninja is drawn by one of two views at a time. On the lantern the lantern's view draws him.
// For an attack or knock-back it is told to step aside with state true, and it takes him back with
// state false. The recorded messages therefore come in pairs: 0 and 1 for the attack, 2 and 3 for
// the knock-back, 4 and 5 for the strike that breaks the weapon.
TEST(VevadView, LanternHandOffBothWaysThroughTheLanternView) {
    NinjaRig n;
    auto ninja = n.ninja();
    auto lantern = n.lanternView();
    ASSERT_NE(lantern, nullptr);
    n.vevad().addWeapon(weapon("sword_hit_axe", "axe", 3));
    ASSERT_TRUE(ninja->weaponShown());

    n.catchLantern();
    EXPECT_EQ(ninja->currentClip(), nullptr) << "the lantern view draws him now";
    EXPECT_FALSE(ninja->weaponShown());
    ASSERT_TRUE(lantern->vevadShown());
    EXPECT_TRUE(lantern->weaponShown());
    // Movement on the lantern runs the usual tick, which must not bring the run or jump clip back.
    n.moveBy(3, 2);  // carried along the swing
    EXPECT_EQ(ninja->currentClip(), nullptr);

    // An attack: the hanging figure steps aside while the attack clip plays, then comes back.
    n.send(VevadEvent::ANIM_HIT_MONSTER);
    ASSERT_EQ(n.toLantern.size(), 1u);
    EXPECT_TRUE(n.toLantern[0].state);
    EXPECT_TRUE(lantern->visibilityHeld());
    EXPECT_FALSE(lantern->hangingClip()->visible());
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_ATTACK);
    EXPECT_FALSE(ninja->weaponShown()) << "the attack clip shows the strike";
    // Past the end of the attack clip, so the second message of the pair is due.
    n.advance(kClip + 0.05);
    ASSERT_EQ(n.toLantern.size(), 2u);
    EXPECT_FALSE(n.toLantern[1].state);
    // One of the weapon's three strikes is not enough to break it, so the lantern's view shows it
    // again.
    EXPECT_TRUE(n.toLantern[1].weaponExists);
    EXPECT_EQ(ninja->currentClip(), nullptr);
    EXPECT_TRUE(lantern->hangingClip()->visible());
    EXPECT_TRUE(lantern->weaponShown());

    // A knock-back on the lantern: the same hand-off, and the engine's answer.
    n.vevad().setPositionState(engine::PositionStateId::Knocked);
    ASSERT_EQ(n.toLantern.size(), 3u);
    EXPECT_TRUE(n.toLantern[2].state);
    EXPECT_FALSE(ninja->weaponShown());
    n.advance(kClip + 0.05);
    EXPECT_EQ(n.answers[VevadEvent::ANIM_KNOCKED_COMPLETED], 1);
    ASSERT_EQ(n.toLantern.size(), 4u);
    EXPECT_FALSE(n.toLantern[3].state);
    // After the knock-back the body is hidden again, because he still hangs on the lantern.
    EXPECT_EQ(ninja->currentClip(), nullptr);
    EXPECT_FALSE(ninja->weaponShown()) << "hidden with the body";

    // The last strike breaks the weapon: the lantern view is told there is none left.
    n.vevad().currentWeapon()->strikes = 1;
    // With one strike left this hit both attacks and uses the weapon up, so the closing message
    // carries weaponExists false.
    n.vevad().hitMonster();
    n.advance(kClip + 0.05);
    ASSERT_EQ(n.toLantern.size(), 6u);
    EXPECT_FALSE(n.toLantern[5].weaponExists);
    EXPECT_FALSE(lantern->weaponShown());
    EXPECT_EQ(ninja->bubbleId(), VevadViewObject::SWORD_BROKEN_MESSAGE);

    // Let go: the ninja view draws him again at the next tick.
    n.letGo();
    EXPECT_FALSE(lantern->vevadShown());
    // The let-go alone draws nothing in the ninja's view; this move runs the tick that chooses the
    // clip.
    n.moveBy(4, 0);
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_RUN);
}

// If the closing message depended on the clip's end, a missing attack clip would leave the
// lantern's figure hidden for good. It has to come at the next clock step instead.
TEST(VevadView, HandOffEndsEvenWithoutTheAttackClip) {
    NinjaRig n(2, 4, {{"vevadAttack", 0}});
    n.vevad().addWeapon(weapon("sword_hit_axe", "axe", 3));
    n.catchLantern();
    n.send(VevadEvent::ANIM_HIT_MONSTER);
    ASSERT_EQ(n.toLantern.size(), 1u);
    n.advance(1.0 / 60);
    ASSERT_EQ(n.toLantern.size(), 2u);
    EXPECT_FALSE(n.toLantern[1].state);
    EXPECT_FALSE(n.lanternView()->visibilityHeld());
    EXPECT_FALSE(n.ninja()->waiting());
}

// The attack clip cannot be interrupted by ordinary clip requests. Those are still remembered and
// still control the dust, and the clip after the attack is chosen when it ends, from where the
// ninja is then.
TEST(VevadView, AttacksWaitAndEndOnTheWallOrRunning) {
    NinjaRig n;
    auto ninja = n.ninja();
    n.vevad().addWeapon(weapon("sword_hit_axe", "axe", 5));
    n.send(VevadEvent::ANIM_HIT_MONSTER);
    EXPECT_TRUE(ninja->waiting());
    // The attack is a clip request like the others and switches the run dust off; the refused run
    // request below switches it on again.
    EXPECT_FALSE(ninja->particles().runDust()->isEmitting());
    n.moveBy(5, 0);  // a run request is refused while the attack plays ...
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_ATTACK);
    EXPECT_EQ(ninja->lastRequested(), VevadViewObject::ANIM_RUN);
    EXPECT_TRUE(ninja->particles().runDust()->isEmitting()) << "... but still drives the dust";
    n.advance(kClip + 0.05);
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_RUN);
    EXPECT_FALSE(ninja->waiting());

    // A second hit does not restart the clip, but bursts again; the attack ends against a wall, so the
    // wall clip follows, not the run clip.
    NinjaRig m;
    auto other = m.ninja();
    auto burst = other->particles().hitMonster();
    m.send(VevadEvent::ANIM_HIT_MONSTER);
    EXPECT_TRUE(burst->isEmitting());
    m.advance(0.1);
    // At 24 frames per second 0.1 s reaches past frame 2, so a restart by the second hit would
    // show as a lower number.
    const int reached = other->currentClip()->currentFrame();
    EXPECT_GT(reached, 0);
    m.send(VevadEvent::ANIM_HIT_MONSTER);
    EXPECT_GE(other->currentClip()->currentFrame(), reached);
    // Only the contact changes, not the state. The view has to look at the contact itself when the
    // attack ends.
    m.vevad().setCollisionCurrent(engine::Contact::Right);
    // 0.15 s in total, just short of the clip's 0.167 s.
    m.advance(0.05);
    EXPECT_EQ(other->currentAnimation(), VevadViewObject::ANIM_ATTACK);
    EXPECT_TRUE(other->waiting());
    m.advance(0.1);  // 0.25 s: the first burst is over, the second is not
    EXPECT_TRUE(burst->isEmitting());
    EXPECT_FALSE(other->waiting());
    EXPECT_EQ(other->currentAnimation(), VevadViewObject::ANIM_WALL);
    // 0.35 s in total, 0.25 s after the second hit. A burst thus lasts more than 0.15 s and no
    // more than 0.25 s.
    m.advance(0.1);
    EXPECT_FALSE(burst->isEmitting());
}

// Two inputs place the figure on a wall. The contact side decides the mirroring and the clip's x,
// 27 on the left and 23 on the right; the facing decides the weapon's x, 22 for left and 18 for
// right. Each is multiplied by the scale.
TEST(VevadView, WallEntryAndTheWeaponsPlacePerPoseAndScale) {
    // The last two rows set a facing opposite to the contact, so a view that mixed the two up
    // would fail: contact left with facing right at scale 2 gives a clip at 54 and a weapon at 36.
    struct Case {
        double asf;
        engine::Contact contact;
        engine::Direction facing;
        double scaleX, wallX, weaponX, weaponY;
    } cases[] = {
        {1, engine::Contact::Left, engine::Direction::Left, 1, 27, 22, 22},
        {1, engine::Contact::Right, engine::Direction::Right, -1, 23, 18, 22},
        {2, engine::Contact::Left, engine::Direction::Right, 1, 54, 36, 44},
        {2, engine::Contact::Right, engine::Direction::Left, -1, 46, 44, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "asf " << c.asf << " scale " << c.scaleX);
        NinjaRig n(c.asf);
        auto ninja = n.ninja();
        n.vevad().addWeapon(weapon("sword_hit_club", "club", 1));
        n.moveBy(4, 0);
        ASSERT_NE(ninja->weaponClip(), nullptr);
        // The offset is 23.5 times the scale as a whole number: exactly 47 at scale 2, and 23 at
        // scale 1, not 24.
        EXPECT_DOUBLE_EQ(ninja->weaponClip()->x(), c.asf == 2 ? 47 : 23) << "23.5 cut toward zero";
        EXPECT_DOUBLE_EQ(ninja->weaponClip()->y(), 24 * c.asf);
        EXPECT_DOUBLE_EQ(ninja->weaponClip()->pivotX(), 5 * c.asf);

        n.vevad().setCollisionCurrent(c.contact);
        n.vevad().setFacing(c.facing);
        n.vevad().setPositionState(engine::PositionStateId::Wall);
        EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_WALL);
        EXPECT_DOUBLE_EQ(ninja->container()->scaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(ninja->currentClip()->x(), c.wallX);
        // The weapon is turned to -pi / 4 on the wall. The remainder makes any angle a full turn
        // away count as equal.
        EXPECT_NEAR(std::remainder(ninja->weaponClip()->rotation() + kPi / 4, 2 * kPi), 0, 1e-9);
        // Moving down would normally call for the jump-down clip.
        n.moveBy(0, 3);  // sliding down: the wall keeps its clip
        EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_WALL);
        EXPECT_DOUBLE_EQ(ninja->weaponClip()->x(), c.weaponX);
        EXPECT_DOUBLE_EQ(ninja->weaponClip()->y(), c.weaponY);

        // Leaving the wall turns the weapon back.
        n.vevad().setCollisionCurrent(engine::Contact::None);
        n.vevad().setPositionState(engine::PositionStateId::Normal);
        // The first tick off the wall changes the clip. The weapon is checked only after the
        // second one.
        n.moveBy(0, 3);
        EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_JUMP_DOWN);
        n.moveBy(0, 3);  // the weapon follows the pose at the next tick
        EXPECT_NEAR(std::remainder(ninja->weaponClip()->rotation() - 3 * kPi / 2, 2 * kPi), 0, 1e-9);
        EXPECT_DOUBLE_EQ(ninja->weaponClip()->x(), 27 * c.asf);

        // A bubble sits at (35, -10) times the scale, read unmirrored.
        n.rig.flump.mode = FakeFlump::Mode::AtOnce;
        n.send(VevadEvent::ANIM_MESSAGE_OPEN_GATE);
        ASSERT_NE(ninja->bubble(), nullptr);
        EXPECT_DOUBLE_EQ(ninja->bubble()->x(), 35 * c.asf);
        EXPECT_DOUBLE_EQ(ninja->bubble()->y(), -10 * c.asf);
        // The bubble copies the container's scaleX, so a mirrored container gives -1 * -1 = 1 and
        // the text still reads from left to right.
        EXPECT_DOUBLE_EQ(ninja->bubble()->scaleX(), ninja->container()->scaleX());
    }
}

// The idle figure is a body clip with a separate eye clip over it. The eyes are not on the clock:
// each tick gives them the body's frame, so the two cannot drift apart.
TEST(VevadView, StandingStillShowsIdleEyesThatFollowTheBodyAndSwap) {
    NinjaRig n(2, 6);
    auto ninja = n.ninja();
    n.standStill();
    ASSERT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_IDLE);
    ASSERT_NE(ninja->idleEyes(), nullptr);
    auto first = ninja->idleEyes();
    n.advance(0.1);
    n.standStill();
    EXPECT_EQ(ninja->idleEyes()->currentFrame(), ninja->currentClip()->currentFrame());
    EXPECT_FALSE(n.rig.clock.contains(first.get())) << "the eyes cost no clock time";

    // Paused, the eyes keep still; resumed, they swap within 3 s.
    n.rig.view->pause(true);
    // Longer than the 3 s within which the eyes would otherwise have swapped.
    n.advance(3.5);
    EXPECT_EQ(ninja->idleEyes(), first);
    n.rig.view->pause(false);
    bool swapped = false;
    // Up to 180 steps of a sixtieth, 3 s in all. The loop stops at the first swap, so the exact
    // moment does not matter.
    for (int i = 0; i < 180 && !swapped; ++i) {
        n.advance(1.0 / 60);
        swapped = ninja->idleEyes() != first;
    }
    EXPECT_TRUE(swapped);

    // A ninja that does not move shows the idle clip even on a wall; any move removes the eyes.
    n.vevad().setCollisionCurrent(engine::Contact::Left);
    n.standStill();
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_IDLE);
    n.vevad().setCollisionCurrent(engine::Contact::None);
    n.moveBy(4, 0);
    EXPECT_EQ(ninja->idleEyes(), nullptr);
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_RUN);
}

// Eyes with 2 frames over a body with 6 would be asked for frames they do not have. The load check
// names both clips, and at run time the frame number must stay below the eyes' own count.
TEST(VevadView, LoadCheckNamesEyesShorterThanTheBodyAndTheyHoldTheirLastFrame) {
    NinjaRig n(2, 6, {{"vevadIdleEyesRight", 2}});
    auto ninja = n.ninja();
    ASSERT_EQ(ninja->loadProblems().size(), 1u);
    EXPECT_NE(ninja->loadProblems().front().find("vevadIdleEyesRight"), std::string::npos);
    EXPECT_NE(ninja->loadProblems().front().find("vevadIdleBody"), std::string::npos);
    n.standStill();
    // Forty steps of 0.1 s are 4 s, more than the 3 s within which the eyes swap, so the check
    // covers eyes shown after a swap as well.
    for (int i = 0; i < 40; ++i) {
        n.advance(0.1);
        n.standStill();
        ASSERT_LT(ninja->idleEyes()->currentFrame(), ninja->idleEyes()->numFrames());
    }
}

// The warning belongs to the moment at which the remaining time falls to 3 s or less, not to each
// tick below it. It can come again only after the time has been above that mark.
TEST(VevadView, TimedWeaponWarnsWhenItsTimeFallsToThreeAndAgainAfterAnHourglass) {
    NinjaRig n;
    auto ninja = n.ninja();
    n.vevad().addWeapon(weapon("sword_time_laserbeam", "laser", 1, 12));
    auto& w = *n.vevad().currentWeapon();
    int warnings = 0;
    // The bubbles asked for when the view was built are still waiting: each warning asks for its own.
    const int requests = n.rig.flump.bubbleRequests;
    // Sets the elapsed time, runs one tick and counts the bubbles requested since the weapon was
    // taken. With 12 s in total, 8 elapsed leaves 4.
    auto step = [&](int elapsed) {
        w.weaponTimedElapsedTime = elapsed;
        n.moveBy(2, 0);
        warnings = n.rig.flump.bubbleRequests - requests;
    };
    step(8);  // 4 s left
    EXPECT_EQ(warnings, 0);
    step(9);  // 3 s left
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ninja->bubbleId(), VevadViewObject::SWORD_RUNNING_OUT_OF_TIME_MESSAGE);
    // 2 s left: still below the mark, so no second warning.
    step(10);
    EXPECT_EQ(warnings, 1);
    step(0);  // an hourglass gave time back
    // Going from 12 s left to 2 s crosses the mark again, although the tick skipped the value 3
    // itself.
    step(10);
    EXPECT_EQ(warnings, 2);

    // First seen with 3 s or less: no warning.
    NinjaRig late;
    late.vevad().addWeapon(weapon("sword_time_laserbeam", "laser", 1, 12));
    late.vevad().currentWeapon()->weaponTimedElapsedTime = 10;
    // Taken after the weapon was added, so only a request made by the following tick would count.
    const int before = late.rig.flump.bubbleRequests;
    late.moveBy(2, 0);
    EXPECT_EQ(late.rig.flump.bubbleRequests, before);
}

// Walks through one ninja's life with particles: grabbing a weapon, landing, sliding down a wall,
// losing the weapon, taking another and dying. The order matters, since a later step relies on the
// trail configuration an earlier one left behind.
TEST(VevadView, ParticlesStartAndStopWithTheNinjasEvents) {
    NinjaRig n;
    auto ninja = n.ninja();
    auto& p = ninja->particles();
    EXPECT_FALSE(p.trail()->isEmitting());
    n.vevad().addWeapon(weapon("sword_hit_axe", "axe", 5));  // sends "ninjaevent.anim_grab_weapon"
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_GRAB_WEAPON);
    EXPECT_TRUE(p.trail()->isEmitting());
    EXPECT_TRUE(p.glow()->isEmitting());
    EXPECT_EQ(p.trail()->config().maxParticles, 7) << "the weapon's own trail";
    EXPECT_DOUBLE_EQ(p.trail()->emissionRate(), 66);
    n.moveBy(4, 0);
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_RUN) << "the grab clip gives way at once";
    EXPECT_TRUE(ninja->weaponShown());

    // Landing: a puff after the jump-down clip only when idle or run follows.
    n.send(VevadEvent::ANIM_JUMP_DOWN);
    n.moveBy(4, 0);
    EXPECT_TRUE(p.landDust()->isEmitting());
    // The puff uses the whole-number part of the container's y plus 58, so the expectation cuts
    // the fraction off as well.
    EXPECT_DOUBLE_EQ(p.landDust()->emitterY(), static_cast<int>(ninja->container()->y()) + 58);
    // Lets the first puff run out, so the check after the second jump-down cannot see the old one.
    n.advance(0.3);
    n.send(VevadEvent::ANIM_JUMP_DOWN);
    n.vevad().setCollisionCurrent(engine::Contact::Left);
    // The wall clip follows the jump-down clip here, so there is slide dust instead of a landing
    // puff.
    n.vevad().setPositionState(engine::PositionStateId::Wall);
    EXPECT_FALSE(p.landDust()->isEmitting());
    EXPECT_TRUE(p.slideDust()->isEmitting());
    EXPECT_FALSE(p.runDust()->isEmitting());
    n.vevad().setCollisionCurrent(engine::Contact::None);
    n.vevad().setPositionState(engine::PositionStateId::Normal);

    // The weapon breaks with none left: the trail stops and a bubble says so.
    n.vevad().breakWeapon();
    EXPECT_FALSE(p.trail()->isEmitting());
    EXPECT_FALSE(p.glow()->isEmitting());
    EXPECT_TRUE(p.weaponBroke()->isEmitting());
    EXPECT_EQ(ninja->bubbleId(), VevadViewObject::SWORD_BROKEN_MESSAGE);
    // Remembered to show that processing the particles moves the trail only while it is running.
    const double x = p.trail()->emitterX();
    n.moveBy(30, 0);
    EXPECT_DOUBLE_EQ(p.trail()->emitterX(), x) << "a stopped trail keeps its place";

    // A weapon whose trail has no configuration keeps the trail it had; dying stops it.
    n.vevad().addWeapon(weapon("sword_hit_unknown", "club", 2));
    EXPECT_TRUE(p.trail()->isEmitting());
    // Still the 7 of the axe's configuration: an unknown weapon key starts the trail without
    // replacing its settings.
    EXPECT_EQ(p.trail()->config().maxParticles, 7);
    n.send(VevadEvent::ANIM_DIES);
    EXPECT_FALSE(p.trail()->isEmitting());
    EXPECT_FALSE(ninja->weaponShown());
}

// The rate is the full 66 times the part of the weapon that is left: 4 of 5 strikes give 52.8, 3
// of 5 give 39.6, and 10 of 20 seconds give 33.
TEST(VevadParticles, TrailThinsAsTheWeaponWearsOut) {
    struct Case {
        // timed chooses the measure and need not fit the weapon. A timed weapon measured by its
        // one unused strike, or a hit weapon measured by time, stays at 66, and so does a total of
        // 0 strikes, which must not be divided by.
        const char* what;
        int hits, time, strikesLeft, elapsed;
        bool timed;
        double rate;
    } cases[] = {{"fresh", 5, -1, 5, 0, false, 66},
                 {"one strike", 5, -1, 4, 0, false, 52.8},
                 {"two strikes", 5, -1, 3, 0, false, 39.6},
                 {"no strikes at all", 0, -1, 0, 0, false, 66},
                 {"timed, half", 1, 20, 1, 10, true, 33},
                 {"timed, by strikes", 1, 20, 1, 10, false, 66},
                 {"hit weapon, by time", 5, -1, 2, 0, true, 66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NinjaRig n;
        auto& p = n.ninja()->particles();
        n.vevad().addWeapon(weapon("sword_hit_club", "club", c.hits, c.time));
        auto* w = n.vevad().currentWeapon();
        // The total is set next to the remaining strikes because the rate depends on the ratio of
        // the two.
        w->totalStrikes = c.hits;
        p.playSwordParticles();
        w->strikes = c.strikesLeft;
        w->weaponTimedElapsedTime = c.elapsed;
        p.correctSwordParEmissionRate(c.timed);
        EXPECT_NEAR(p.trail()->emissionRate(), c.rate, 1e-9);
    }
}

// At scale 1 the trail is the only system, so every other one is null and events that would use
// them must cope with that. At scale 2 the test checks emitter places for both facings and the
// drawing order.
TEST(VevadParticles, OnlyTheTrailAtScaleOneAndEmittersByFacing) {
    NinjaRig one(1);
    auto& p1 = one.ninja()->particles();
    EXPECT_NE(p1.trail(), nullptr);
    for (const auto* system :
         {&p1.glow(), &p1.runDust(), &p1.slideDust(), &p1.landDust(), &p1.hitMonster(), &p1.weaponBroke()}) {
        EXPECT_EQ(*system, nullptr);
    }
    one.send(VevadEvent::ANIM_HIT_MONSTER);  // nothing to burst

    NinjaRig two(2);
    auto& p = two.ninja()->particles();
    p.playSwordParticles();
    // Positions are cut to whole numbers first, so (100.7, 50.2) counts as (100, 50). The trail
    // then stands 30 to the right and 10 below, the run dust 12 behind the ninja at 88.
    p.processParticles(100.7, 50.2, 1, false);
    EXPECT_DOUBLE_EQ(p.trail()->emitterX(), 130);
    EXPECT_DOUBLE_EQ(p.trail()->emitterY(), 60);
    EXPECT_DOUBLE_EQ(p.runDust()->emitterX(), 88);
    EXPECT_DOUBLE_EQ(p.glow()->emitterX(), 110);
    EXPECT_DOUBLE_EQ(p.glow()->emitterY(), 94);
    // A plain mirror image of the first call would put the trail at (70, 60). With the last
    // argument true it is expected at (64, 122) instead, while the run dust is simply mirrored to
    // 112.
    p.processParticles(100, 50, -1, true);
    EXPECT_DOUBLE_EQ(p.trail()->emitterX(), 64);
    EXPECT_DOUBLE_EQ(p.trail()->emitterY(), 122);
    EXPECT_DOUBLE_EQ(p.runDust()->emitterX(), 112);
    // The sublayer holds them in their order, the trail above the others.
    auto* layer = p.trail()->parent();
    ASSERT_NE(layer, nullptr);
    // Each index has to be greater than the one before, and starting at -1 lets the first system
    // sit at index 0.
    int last = -1;
    for (const auto* system :
         {&p.runDust(), &p.slideDust(), &p.landDust(), &p.hitMonster(), &p.weaponBroke(), &p.glow(), &p.trail()}) {
        ASSERT_EQ((*system)->parent(), layer);
        EXPECT_GT(layer->getChildIndex(system->get()), last);
        last = layer->getChildIndex(system->get());
    }
}

// Hides the ninja in a shadow, where a pair of eyes appears once the shadow clip has ended, and
// pauses there. Clip and trail must leave the clock, and the timer that swaps the eyes has to
// stand still too.
TEST(VevadView, PauseHoldsClipsParticlesAndShadowEyes) {
    NinjaRig n;
    auto ninja = n.ninja();
    n.vevad().addWeapon(weapon("sword_hit_club", "club", 1));
    n.vevad().setInsideShadow(true);
    n.rig.view->render();
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_SHADOW);
    EXPECT_FALSE(ninja->weaponShown());
    n.advance(kClip + 0.05);
    ASSERT_TRUE(ninja->shadowEyesShown());
    auto eyes = ninja->shadowEyes();
    EXPECT_EQ(eyes->currentFrame(), eyes->numFrames() - 1) << "frozen on the last frame";

    n.rig.view->pause(true);
    EXPECT_FALSE(n.rig.clock.contains(ninja->currentClip().get()));
    EXPECT_FALSE(n.rig.clock.contains(ninja->particles().trail().get()));
    // Longer than the 2 s between two swaps, so a timer that went on would have changed the eyes.
    n.advance(2.5);
    EXPECT_EQ(ninja->shadowEyes(), eyes) << "no swap while paused";
    n.rig.view->pause(false);
    EXPECT_TRUE(n.rig.clock.contains(ninja->particles().trail().get()));
    n.advance(2.1);
    EXPECT_NE(ninja->shadowEyes(), eyes) << "the eyes look the other way every 2 s";

    // Leaving the shadow shows the weapon again and removes the eyes.
    n.vevad().setInsideShadow(false);
    n.moveBy(4, 0);
    EXPECT_EQ(ninja->currentAnimation(), VevadViewObject::ANIM_RUN);
    EXPECT_FALSE(ninja->shadowEyesShown());
    // The eyes object is still kept after he leaves; it is only taken off the display.
    EXPECT_EQ(ninja->shadowEyes()->parent(), nullptr);
    EXPECT_TRUE(ninja->weaponShown());
}

// The entity switches invulnerableVisible on and off, and the view follows it by fading the
// container's alpha.
TEST(VevadView, InvulnerableNinjaBlinksAndIsWholeAgainAfterwards) {
    NinjaRig n;
    auto ninja = n.ninja();
    n.vevad().invulnerable = true;
    n.vevad().invulnerableVisible = false;
    n.moveBy(3, 0);
    // The change is a tween rather than a jump, so the clock runs a little before the alpha is
    // read.
    n.advance(0.15);
    EXPECT_DOUBLE_EQ(ninja->container()->alpha(), 0);
    n.vevad().invulnerableVisible = true;
    n.moveBy(3, 0);
    n.advance(0.15);
    EXPECT_DOUBLE_EQ(ninja->container()->alpha(), 1);
    n.vevad().invulnerableVisible = false;
    n.moveBy(3, 0);
    n.advance(0.15);
    // Invulnerability ends in a hidden phase. The next tick has to restore full alpha at once,
    // with no clock step, or the ninja would stay invisible.
    n.vevad().invulnerable = false;
    n.moveBy(3, 0);
    EXPECT_DOUBLE_EQ(ninja->container()->alpha(), 1);
}

// Nothing the view scheduled reaches it after destroy: a movie answered late (even by a service that
// ignores the withdrawal), a pending answer, the eye timers, the blink.
TEST(VevadView, LateAnswersAfterDestroyAreIgnored) {
    NinjaRig n(2, 4, {{"vevadKnocked", 0}});
    auto ninja = n.ninja();
    // The movie service now delivers even the requests that were withdrawn, so the view itself has
    // to turn late movies away.
    n.rig.flump.honourCancels = false;
    n.send(VevadEvent::ANIM_MESSAGE_WEAPON);
    ASSERT_EQ(n.rig.flump.bubbles.size(), 5u) << "the four asked for when the view was built, and this one";
    n.vevad().invulnerable = true;
    n.standStill();  // idle eyes, their timer, a blink tween
    ASSERT_NE(ninja->idleEyes(), nullptr);
    n.vevad().setPositionState(engine::PositionStateId::Knocked);  // an answer without its clip
    // This copy keeps the container alive past destroy(), so its parent and children can still be
    // looked at.
    auto container = ninja->container();
    const auto clockBefore = n.rig.clock.size();
    n.rig.view->destroy();
    EXPECT_LT(n.rig.clock.size(), clockBefore);
    EXPECT_EQ(container->parent(), nullptr);
    // The movies arrive now, after the view is gone; none may be added to the container.
    n.rig.flump.answer();
    // Longer than the eye timers, the blink and the pending knock-back answer would need.
    n.advance(5);
    EXPECT_EQ(n.answers[VevadEvent::ANIM_KNOCKED_COMPLETED], 0);
    EXPECT_EQ(ninja->bubble(), nullptr);
    EXPECT_EQ(container->numChildren(), 0);
    n.send(VevadEvent::ANIM_DIES);  // the entity outlives its view: nothing listens
    n.advance(1);
    EXPECT_EQ(n.answers[VevadEvent::ANIM_DIES_COMPLETED], 0);
}

TEST(VevadView, BubbleShowsOncePlaysToItsEndAndGoes) {
    NinjaRig n;
    auto ninja = n.ninja();
    // Before the bubbles asked for at the build have come, a message asks for its own movie.
    n.send(VevadEvent::ANIM_MESSAGE_WEAPON);
    n.send(VevadEvent::ANIM_MESSAGE_OPEN_GATE);  // replaces the waiting request
    // Answers the waiting requests together. Only the message asked for last may show, even though
    // the earlier one's movie arrives too.
    n.rig.flump.answer();
    ASSERT_NE(ninja->bubble(), nullptr);
    EXPECT_EQ(ninja->bubbleId(), VevadViewObject::GATE_MESSAGE);
    EXPECT_EQ(ninja->bubble()->parent(), ninja->container().get());
    // On top of everything else in the container, so neither body nor weapon covers the text.
    EXPECT_EQ(ninja->container()->getChildIndex(ninja->bubble().get()), ninja->container()->numChildren() - 1);
    n.advance(0.5);
    EXPECT_NE(ninja->bubble(), nullptr);
    // 19 frames at 24 per second take about 0.79 s: the bubble is still there after 0.5 s and gone
    // after 0.9 s.
    n.advance(0.4);  // 19 frames at 24 per second
    EXPECT_EQ(ninja->bubble(), nullptr);

    // Without the movie nothing shows and nothing fails.
    NinjaRig without;
    without.rig.flump.missing.insert(VevadViewObject::SWORD_MESSAGE);
    // Answers the requests made while the view was built, one of which now has no movie.
    without.rig.flump.answer();
    EXPECT_EQ(without.ninja()->keptBubble(VevadViewObject::SWORD_MESSAGE), nullptr);
    without.send(VevadEvent::ANIM_MESSAGE_WEAPON);
    without.rig.flump.answer();
    EXPECT_EQ(without.ninja()->bubble(), nullptr);
}

// The bubbles come once, with the view: each message shows its kept movie from its first frame, takes it
// off at its end and shows it again the next time, asking the service for nothing more.
TEST(VevadView, KeptBubblesShowAgainFromTheirFirstFrame) {
    NinjaRig n;
    auto ninja = n.ninja();
    EXPECT_EQ(ninja->bubblesWaiting(), 4);
    n.rig.flump.answer();
    EXPECT_EQ(ninja->bubblesWaiting(), 0);
    // Counted after the four kept movies have arrived; the same number at the end proves that they
    // were reused.
    const int requests = n.rig.flump.bubbleRequests;
    auto gate = ninja->keptBubble(VevadViewObject::GATE_MESSAGE);
    auto sword = ninja->keptBubble(VevadViewObject::SWORD_MESSAGE);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(sword, nullptr);

    n.send(VevadEvent::ANIM_MESSAGE_OPEN_GATE);
    EXPECT_EQ(ninja->bubble(), gate);
    n.advance(0.5);
    // The first bubble must be partly played, or the later check for frame 0 would prove nothing.
    EXPECT_GT(gate->frame(), 0);
    n.send(VevadEvent::ANIM_MESSAGE_WEAPON);  // another message takes the first one's place at once
    EXPECT_EQ(ninja->bubble(), sword);
    EXPECT_EQ(gate->parent(), nullptr);
    // A bubble pushed aside leaves the clock as well as the display, so it does not play on
    // unseen.
    EXPECT_FALSE(n.rig.clock.contains(gate.get()));
    n.advance(1);  // past its 19 frames
    EXPECT_EQ(ninja->bubble(), nullptr);
    EXPECT_EQ(sword->parent(), nullptr);
    // Reaching its end takes the movie off the display but must not dispose of it, because the
    // next message shows the same object.
    EXPECT_FALSE(sword->isDisposed());

    n.send(VevadEvent::ANIM_MESSAGE_OPEN_GATE);
    EXPECT_EQ(ninja->bubble(), gate);
    EXPECT_EQ(gate->frame(), 0) << "shown again from its start";
    EXPECT_EQ(gate->parent(), ninja->container().get());
    n.advance(1);
    EXPECT_EQ(ninja->bubble(), nullptr) << "its end takes it off again";
    EXPECT_EQ(n.rig.flump.bubbleRequests, requests);

    n.rig.view->destroy();
    // Kept movies belong to the view, which disposes of them when it is destroyed.
    EXPECT_TRUE(gate->isDisposed());
}

// The engine itself on the level view: a knock-back, a death and the walk into the gate each go on as
// soon as the ninja's view answers, long before the engine's own time-out, with or without the clips.
TEST(VevadView, TheEngineGoesOnWithTheViewsAnswers) {
    using namespace engine;
    for (bool withClips : {true, false}) {
        SCOPED_TRACE(withClips ? "with the clips" : "without them");
        // The engine and the view share the clock in seams, so one advance moves the game's timers
        // and the clips together.
        engine_test::Seams seams;
        seams.context.constants.ASSETS_SCALE_FACTOR = 1;
        seams.context.constants.SCREEN_SCALE_FACTOR = 1;
        KivAssetManager assets{1.0};
        addMadeUpAssets(assets);
        std::map<std::string, int> counts;
        // Only the three clips whose end the engine waits for are left out; the rest of the art
        // stays.
        if (!withClips) counts = {{"vevadDies", 0}, {"vevadKnocked", 0}, {"vevadGoesToGate", 0}};
        addNinjaAssets(assets, 4, counts);
        view::ViewContext context;
        context.assets = &assets;
        context.clock = &seams.clock;
        context.constants = seams.context.constants;
        auto config = engine_test::parseXml(engine_test::kGameConfig);
        std::string floor;
        // Nine platforms, from x = 0 to 960 in steps of 120, make one floor from the ninja's start
        // to the gate at x = 900.
        for (int x = 0; x < 1000; x += 120) floor += R"(<platform id="4" x=")" + std::to_string(x) + R"(" y="500"/>)";
        auto level = engine_test::parseXml(engine_test::physics(
            floor + R"(<monster type="0" x="600" y="460"><movement>600,460,0</movement></monster>)" +
            R"(<vevad x="40" y="452"/><gate x="900" y="410"/>)"));
        EngineSetup setup;
        setup.context = seams.context;
        setup.gameConfig = *config;
        setup.viewFactory = view::WorldView::factory(context);
        PlatformerEngine engine(std::move(setup));
        std::vector<std::string> events;
        // These two events tell that the engine has gone on after a death and after the walk into
        // the gate.
        for (const std::string* type : {&EngineEvents::VEVAD_DEAD, &EngineEvents::REACHED_EXIT}) {
            engine.addEventListener(*type, &events, [&events](platform::Event& e) { events.push_back(e.type()); });
        }
        LevelUserData userData;
        userData.time = 60;
        userData.lives = 2;
        ASSERT_TRUE(engine.init(std::make_shared<platform::Sprite>(), level->first_child(), userData));
        Vevad& vevad = *engine.model()->vevad();
        // One round lets the engine work first and then moves the clock by 0.016 s, so a request
        // made in a round can be answered by the clock at the end of it.
        auto ticks = [&](int count) {
            for (int i = 0; i < count; ++i) {
                engine.render(1);
                seams.clock.advanceTime(0.016);
            }
        };
        ticks(5);
        engine.hitVevad(*engine.model()->monsters()[0]);
        ASSERT_EQ(vevad.positionStateId(), PositionStateId::Knocked);
        ticks(20);  // 0.32 s, against a time-out of 5 s
        EXPECT_EQ(vevad.positionStateId(), PositionStateId::Normal);
        EXPECT_TRUE(vevad.invulnerable);
        // 3.2 s. A hit during invulnerability would not count, so the second one has to wait until
        // it is over.
        ticks(200);  // the blinking ends
        engine.hitVevad(*engine.model()->monsters()[0]);
        ASSERT_TRUE(vevad.dying());
        // 0.64 s, enough for the death clip and the answer that lets the engine mark him dead.
        ticks(40);
        EXPECT_TRUE(vevad.dead());
        EXPECT_EQ(std::count(events.begin(), events.end(), EngineEvents::VEVAD_DEAD), 1);

        // Brings the ninja back so that the same engine can also play the walk into the gate.
        engine.saveVevad();
        ticks(200);
        engine.vevadReachedExit(900, 410);
        ticks(45);  // 0.72 s: the walk's clip, 0.5 s
        EXPECT_EQ(std::count(events.begin(), events.end(), EngineEvents::REACHED_EXIT), 1);
        // events is declared after the engine and destroyed before it, so its listeners are
        // removed while it still exists.
        engine.removeAllListeners(&events);
    }
}
