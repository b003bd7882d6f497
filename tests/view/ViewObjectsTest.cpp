/*
 * Runs a world view against small levels written as inline XML and checks that its view objects
 * follow their model entities: switches, doors, crates, the gate, pick-ups, the monk and
 * decorations. A test builds the rig, calls run(), picks out the views by type, then changes the
 * model and looks at clips, particles, sounds and the list of views. Two calls drive what follows:
 * advance() moves the clock that plays clips and timers, and render() lets views notice changed
 * model state. Their order matters, since a crate leaves during render() while the monk leaves
 * when his clip ends.
 */
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "engine/entities/Crate.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/Switcher.hpp"
#include "engine/entities/SwitcherDoor.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "toolkit/flump/Movie.hpp"
#include "view/CrateViewObject.hpp"
#include "view/DecorAnimationViewObject.hpp"
#include "view/DoorViewObject.hpp"
#include "view/GateViewObject.hpp"
#include "view/MonkViewObject.hpp"
#include "view/PickupViewObject.hpp"
#include "view/SwitcherViewObject.hpp"

using namespace view_test;
using namespace quorvale;
namespace qv = quorvale::view;

namespace {

// Keeps the order of dynamicViews(), which lets the tests match an index to the order of the XML
// elements. The result shares ownership, so a view can still be examined after the world view has
// dropped it.
template <class T>
std::vector<std::shared_ptr<T>> viewsOf(const qv::WorldView& view) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& v : view.dynamicViews()) {
        // The cast gives null for a view of another type, which is skipped.
        if (auto t = std::dynamic_pointer_cast<T>(v)) out.push_back(t);
    }
    return out;
}

// Works backwards from the texture a clip shows now to its name, by comparing it with each texture
// under the prefix. A wide prefix such as "tile_" covers several colours, so the answer also tells
// which colour was chosen. The clip must not be null; an empty string means no name matched.
std::string frameName(const std::shared_ptr<platform::MovieClip>& clip, KivAssetManager& assets,
                      const std::string& prefix) {
    const auto names = assets.getTextureNames(prefix);
    for (const auto& name : names) {
        if (assets.getTexture(name) == clip->texture()) return name;
    }
    return {};
}

}  // namespace

TEST(SwitchAndDoorViews, FramesAndBurstsFollowTheirState) {
    ViewRig rig(physics(R"(<switcher color="blue" x="10" y="10"/><switcher color="red" x="50" y="10"/>
        <door color="red" x="100" y="10"/><door color="red" x="150" y="10"/>)"));
    // Levels use only the three colours; a view handed another draws what it can.
    rig.model().switchers()[1]->color = "purple";
    // Both colours are changed before run(), so the views start out with them.
    rig.model().doors()[1]->color = "green";
    rig.run();
    auto switches = viewsOf<qv::SwitcherViewObject>(*rig.view);
    auto doors = viewsOf<qv::DoorViewObject>(*rig.view);
    ASSERT_EQ(switches.size(), 2u);
    ASSERT_EQ(doors.size(), 2u);

    // Before: the switch on its first frame, stopped, on the clock; unknown colour: nothing drawn.
    auto blue = switches[0];
    ASSERT_NE(blue->clip(), nullptr);
    EXPECT_EQ(frameName(blue->clip(), rig.assets, "switcherBlue"), "switcherBlue0000");
    EXPECT_FALSE(blue->clip()->isPlaying());
    EXPECT_TRUE(rig.clock.contains(blue->clip().get()));
    EXPECT_EQ(switches[1]->clip(), nullptr);
    EXPECT_EQ(switches[1]->burst(), nullptr);
    // Doors show their colour's first frame (blue for an unknown colour), never on the clock.
    EXPECT_EQ(frameName(doors[0]->clip(), rig.assets, "tile_"), "tile_red0000");
    EXPECT_EQ(frameName(doors[1]->clip(), rig.assets, "tile_"), "tile_blue0000");
    EXPECT_FALSE(rig.clock.contains(doors[0]->clip().get()));
    // The colour burst depends on a known colour; the dust does not, so a door of unknown colour
    // still has it.
    EXPECT_EQ(doors[1]->colourBurst(), nullptr);
    EXPECT_NE(doors[1]->dustBurst(), nullptr);

    // Pulled: the clip plays once, with its sound and burst, then hides.
    auto* blueSwitch = rig.model().switchers()[0];
    // No render() or advance() comes between this call and the checks, so the view has to react
    // within pullSwitch() itself.
    blueSwitch->pullSwitch();
    EXPECT_TRUE(blue->clip()->isPlaying());
    EXPECT_EQ(rig.played("pullSwitch"), 1);
    ASSERT_NE(blue->burst(), nullptr);
    EXPECT_TRUE(blue->burst()->isEmitting());
    // The switch's level x of 10 doubles to 20 at this asset scale, and the emitter sits 10
    // further right.
    EXPECT_DOUBLE_EQ(blue->burst()->emitterX(), 20 + 10);
    rig.advance(0.1);
    EXPECT_TRUE(blue->clip()->visible());
    rig.advance(0.2);
    EXPECT_FALSE(blue->clip()->visible());
    EXPECT_FALSE(blue->burst()->isEmitting());

    // Opened: the door hides at once with its bursts and is removed once its entity is dead.
    auto* red = rig.model().doors()[0];
    red->openDoor();
    EXPECT_FALSE(doors[0]->clip()->visible());
    EXPECT_TRUE(doors[0]->colourBurst()->isEmitting());
    EXPECT_TRUE(doors[0]->dustBurst()->isEmitting());
    const auto before = rig.view->dynamicViews().size();
    // The door is hidden but its entity is not dead yet, so this update must leave the list alone.
    // After 0.55 s the next one takes out exactly one view.
    rig.view->render();
    EXPECT_EQ(rig.view->dynamicViews().size(), before);
    rig.advance(0.55);
    rig.view->render();
    EXPECT_EQ(rig.view->dynamicViews().size(), before - 1);
}

// The rig's second argument is the asset scale. At 1 the switch, door and pick-up particles are
// null, so code that uses them has to allow for that.
TEST(SwitchAndDoorViews, AtAssetScaleOneOnlyCratesKeepTheirParticles) {
    ViewRig rig(physics(R"(<switcher color="blue" x="10" y="10"/><door color="red" x="100" y="10"/>
        <crate x="200" y="10"/>)"),
                1);
    rig.run();
    EXPECT_EQ(viewsOf<qv::SwitcherViewObject>(*rig.view)[0]->burst(), nullptr);
    EXPECT_EQ(viewsOf<qv::DoorViewObject>(*rig.view)[0]->colourBurst(), nullptr);
    EXPECT_EQ(viewsOf<qv::DoorViewObject>(*rig.view)[0]->dustBurst(), nullptr);
    EXPECT_NE(viewsOf<qv::CrateViewObject>(*rig.view)[0]->swordParticles(), nullptr);
    EXPECT_EQ(rig.view->pickupParticles("gem"), nullptr);
}

TEST(CrateViews, OpeningBeforeTheMovieLoopsFromFrame19OnceItComes) {
    ViewRig rig(physics(R"(<crate x="100" y="10"/><crate x="200" y="10"/>)"));
    rig.run();
    auto crates = viewsOf<qv::CrateViewObject>(*rig.view);
    ASSERT_EQ(crates.size(), 2u);
    // Each crate asks for its own movie, and both requests wait until answer() is called.
    EXPECT_EQ(rig.flump.requests, 2);
    rig.model().crates()[0]->playOpenAnimation();
    EXPECT_TRUE(crates[0]->swordParticles()->isEmitting());
    EXPECT_FALSE(crates[1]->swordParticles()->isEmitting());
    EXPECT_EQ(crates[0]->movie(), nullptr);

    rig.flump.answer();
    // Two requests were answered, yet readiness is reported once, for the level as a whole.
    EXPECT_EQ(rig.readies, 1);
    // Two crates of the same weapon get two movies.
    ASSERT_NE(crates[0]->movie(), nullptr);
    ASSERT_NE(crates[1]->movie(), nullptr);
    EXPECT_NE(crates[0]->movie(), crates[1]->movie());
    EXPECT_TRUE(rig.clock.contains(crates[0]->movie().get()));
    // The unopened crate has its movie but stays off the clock, so it rests on frame 0.
    EXPECT_FALSE(rig.clock.contains(crates[1]->movie().get()));
    EXPECT_EQ(crates[1]->movie()->frame(), 0);
    // Two seconds are 48 frames. A loop over all 30 frames begun at 0 would stand on 48 - 30 = 18,
    // just short of 19, so the next check can tell the two kinds of loop apart.
    rig.advance(2);  // 30 frames at 24 fps: past the end, back to 19 and on
    EXPECT_GE(crates[0]->movie()->frame(), qv::CrateViewObject::kOpenLoopFrame);

    // Opened after the movie came: loops at once. Pausing holds movie and particles.
    rig.model().crates()[1]->playOpenAnimation();
    EXPECT_TRUE(rig.clock.contains(crates[1]->movie().get()));
    rig.view->pause(true);
    EXPECT_FALSE(rig.clock.contains(crates[1]->movie().get()));
    EXPECT_FALSE(rig.clock.contains(crates[1]->swordParticles().get()));
    rig.view->pause(false);
    EXPECT_TRUE(rig.clock.contains(crates[1]->movie().get()));

    // Taken: removed in the update that finds it dead.
    rig.model().crates()[0]->setDead(true);
    rig.view->render();
    EXPECT_EQ(viewsOf<qv::CrateViewObject>(*rig.view).size(), 1u);
}

TEST(CrateViews, DestroyedWhilePendingCancelsItsRequest) {
    ViewRig rig(physics(R"(<crate x="100" y="10"/>)"));
    rig.run();
    ASSERT_EQ(rig.flump.pending.size(), 1u);
    rig.view->destroy();
    // Destroying the view clears the owner but leaves the entry in the list, so the late answer
    // finds nobody to serve and readiness is not reported.
    EXPECT_EQ(rig.flump.pending[0].owner, nullptr);
    rig.flump.answer();
    EXPECT_EQ(rig.readies, 0);
}

TEST(GateView, PausesBeforeOpeningChangeNothingAndTheSequenceRunsInFull) {
    ViewRig rig(physics(""));
    rig.run();
    auto gate = rig.view->gateView();
    // A reference, so the later checks see the gate's current clips.
    const auto& c = gate->clips();
    ASSERT_TRUE(c.body && c.chain && c.leftInitialFire && c.rightInitialFire && c.leftFire && c.rightFire);
    auto onClock = [&] {
        int n = 0;
        // Takes the addresses of the pointers, so counting copies no ownership.
        for (auto* clip : {&c.body, &c.chain, &c.leftInitialFire, &c.rightInitialFire, &c.leftFire, &c.rightFire})
            n += rig.clock.contains(clip->get()) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(onClock(), 0);
    // A resume that put every clip on the clock would start the fires of a closed gate; the count
    // must still be 0.
    rig.view->pause(true);
    rig.view->pause(false);
    EXPECT_EQ(onClock(), 0);
    EXPECT_DOUBLE_EQ(gate->view()->x(), 900 * 2 - 14);
    EXPECT_DOUBLE_EQ(c.rightInitialFire->x(), 76);

    // Opened while paused: nothing runs until the resume.
    rig.view->pause(true);
    rig.model().setGateIsOpened(true);
    // The view takes over the opened state in this update even while paused; only the playing
    // waits for the resume.
    rig.view->render();
    EXPECT_TRUE(gate->gateIsOpened());
    EXPECT_EQ(onClock(), 0);
    rig.view->pause(false);
    EXPECT_EQ(onClock(), 2);  // body and chain
    EXPECT_FALSE(c.leftInitialFire->visible());
    // Four frames last about 0.17 s, so 0.2 s carries the chain past its end, and that end brings
    // in the two initial fires.
    rig.advance(0.2);  // the chain's 4 frames at 24 fps
    EXPECT_FALSE(c.chain->visible());
    EXPECT_TRUE(c.leftInitialFire->visible());
    EXPECT_TRUE(c.rightInitialFire->visible());
    EXPECT_TRUE(c.body->isPlaying());
    // The same handover again: the initial fires end and the lasting ones take their place on the
    // clock.
    rig.advance(0.2);
    EXPECT_FALSE(c.leftInitialFire->visible());
    EXPECT_TRUE(c.leftFire->visible());
    EXPECT_TRUE(c.rightFire->isPlaying());
    EXPECT_TRUE(rig.clock.contains(c.rightFire.get()));
}

TEST(PlainViews, PickupsStartOnARandomFrameAndReportInTheUpdateThatFindsThemDead) {
    ViewRig rig(physics(R"(<gem x="10" y="10" scaleX="-1"/><gem x="50" y="10"/><gem x="90" y="10"/><gem x="130" y="10"/>
        <gem x="170" y="10"/><gem x="210" y="10"/>)"));
    rig.run();
    auto gems = viewsOf<qv::GemViewObject>(*rig.view);
    ASSERT_EQ(gems.size(), 6u);
    std::set<int> frames;
    for (const auto& g : gems) {
        frames.insert(g->clip()->currentFrame());
        EXPECT_DOUBLE_EQ(g->clip()->x(), 14);
        EXPECT_DOUBLE_EQ(g->clip()->y(), 12);
    }
    // Six gems make it unlikely that all of them draw the same starting frame. The set is ordered,
    // so its last element is the highest frame drawn.
    EXPECT_GT(frames.size(), 1u);
    EXPECT_LE(*frames.rbegin(), 3);
    // The mirroring is on the outer view; the clip inside keeps the same 14, 12 offset as in the
    // other gems.
    EXPECT_DOUBLE_EQ(gems[0]->view()->scaleX(), -1);

    // The level view listens to every view's report from the start; the report names the pick-up, so
    // the level view plays its sound and takes the view out, in that same update.
    rig.sound.played.clear();
    rig.model().gems()[1]->setDead(true);
    // Updates this one view directly, without render(), so the removal can only come from its
    // report. The local vector keeps the object alive for the destroyed() check.
    gems[1]->updateView();
    EXPECT_EQ(rig.sound.played, std::vector<std::string>{"gotGemSound"});
    EXPECT_TRUE(gems[1]->destroyed());
    EXPECT_EQ(viewsOf<qv::GemViewObject>(*rig.view).size(), 5u);
}

TEST(PlainViews, MonkReportsWhenItsDisappearingEnds) {
    ViewRig rig(physics(R"(<monk x="100" y="100"/>)"));
    rig.run();
    auto monk = viewsOf<qv::MonkViewObject>(*rig.view).at(0);
    EXPECT_TRUE(rig.clock.contains(monk->idleClip().get()));
    EXPECT_FALSE(rig.clock.contains(monk->disappearClip().get()));
    // Resuming must bring back only what was running before, not the clip kept for his death.
    rig.view->pause(true);
    rig.view->pause(false);
    EXPECT_FALSE(rig.clock.contains(monk->disappearClip().get()));
    EXPECT_DOUBLE_EQ(monk->disappearClip()->x(), -18);

    rig.model().monks()[0]->setDead(true);
    rig.view->render();
    EXPECT_TRUE(monk->disappearing());
    EXPECT_EQ(monk->idleClip(), nullptr);
    // A second update during the disappearing must neither remove him early nor add a view.
    rig.view->render();
    EXPECT_EQ(viewsOf<qv::MonkViewObject>(*rig.view).size(), 1u);
    rig.advance(0.25);  // 4 frames at 24 fps
    // The end of the clip removes him during advance(), with no render() needed. The update after
    // it runs on the shortened list.
    EXPECT_EQ(viewsOf<qv::MonkViewObject>(*rig.view).size(), 0u);
    rig.view->render();
}

TEST(PlainViews, DecorationsLoopFiresAndReplayTheRestEveryFiveSeconds) {
    ViewRig rig(physics(R"(<decoranimation id="fireplace" x="10" y="10"/><decoranimation id="torch" x="50" y="10"/>
        <decoranimation id="torch" x="90" y="10"/>)"));
    rig.run();
    auto decorations = viewsOf<qv::DecorAnimationViewObject>(*rig.view);
    ASSERT_EQ(decorations.size(), 3u);
    auto fire = decorations[0]->clip();
    auto torch = decorations[1]->clip();
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_TRUE(fire->loop());
    EXPECT_FALSE(torch->isPlaying());
    EXPECT_EQ(torch->currentFrame(), 0);
    // Just under the earliest start of 2 s. The next step brings the total to 5.1 s, just past the
    // latest.
    rig.advance(1.9);
    EXPECT_FALSE(torch->isPlaying());
    rig.advance(3.2);  // the first play comes between 2 and 5 s
    // The start is random within its window, so by now the torch may be partway through or already
    // finished.
    EXPECT_TRUE(torch->isPlaying() || torch->isComplete());
    rig.advance(0.5);
    EXPECT_TRUE(torch->isComplete());
    rig.advance(5);
    EXPECT_TRUE(torch->isPlaying() || torch->currentFrame() > 0);

    // Destroyed before its first play: the timer never fires.
    decorations[2]->destroy();
    // Longer than the five-second interval, so a timer that outlived destroy() would fire within
    // this step.
    rig.advance(6);
    EXPECT_EQ(decorations[2]->clip(), nullptr);
}
