/*
 * Drives a whole WorldView through the rig and checks its READY event, baked background, pass over
 * the dynamic views, pop-ups, pause and destruction. Tests of the pass change the model first,
 * with calls such as setDead or setPosition, and then call render, which is when the view takes
 * the change over. Movies arrive when FakeFlump answers and time moves when the rig advances its
 * clock, so the order of those calls is part of what is tested. Level coordinates are doubled by
 * the rig's default asset scale of 2, while the background tests use 1 to keep their numbers
 * plain.
 */
#include <gtest/gtest.h>

#include "ViewTestSupport.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/Platform.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "view/Camera.hpp"
#include "view/CrateViewObject.hpp"
#include "view/DynamicViewObject.hpp"
#include "view/GateViewObject.hpp"
#include "view/PickupViewObject.hpp"
#include "view/ScoreViewObject.hpp"
#include "view/ViewConstants.hpp"

using namespace view_test;
using namespace quorvale;
using quorvale::view::WorldView;

// Runs one sequence over several ways the movies can arrive. READY has to come exactly once,
// whether a movie is delivered, reported missing or never requested because there is no service.
TEST(WorldViewReady, SentOnceWhateverTheCratesAnswer) {
    struct Case {
        const char* name;
        std::string crates;
        FakeFlump::Mode mode;
        std::set<std::string> missing;
        bool withFlump;
        // It is 1 where nothing is left to wait for when runWorld returns, and 0 where queued
        // movies hold READY back. The row without crates still gives 0, since the bubbles are
        // queued too.
        int readyInsideRun;  // readies counted when runWorld returns
    } cases[] = {
        {"no crates, the bubbles later", "", FakeFlump::Mode::Later, {}, true, 0},
        {"movies cached", R"(<crate x="100" y="100"/><crate x="200" y="100"/>)", FakeFlump::Mode::AtOnce, {}, true, 1},
        {"movies later",
         R"(<crate x="100" y="100"/><crate x="200" y="100"/><crate x="300" y="100" swords="sword_hit_axe"/>)",
         FakeFlump::Mode::Later,
         {},
         true,
         0},
        {"one movie missing",
         R"(<crate x="100" y="100"/><crate x="200" y="100" swords="sword_hit_axe"/>)",
         FakeFlump::Mode::Later,
         {"sword_hit_axe"},
         true,
         0},
        {"missing and cached",
         R"(<crate x="100" y="100" swords="sword_hit_axe"/>)",
         FakeFlump::Mode::AtOnce,
         {"sword_hit_axe"},
         true,
         1},
        {"no animation service", R"(<crate x="100" y="100"/>)", FakeFlump::Mode::Later, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRig rig(physics(c.crates));
        rig.flump.mode = c.mode;
        rig.flump.missing = c.missing;
        if (!c.withFlump) {
            rig.context.flump = nullptr;
            // The rig's constructor has already built a view with the fake service, so the view is
            // built again from the changed context before it runs.
            rig.make();
        }
        rig.run();
        EXPECT_EQ(rig.readies, c.readyInsideRun);
        // In the rows answered at once the queues are already empty and this does nothing, so the
        // count of 1 below must come from runWorld itself.
        rig.flump.answer();
        EXPECT_EQ(rig.readies, 1);
        EXPECT_EQ(rig.view->waitingCrates(), 0);
        // A second answer finds empty queues, and a render pass follows. Neither may send READY
        // again.
        rig.flump.answer();
        rig.view->render();
        EXPECT_EQ(rig.readies, 1);
    }
}

TEST(WorldViewReady, WaitsForTheLastCrateAndTheBubblesAndComesWithTheWholeView) {
    ViewRig rig(physics(R"(<crate x="100" y="100"/><crate x="200" y="100"/>)"));
    rig.flump.mode = FakeFlump::Mode::AtOnce;
    bool ninjaViewAtReady = false, cameraAtReady = false;
    // The listener is registered under a different owner from the rig's own, so both are called.
    // It samples the view during the event, which proves the ninja's view and the camera exist by
    // then and not merely after runWorld.
    rig.view->addEventListener(WorldView::READY, &rig.flump, [&](platform::Event&) {
        ninjaViewAtReady = rig.view->vevadView() != nullptr;
        cameraAtReady = rig.view->camera() != nullptr;
    });
    rig.run();
    EXPECT_EQ(rig.readies, 1);
    EXPECT_TRUE(ninjaViewAtReady);
    EXPECT_TRUE(cameraAtReady);

    ViewRig later(physics(R"(<crate x="100" y="100"/><crate x="200" y="100"/>)"));
    later.run();
    ASSERT_EQ(later.flump.pending.size(), 2u);
    EXPECT_EQ(later.flump.bubbles.size(), 4u);
    // The request is copied out before pop_back destroys it. Answering the rest delivers one crate
    // and all four bubbles, so a single outstanding crate is what keeps readies at 0.
    auto last = later.flump.pending.back();
    later.flump.pending.pop_back();
    later.flump.answer();
    EXPECT_EQ(later.readies, 0);
    later.flump.pending.push_back(last);
    later.flump.answer();
    EXPECT_EQ(later.readies, 1);

    // The crates all answered, the bubbles not yet.
    ViewRig bubbles(physics(R"(<crate x="100" y="100"/>)"));
    bubbles.run();
    // The reverse situation: the crate has its movie and the bubbles are still queued, so READY
    // must wait for them as well.
    bubbles.flump.answer(false);
    EXPECT_EQ(bubbles.readies, 0);
    bubbles.flump.answer();
    EXPECT_EQ(bubbles.readies, 1);
}

TEST(WorldViewBackground, ThemeTable) {
    struct Case {
        int index;
        // The indexes sit on both sides of each change: 19 and 20 go from "1" to "3", 39 and 40
        // from "3" to "2". Index 120 shows that "2" goes on beyond 59.
        const char* theme;
    } cases[] = {{0, "1"}, {19, "1"}, {20, "3"}, {39, "3"}, {40, "2"}, {59, "2"}, {120, "2"}};
    for (const Case& c : cases) {
        EXPECT_EQ(WorldView::getAssetsIndexAccordingToLevel(c.index), c.theme) << c.index;
        // Given a texture name, the function can return an empty theme: "platform5a" has none at
        // any index tried, while "platform4" follows the level as the background does.
        EXPECT_EQ(WorldView::getAssetsIndexAccordingToLevel(c.index, "platform5a"), "") << c.index;
        EXPECT_EQ(WorldView::getAssetsIndexAccordingToLevel(c.index, "platform4"), c.theme) << c.index;
    }
}

namespace {

// The pictures of the baked background, in drawing order: texture size and place.
struct Picture {
    double x, y, width;
    // Lets whole vectors be compared with EXPECT_EQ. The doubles are compared exactly, which works
    // because the expected places and sizes are whole numbers.
    bool operator==(const Picture&) const = default;
};

std::vector<Picture> pictures(const WorldView& view) {
    std::vector<Picture> out;
    for (const auto& child : view.layer(quorvale::view::ViewConstants::LAYER_STATIC_BACK)->children()) {
        // Children that are not images are passed over, so positions in the result count pictures
        // and not children of the layer.
        auto image = std::dynamic_pointer_cast<platform::Image>(child);
        if (image) out.push_back({image->x(), image->y(), image->width()});
    }
    return out;
}

}  // namespace

TEST(WorldViewBackground, TileGridOverlapsByOneUnitWithARowAboveTheArea) {
    ViewRig rig(physics("", R"(width="100" height="100")"), 1);
    rig.run();
    // Tiles 64 wide step by 63. Two columns, at 0 and 63, reach 127 and cover the width of 100,
    // and the rows start one step above the area at -63. The list runs down a column before it
    // moves right.
    const std::vector<Picture> expected = {{0, -63, 64},  {0, 0, 64},  {0, 63, 64},
                                           {63, -63, 64}, {63, 0, 64}, {63, 63, 64}};
    EXPECT_EQ(pictures(*rig.view), expected);
    EXPECT_TRUE(rig.view->layer(quorvale::view::ViewConstants::LAYER_STATIC_BACK)->isFlattened());
    EXPECT_TRUE(rig.view->layer(quorvale::view::ViewConstants::LAYER_STATIC_BACK)->touchable());
    EXPECT_FALSE(rig.view->layer(quorvale::view::ViewConstants::LAYER_DYNAMIC)->touchable());
    // The front layer exists and is never added.
    EXPECT_EQ(rig.container->numChildren(), 4);
    EXPECT_EQ(rig.view->layer(quorvale::view::ViewConstants::LAYER_STATIC_FRONT)->parent(), nullptr);
}

TEST(WorldViewBackground, DecorationsBeforeTheFirstTileLieUnderThePlatforms) {
    // Textures: the tile 64 wide; decorations 10 and 12 wide; platforms themed ("1platform4") or not.
    const std::string children =
        R"(<decoration id="under" position="1" x="5"/><decoration id="above" position="2" type="tile" x="6"/>
           <decoration id="top" position="3" x="7"/><platform id="4" x="100" y="50"/><platform id="5a" x="300" y="50"/>)";
    struct Case {
        const char* name;
        std::string decorations;
        // The textures all have different widths, so a list of widths tells which pictures were
        // drawn and in what order. In the first row 10 lies under the platforms 20 and 30, and 12
        // and 14 lie over them.
        std::vector<double> widths;  // of the pictures after the tiles
    } cases[] = {
        {"a tile in the middle", children, {10, 20, 30, 12, 14}},
        {"no tile",
         R"(<decoration id="under" position="1"/><decoration id="top" position="3"/><platform id="4" x="100" y="50"/>)",
         {10, 14, 20}},
        {"the first is a tile",
         R"(<decoration id="above" position="1" type="tile"/><decoration id="top" position="3"/><platform id="4" x="100" y="50"/>)",
         {20, 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string config = engine_test::kGameConfig;
        // The opening tag is 14 characters long, so the extra platform goes in as the first child
        // of levelObjects.
        config.insert(config.find("<levelObjects>") + 14,
                      R"(<platform id="5a" texture="platform5a" box="0,0,30,30"/>)");
        engine_test::BuiltModel level(
            engine_test::physics(c.decorations + engine_test::kGateAndVevad, R"(width="64" height="64")"), 1, config);
        ASSERT_TRUE(level.ok) << level.issues.summary();
        KivAssetManager assets(1.0);
        addMadeUpAssets(assets);
        for (auto [name, w] : std::vector<std::pair<std::string, double>>{{"under", 10},
                                                                          {"1platform4", 20},
                                                                          {"platform5a", 30},
                                                                          {"above", 12},
                                                                          {"top", 14},
                                                                          {"3platform4", 99}}) {
            assets.addTexture(name, platform::Texture::fromColor(w, 5));
        }
        quorvale::view::ViewContext context;
        context.assets = &assets;
        context.clock = &level.seams.clock;
        context.constants.ASSETS_SCALE_FACTOR = 1;
        WorldView view(level.model, std::make_shared<platform::Sprite>(), context);
        view.initialize(5);
        view.runWorld();
        std::vector<double> widths;
        const auto all = pictures(view);
        // An area of 64 x 64 needs one column of tiles with rows at -63 and 0, so the first two
        // pictures are skipped.
        for (std::size_t i = 2; i < all.size(); ++i) widths.push_back(all[i].width);  // after the 1 x 2 tiles
        EXPECT_EQ(widths, c.widths);
    }
}

namespace {
const char* kPickups = R"(<gem x="100" y="100"/><gem x="130" y="100"/><gem x="160" y="100"/>
  <scroll x="200" y="100"/><hourglass x="240" y="100"/>)";
}

TEST(WorldViewTick, PickupsRemovedInOneTickDoNotSkipTheNextView) {
    ViewRig rig(physics(kPickups));
    rig.run();
    auto& gems = rig.model().gems();
    ASSERT_EQ(rig.view->dynamicViews().size(), 5u);
    // The pointers are taken before the pass so the checks after it can still name the same gems,
    // whatever the view has dropped by then.
    engine::Gem* first = gems[0];
    engine::Gem* second = gems[1];
    engine::Gem* third = gems[2];
    // Two neighbours die in the same tick. A walk that erased the first and then stepped on would
    // miss the second, and the third gem's new position could be missed in the same way.
    first->setDead(true);
    second->setDead(true);
    third->setPosition({170, 110});  // pulled by the magnet
    third->setDirty(true);
    rig.view->render();
    ASSERT_EQ(rig.view->dynamicViews().size(), 3u);
    EXPECT_EQ(rig.view->dynamicViews()[0]->model(), third);
    EXPECT_DOUBLE_EQ(rig.view->dynamicViews()[0]->view()->x(), 170);
    EXPECT_EQ(rig.played("gotGemSound"), 2);
    // The bursts: the gem's system for gems, each pick-up kind its own.
    auto burst = rig.view->pickupParticles("gem");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->isEmitting());
    // The gems share one particle system, so the emitter ends at the second gem, the last one
    // taken. Its level x of 130 becomes 260 at scale 2, and the view's offset of 40 brings it to
    // 300.
    EXPECT_DOUBLE_EQ(burst->emitterX(), 130 * 2 + 40);

    rig.model().scrolls()[0]->setDead(true);
    rig.model().hourglasses()[0]->setDead(true);
    rig.view->render();
    EXPECT_EQ(rig.view->dynamicViews().size(), 1u);
    EXPECT_EQ(rig.played("gotScrollSound"), 1);
    EXPECT_EQ(rig.played("gotHourglassSound"), 1);
    EXPECT_TRUE(rig.view->pickupParticles("scroll")->isEmitting());
    EXPECT_TRUE(rig.view->pickupParticles("hourglass")->isEmitting());
}

namespace {
// Runs a hook whenever the view plays a sound: a listener acting in the middle of the render pass.
class HookedSound final : public quorvale::testing::NullSoundManager {
public:
    std::function<void(const std::string&)> onPlay;
    std::shared_ptr<quorvale::ISoundClipChannel> playSound(const std::string& name, double = 1, int = -2, double = 0,
                                                           quorvale::SoundCallback = {},
                                                           quorvale::SoundCallback = {}) override {
        if (onPlay) onPlay(name);
        return nullptr;
    }
};
}  // namespace

// The pass walks the list in place: views removed during it stay (skipped) until it ends, then leave in
// one go with the order of the rest kept; the world view destroyed from inside the pass ends it.
TEST(WorldViewTick, RemovalsDuringThePassWaitForItsEnd) {
    {
        ViewRig rig(physics(kPickups));
        HookedSound sound;
        rig.context.sound = &sound;
        // The view is rebuilt so that it plays through the hooked manager instead of the recording
        // one.
        rig.make();
        rig.run();
        std::vector<std::size_t> sizes;
        sound.onPlay = [&](const std::string&) { sizes.push_back(rig.view->dynamicViews().size()); };
        rig.model().gems()[0]->setDead(true);
        rig.model().gems()[2]->setDead(true);
        rig.model().hourglasses()[0]->setDead(true);
        rig.view->render();
        // Three removals give three sounds, and the list still holds its five views at each of
        // them, the last included.
        EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 5, 5})) << "nothing leaves the list while it is walked";
        std::vector<const engine::IWorldEntity*> left;
        for (const auto& v : rig.view->dynamicViews()) left.push_back(v->model());
        // The second gem and the scroll remain in their old order. Indexing gems() here relies on
        // the model keeping its dead gems; it is the view's list that has shrunk.
        EXPECT_EQ(left, (std::vector<const engine::IWorldEntity*>{rig.model().gems()[1], rig.model().scrolls()[0]}));
        rig.model().gems()[1]->setDead(true);
        rig.view->render();
        EXPECT_EQ(rig.view->dynamicViews().size(), 1u) << "a removal after the pass leaves at once";
    }
    {
        ViewRig rig(physics(kPickups));
        HookedSound sound;
        rig.context.sound = &sound;
        rig.make();
        rig.run();
        int sounds = 0;
        sound.onPlay = [&](const std::string&) {
            ++sounds;
            // The view is torn down from within its own render call, so the pass has to notice
            // this on return from the sound and touch nothing more.
            rig.view->destroy();
        };
        // All three gems are dead, so a pass that carried on after the first would raise the count
        // above 1.
        for (auto* gem : rig.model().gems()) gem->setDead(true);
        rig.view->render();
        EXPECT_EQ(sounds, 1) << "the pass stops with the world view";
        EXPECT_TRUE(rig.view->dynamicViews().empty());
        EXPECT_EQ(rig.container->numChildren(), 0);
    }
}

TEST(WorldViewTick, CullingHidesViewsBeyondOneScreenFromTheNinja) {
    // The ninja at (100, 800) in world units; extent 1280 x 720 at screen scale 1.
    ViewRig rig(engine_test::physics(R"(<gem x="55" y="60"/><gem x="690" y="400"/><gem x="700" y="400"/>
        <gem x="55" y="770"/><gate x="900" y="400"/><vevad x="50" y="400"/>)",
                                     R"(width="3000" height="3000")"));
    rig.run();
    // This is a copy of the list, so the indexes below keep their meaning whatever later passes do
    // to the view's own list.
    const auto views = rig.view->dynamicViews();
    ASSERT_EQ(views.size(), 4u);
    rig.view->render();
    EXPECT_TRUE(views[0]->view()->visible());   // 10 to the side, 680 above
    EXPECT_TRUE(views[1]->view()->visible());   // 1280 to the side: at the edge of the extent
    EXPECT_FALSE(views[2]->view()->visible());  // 1300 to the side
    EXPECT_FALSE(views[3]->view()->visible());  // 10 to the side, 740 below (more than 720)
    EXPECT_EQ(rig.view->cullWidth(), 1280);
    EXPECT_EQ(rig.view->cullHeight(), 720);
    // At y 1500 the first gem, at 120, is 1380 above the ninja and beyond 720. The last, at 1540,
    // is 40 below and back in range.
    rig.model().vevad()->setPosition({100, 1500});  // the ninja drops: the last one shows, the first hides
    rig.view->render();
    EXPECT_FALSE(views[0]->view()->visible());
    EXPECT_TRUE(views[3]->view()->visible());
}

TEST(WorldViewTick, GameCompleteFreezesTheListWhileTheGateStillOpens) {
    ViewRig rig(physics(kPickups));
    rig.run();
    rig.model().gems()[0]->setDead(true);
    // Completion comes before the pass, so the dead gem keeps its view and plays no sound, while
    // the gate still follows the model. After gameContinue the next pass catches up and removes
    // that gem.
    rig.view->gameComplete();
    rig.model().setGateIsOpened(true);
    rig.view->render();
    EXPECT_EQ(rig.view->dynamicViews().size(), 5u);
    EXPECT_TRUE(rig.view->gateView()->gateIsOpened());
    EXPECT_EQ(rig.played("gotGemSound"), 0);
    rig.view->gameContinue();
    rig.view->render();
    EXPECT_EQ(rig.view->dynamicViews().size(), 4u);
}

TEST(WorldViewPopUps, FinishedPopUpsLeaveAndDestructionIgnoresLaterReports) {
    ViewRig rig(physics(""));
    rig.run();
    // The list does not exist until the first pop-up is drawn, and it is gone again after destroy.
    EXPECT_FALSE(rig.view->popUpListExists());
    rig.view->drawReceivePoints(250, {100, 100});
    rig.view->drawReceivePoints(12.5, {100, 100});
    EXPECT_TRUE(rig.view->popUpListExists());
    EXPECT_EQ(rig.view->livePopUps(), 2u);
    auto dynamic = rig.view->layer(quorvale::view::ViewConstants::LAYER_DYNAMIC);
    // Counted with both pop-ups already in the layer, so the later figure of two fewer means their
    // pictures left as well as their entries.
    const int children = dynamic->numChildren();
    rig.view->pause(true);  // pop-ups run to their end
    rig.advance(1.4);
    rig.view->pause(false);
    EXPECT_EQ(rig.view->livePopUps(), 0u);
    EXPECT_EQ(dynamic->numChildren(), children - 2);

    rig.view->drawReceivePoints(100, {100, 100});
    // Half a second leaves the pop-up still running, so destroy has to stop an active tween.
    rig.advance(0.5);
    rig.view->destroy();
    rig.advance(2);  // the tweens were stopped; nothing reports to the destroyed view
    EXPECT_FALSE(rig.view->popUpListExists());
    EXPECT_EQ(rig.container->numChildren(), 0);
}

TEST(WorldViewLifetime, PauseFansOutAndDestroyEmptiesTheContainerWithoutDisposingIt) {
    ViewRig rig(physics(kPickups + std::string(R"(<crate x="300" y="100"/>)")));
    rig.flump.mode = FakeFlump::Mode::AtOnce;
    rig.run();
    auto gem = std::dynamic_pointer_cast<quorvale::view::GemViewObject>(rig.view->dynamicViews()[0]);
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(gem->clip(), nullptr);
    EXPECT_TRUE(rig.clock.contains(gem->clip().get()));
    // Taking a gem starts the burst, which gives the pause below something that must keep running
    // beside the clips it stops.
    rig.model().gems()[1]->setDead(true);
    rig.view->render();
    auto burst = rig.view->pickupParticles("gem");
    rig.view->pause(true);
    EXPECT_FALSE(rig.clock.contains(gem->clip().get()));
    EXPECT_TRUE(rig.clock.contains(burst.get()));  // the burst runs to its end
    rig.view->pause(false);
    EXPECT_TRUE(rig.clock.contains(gem->clip().get()));

    rig.view->destroy();
    EXPECT_EQ(rig.container->numChildren(), 0);
    // The container was passed in from outside, so the view takes its children out and leaves the
    // container itself usable.
    EXPECT_FALSE(rig.container->isDisposed());
    rig.advance(1);
    // An empty clock shows that no clip, burst or tween was left registered by the destroyed view.
    EXPECT_EQ(rig.clock.size(), 0u);
}

TEST(WorldViewLifetime, MissingAssetsDrawNothingAndNeverFail) {
    ViewRig rig(physics(kPickups + std::string(R"(<crate x="300" y="100"/><monk x="400" y="100"/>
        <switcher color="blue" x="10" y="10"/><door color="red" x="10" y="100"/><decoration id="nowhere" position="1"/>
        <decoranimation id="nothing" x="1" y="1"/><lantern x="500" y="50"/><shadow x="600" y="100"/>
        <monster type="0"><movement>100,100,0</movement></monster>)")),
                2, false);
    // The crate's movie is reported missing at once and there are no textures either, yet READY
    // must still come.
    rig.flump.mode = FakeFlump::Mode::AtOnce;
    rig.flump.missing = {"sword_hit_club"};
    rig.run();
    EXPECT_EQ(rig.readies, 1);
    // A removal and an opening gate are added so that the passes also go through the sound and
    // burst paths without any picture to show.
    rig.model().gems()[0]->setDead(true);
    rig.model().setGateIsOpened(true);
    for (int i = 0; i < 5; ++i) rig.view->render();
    rig.view->drawReceivePoints(5, {0, 0});
    rig.advance(2);
    // 5 pick-ups less the one taken; crate, monk, switch, door, decoration animation, lantern, monster.
    EXPECT_EQ(rig.view->dynamicViews().size(), 11u);
    EXPECT_EQ(rig.view->pickupParticles("gem"), nullptr);
}
