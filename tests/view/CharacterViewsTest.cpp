// The lantern, shadow and monster views on hand-made entities, driven by scripted entity events.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewTestSupport.hpp"
#include "app/api/ISoundManager.hpp"
#include "engine/core/EventData.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "view/EnemyViewObject.hpp"
#include "view/LanternViewObject.hpp"
#include "view/ShadowViewObject.hpp"
#include "view/ViewConstants.hpp"

using namespace view_test;
using namespace quorvale;
using engine::VevadEvent;

namespace {

// Drives the lantern, shadow and enemy views without a level. Rig supplies the made-up textures,
// particle configurations, layers, sound and a clock that moves only through advance(), and
// MonsterRig adds a monster with its view. A test changes an entity or dispatches one of its
// events, calls updateView() where the view works by ticks, moves the clock where an animation has
// to run, and then reads the view's clips and emitters. The entity is declared before its view and
// so outlives it. Asset scales 1 and 2 both appear because offsets grow with the scale and some
// parts exist at scale 2 only.
constexpr double kPi = 3.14159265358979323846;

// A channel that keeps its volume and remembers being stopped.
class VolumeChannel final : public quorvale::testing::StoppedChannel {
public:
    double volume() const override { return volume_; }
    void setVolume(double v) override { volume_ = v; }
    // Starts outside the 0 to 1 range that the ambience test expects, so a channel whose volume
    // was not set cannot pass for one set to 0.
    double volume_ = -1;
};

// Answers each request with a fresh VolumeChannel, or with null while answer is false, and records
// both the names asked for and the channels given out.
class ChannelSound final : public quorvale::testing::NullSoundManager {
public:
    std::shared_ptr<ISoundClipChannel> playSound(const std::string& name, double = 1, int = -2, double = 0,
                                                 SoundCallback = {}, SoundCallback = {}) override {
        // Recorded before the answer is decided, so played counts refused requests too and can be
        // longer than channels.
        played.push_back(name);
        if (!answer) return nullptr;
        channels.push_back(std::make_shared<VolumeChannel>());
        return channels.back();
    }
    bool answer = true;
    std::vector<std::string> played;
    // Shared with the view, so a test can still read stopped on a channel that the view has let
    // go.
    std::vector<std::shared_ptr<VolumeChannel>> channels;
};

// A layer with its particle sublayers, the made-up art of these views and a manual clock.
struct Rig {
    KivAssetManager assets{1.0};
    platform::Juggler clock;
    ChannelSound sound;
    view::ViewContext context;
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> particles = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> shadowParticles = std::make_shared<platform::Sprite>();

    // monsterFrames sets how many run frames each monster texture gets. With 0 or 1 the monster
    // has too few frames for its teleport clips, which is how the teleport test reaches the case
    // without them.
    explicit Rig(double asf, int monsterFrames = 8, bool withTeleportArt = true) {
        addMadeUpAssets(assets);
        auto add = [&](const std::string& name, double w, double h) {
            assets.addTexture(name, platform::Texture::fromColor(w, h, 0xFFFFFFFF));
        };
        add("lanternRope", 4, 10);
        add("lanternPin", 8, 8);
        add("lanternBody", 20, 30);
        // Frame names end in a four-digit number, vevadOnLantern0000 to vevadOnLantern0005. The
        // fixed "000" keeps four digits only for an index below 10.
        for (int i = 0; i < 6; ++i) add("vevadOnLantern000" + std::to_string(i), 20, 40);
        for (const char* prefix : {"swordClub", "swordAxe", "shadowBG", "shadowUp"}) {
            for (int i = 0; i < 4; ++i) add(std::string(prefix) + "000" + std::to_string(i), 8, 8);
        }
        // The trailing 4 belongs to the texture name: "monster4000" plus 7 gives monster40007,
        // frame 0007 of "monster4", which MonsterRig selects for type "3". The next loop does the
        // same for "monster1".
        for (int i = 0; i < monsterFrames; ++i) add("monster4000" + std::to_string(i), 30, 30);
        for (int i = 0; i < monsterFrames; ++i) add("monster1000" + std::to_string(i), 30, 30);
        // The halves differ in height, 12 against 18, so a lower half placed by its own height
        // instead of the upper one's would fail the death test.
        add("monsterdie1_up", 30, 12);
        add("monsterdie1_down", 30, 18);
        for (const char* name : {"particleShadowEnter", "particleShadowExit", "particleSword_sword_time_laserbeam",
                                 "particleSword_sword_hit_club", "particleTeleportMonsterWarning"}) {
            if (!withTeleportArt && std::string(name) == "particleTeleportMonsterWarning") continue;
            // Each name gets its own parsed document because addConfigXML takes over the pointer;
            // one document could not be handed out five times.
            auto doc = std::make_unique<pugi::xml_document>();
            doc->load_string(kBurst);
            assets.addConfigXML(name, std::move(doc));
        }
        // The two particle sublayers differ only in their names. The shadow test expects its
        // emitters in the second one, so swapping the names would break it.
        particles->setName(view::ViewConstants::SUB_LAYER_DYNAMIC_PARTICLES);
        shadowParticles->setName(view::ViewConstants::SUB_LAYER_DYNAMIC_PARTICLES_SHADOW);
        layer->addChild(particles);
        layer->addChild(shadowParticles);
        // The context holds the addresses of this rig's own members, so the rig has to stay in
        // place and alive while a view uses them.
        context.assets = &assets;
        context.clock = &clock;
        context.sound = &sound;
        // The scale reaches the views through the constants alone; the asset manager above is
        // built with 1.0 whatever asf is.
        context.constants.ASSETS_SCALE_FACTOR = asf;
    }
    // Builds a view of any kind around an entity and puts it on the layer. The entity must exist
    // first, and the caller calls destroy() where the test is about what happens afterwards.
    template <class View, class Entity>
    std::shared_ptr<View> make(Entity& entity) {
        auto view = std::make_shared<View>(entity);
        view->initialize(layer, context);
        return view;
    }
    // Moves the clock in steps of a sixtieth of a second, so animations pass through their
    // intermediate states. A duration that is not a whole number of steps is rounded up to the
    // next one.
    void advance(double seconds) {
        // The small allowance absorbs the rounding error of the repeated addition. Without it 0.9
        // s could take 55 steps instead of 54.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) clock.advanceTime(1.0 / 60);
    }
};

// Sends the lantern what it hears around an attack: state true when the strike begins, false when
// it is over. weaponExists tells whether a weapon is left to show afterwards.
void hit(engine::Lantern& lantern, bool state, bool weaponExists) {
    lantern.dispatchEventWith(VevadEvent::ANIM_HIT_MONSTER, false, engine::HitMonsterData{state, weaponExists});
}

}  // namespace

// Checks the figure and weapon for both facings at both scales. Facing right is the mirrored pose,
// scaleX -1, and the weapon offsets double with the scale: x -5 becomes -10 and the distance of 15
// below the figure becomes 30.
TEST(LanternView, HangsTheNinjaWithHisWeaponPlacedByFacing) {
    // dy is measured from the hanging clip's own y, not from the view's origin; rotation is in
    // radians and holds for both scales.
    struct Case {
        engine::Direction facing;
        double asf, scaleX, x, dy, rotation;
    } cases[] = {
        {engine::Direction::Left, 1, 1, -5, 15, 7 * kPi / 4},
        {engine::Direction::Right, 1, -1, -6, 45, kPi},
        {engine::Direction::Left, 2, 1, -10, 30, 7 * kPi / 4},
        {engine::Direction::Right, 2, -1, -12, 90, kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "asf " << c.asf << " scale " << c.scaleX);
        Rig rig(c.asf);
        engine::Lantern lantern;
        auto view = rig.make<view::LanternViewObject>(lantern);
        // Neither expectation contains the asset scale. For a lantern length of 100 the body sits
        // at 46 and the rope is 54 high.
        EXPECT_DOUBLE_EQ(view->body()->y(), lantern.lanternLength() / 2 - 4);
        EXPECT_DOUBLE_EQ(view->rope()->height(), lantern.lanternLength() / 2 + 4);
        // The hanging clip exists from the start and is merely kept off the display list until a
        // ninja is attached.
        EXPECT_EQ(view->hangingClip()->parent(), nullptr);
        // The weapon trail is made at asset scale 2 only, so later checks have to allow for a null
        // trail.
        EXPECT_EQ(view->trail() != nullptr, c.asf == 2);

        lantern.attachVevad(0.1, true, c.facing, "swordClub", "sword_hit_club");
        view->updateView();
        ASSERT_TRUE(view->vevadShown());
        const auto& hanging = view->hangingClip();
        EXPECT_EQ(hanging->parent(), view->view().get());
        EXPECT_DOUBLE_EQ(hanging->scaleX(), c.scaleX);
        EXPECT_TRUE(rig.clock.contains(hanging.get()));
        const auto& weapon = view->weaponClip();
        ASSERT_NE(weapon, nullptr);
        EXPECT_DOUBLE_EQ(weapon->x(), c.x);
        EXPECT_DOUBLE_EQ(weapon->y(), hanging->y() + c.dy);
        // std::remainder folds the difference into the range from -pi to pi, so 7 * pi / 4 and -pi
        // / 4 count as the same angle.
        EXPECT_NEAR(std::remainder(weapon->rotation() - c.rotation, 2 * kPi), 0, 1e-9);
        if (view->trail()) {
            EXPECT_TRUE(view->trail()->isEmitting());
        }

        // No updateView() follows, so the let-go must take both clips down by itself. The weapon
        // clip is dropped entirely, while the hanging clip is only taken off its parent.
        lantern.attachVevad(0, false);
        EXPECT_FALSE(view->vevadShown());
        EXPECT_FALSE(view->weaponShown());
        EXPECT_EQ(hanging->parent(), nullptr);
        EXPECT_EQ(view->weaponClip(), nullptr);
        view->destroy();
    }
}

// Follows one lantern through the blink, an attack, breaking weapons and the let-go. Two things
// can hide the figure, the entity's vevadVisible flag and the hold that lasts from hit(true) to
// hit(false), and the test keeps them apart.
TEST(LanternView, AttacksHoldTheBlinkAndBrokenWeaponsAreSwapped) {
    Rig rig(2);
    engine::Lantern lantern;
    auto view = rig.make<view::LanternViewObject>(lantern);

    // No ninja on this lantern: its events change nothing.
    lantern.breakWeapon("swordAxe", "sword_hit_axe");
    hit(lantern, true, true);
    EXPECT_FALSE(view->weaponShown());
    EXPECT_EQ(view->weaponClip(), nullptr);
    EXPECT_FALSE(view->visibilityHeld());

    lantern.attachVevad(0.1, true, engine::Direction::Left, "swordClub", "sword_hit_club");
    view->updateView();
    // The ordinary blink: the flag is read at the next update. It is set back to true below
    // without an update, so the attack starts with a flag that says visible.
    lantern.vevadVisible = false;
    view->updateView();
    EXPECT_FALSE(view->hangingClip()->visible());
    lantern.vevadVisible = true;

    hit(lantern, true, true);
    // This update would show the figure again if the blink flag alone decided. The hold has to win
    // until the attack ends.
    view->updateView();
    EXPECT_FALSE(view->hangingClip()->visible()) << "held hidden during the attack";
    EXPECT_FALSE(view->weaponClip()->visible());
    EXPECT_FALSE(view->trail()->isEmitting());
    // The end of the attack restores figure, weapon and trail inside the event; no update is
    // needed.
    hit(lantern, false, true);
    EXPECT_TRUE(view->hangingClip()->visible());
    EXPECT_TRUE(view->weaponClip()->visible());
    EXPECT_TRUE(view->trail()->isEmitting());

    // A break with a backpack weapon left shows the next one at once; with none, no weapon stays.
    lantern.breakWeapon("swordAxe", "sword_hit_axe");
    ASSERT_NE(view->weaponClip(), nullptr);
    // Comparing the first frame's texture proves that the clip itself was replaced, not merely
    // shown again.
    EXPECT_EQ(view->weaponClip()->getFrameTexture(0), rig.assets.getTextures("swordAxe").front());
    EXPECT_TRUE(view->weaponShown());
    // "-1" for both texture and key stands for no weapon, so the clip and its trail go away.
    lantern.breakWeapon("-1", "-1");
    EXPECT_EQ(view->weaponClip(), nullptr);
    EXPECT_FALSE(view->weaponShown());
    EXPECT_FALSE(view->trail()->isEmitting());

    // An attack that ends without a weapon leaves none, and a let-go afterwards is clean.
    lantern.breakWeapon("swordClub", "sword_hit_club");
    hit(lantern, true, true);
    // state false ends the hold and weaponExists false says that the weapon broke with this
    // strike, so the clip must be gone rather than shown again.
    hit(lantern, false, false);
    EXPECT_EQ(view->weaponClip(), nullptr);
    EXPECT_FALSE(view->weaponShown());
    lantern.attachVevad(0, false);
    view->destroy();
    // After destroy() the lantern still sends its events, but they must not make the view build a
    // new weapon clip.
    lantern.breakWeapon("swordAxe", "sword_hit_axe");
    EXPECT_EQ(view->weaponClip(), nullptr);
}

// Pausing works by taking the clips off the shared clock, so other things on that clock can go on.
// The test looks at clock membership, not at frames.
TEST(LanternView, PauseTakesItsClipsOffTheClockAndPutsThemBack) {
    Rig rig(2);
    engine::Lantern lantern;
    auto view = rig.make<view::LanternViewObject>(lantern);
    lantern.attachVevad(0.1, true, engine::Direction::Right, "swordClub", "sword_hit_club");
    view->updateView();
    view->pause(true);
    // The three clips have different types, so each is cast to the interface the clock stores
    // before they can share one list.
    for (const platform::IAnimatable* a : {static_cast<platform::IAnimatable*>(view->hangingClip().get()),
                                           static_cast<platform::IAnimatable*>(view->weaponClip().get()),
                                           static_cast<platform::IAnimatable*>(view->trail().get())}) {
        EXPECT_FALSE(rig.clock.contains(a));
    }
    view->pause(false);
    EXPECT_TRUE(rig.clock.contains(view->hangingClip().get()));
    EXPECT_TRUE(rig.clock.contains(view->trail().get()));
}

// Two shadows at each scale, the second mirrored. An emitter choice depends on two inputs: whether
// the ninja is in this shadow, and whether he is in any shadow of the level. In this one gives the
// enter particles, in another one the exit particles, in none neither.
TEST(ShadowView, OverlayAndParticlesFollowTheNinjaAndTheLevelWideFlag) {
    for (double asf : {1.0, 2.0}) {
        SCOPED_TRACE(asf);
        Rig rig(asf);
        engine::Shadow a, b;
        a.setPosition({100, 100});
        b.setPosition({200, 100});
        b.setScaleX(-1);
        auto va = rig.make<view::ShadowViewObject>(a);
        auto vb = rig.make<view::ShadowViewObject>(b);
        ASSERT_NE(va->enterParticles(), nullptr);
        EXPECT_EQ(va->enterParticles()->parent(), rig.shadowParticles.get());
        // The horizontal offset follows the mirroring: at scale 2 the first shadow emits at 116
        // and the second, with scaleX -1, at 184.
        EXPECT_DOUBLE_EQ(va->exitParticles()->emitterX(), 100 + 8 * asf);
        EXPECT_DOUBLE_EQ(vb->exitParticles()->emitterX(), 200 - 8 * asf);
        EXPECT_DOUBLE_EQ(vb->exitParticles()->emitterY(), 100 + 35 * asf);
        EXPECT_EQ(va->overlay()->parent(), nullptr);

        // The level-wide flag is set on both views first, then the new shadow is entered and only
        // then the old one left. That way a move between shadows has no moment in which the ninja
        // counts as out of them.
        auto enter = [&](engine::Shadow* now, engine::Shadow* before) {
            for (auto* v : {va.get(), vb.get()}) v->setVevadInShadowsSomewhere(true);
            now->dispatchEventWith(VevadEvent::ANIM_IN_SHADOW, false, engine::FlagData{true});
            if (before) before->dispatchEventWith(VevadEvent::ANIM_IN_SHADOW, false, engine::FlagData{false});
        };
        enter(&a, nullptr);
        EXPECT_EQ(va->overlay()->parent(), va->view().get());
        EXPECT_TRUE(va->enterParticles()->isEmitting());
        EXPECT_FALSE(va->exitParticles()->isEmitting());
        // The second shadow got no event of its own; the level-wide flag alone starts its exit
        // particles.
        EXPECT_TRUE(vb->exitParticles()->isEmitting());
        EXPECT_FALSE(vb->enterParticles()->isEmitting());

        // Stepping straight from one shadow to the other swaps the roles: the first loses its
        // overlay and turns from enter to exit particles.
        enter(&b, &a);
        EXPECT_EQ(va->overlay()->parent(), nullptr);
        EXPECT_TRUE(va->exitParticles()->isEmitting());
        EXPECT_FALSE(va->enterParticles()->isEmitting());
        EXPECT_TRUE(vb->enterParticles()->isEmitting());

        // Leaving the shadows altogether. The first shadow gets no event here, so its exit
        // particles must stop through the flag alone.
        for (auto* v : {va.get(), vb.get()}) v->setVevadInShadowsSomewhere(false);
        b.dispatchEventWith(VevadEvent::ANIM_IN_SHADOW, false, engine::FlagData{false});
        for (auto* v : {va.get(), vb.get()}) {
            EXPECT_FALSE(v->enterParticles()->isEmitting());
            EXPECT_FALSE(v->exitParticles()->isEmitting());
        }
        va->destroy();
        vb->destroy();
        // destroy() has to remove both emitters of both views from the shared sublayer, or they
        // would pile up there.
        EXPECT_EQ(rig.shadowParticles->numChildren(), 0);
    }
}

// Checks the offset table directly, without a view. An unknown type such as "9" and the empty
// string fall back to the values of type "0". For type "3" at scale 2 the right shift is -37 * 2 =
// -74 and the vertical one -15 * 2 = -30.
TEST(MonsterViewData, OffsetsByTypeTimesTheAssetScale) {
    struct Case {
        const char* type;
        int left, right, y;
    } cases[] = {{"0", 0, -18, -8},  {"1", 0, -46, -8},  {"2", 0, -28, -2}, {"3", 0, -37, -15},
                 {"4", 0, -32, -12}, {"5", 0, -22, -20}, {"9", 0, -18, -8}, {"", 0, -18, -8}};
    for (const Case& c : cases) {
        for (double asf : {1.0, 2.0}) {
            SCOPED_TRACE(::testing::Message() << "type '" << c.type << "' asf " << asf);
            auto data = view::MonsterViewDataBase::forType(c.type, asf);
            EXPECT_EQ(data->shift_x_left, c.left * asf);
            EXPECT_EQ(data->shift_x_right, c.right * asf);
            EXPECT_EQ(data->shift_y, c.y * asf);
            // The two death offsets are the same for every type in the table and change with the
            // scale alone.
            EXPECT_EQ(data->shift_x_die_left, -3 * asf);
            EXPECT_EQ(data->shift_x_die_right, -22 * asf);
        }
    }
}

namespace {
// A monster at rest at (300, 200) with its view and a count of reported death animations. The view
// is the later member, so it is released before the monster it was built on.
struct MonsterRig {
    Rig rig;
    engine::Monster monster;
    std::shared_ptr<view::EnemyViewObject> view;
    int reports = 0;

    MonsterRig(const std::string& type, double asf, int frames = 8, double flipX = 1) : rig(asf, frames) {
        monster.setType(type);
        // The art must match the frames made by Rig: type "3" uses "monster4", the others
        // "monster1".
        monster.setTextureName(type == "3" ? "monster4" : "monster1");
        monster.setPosition({300, 200});
        // Old and new position start out equal, so the monster has no motion yet and its first
        // facing comes from flipX.
        monster.setPositionOld({300, 200});
        monster.setFlipX(flipX);
        // Far beyond the 40000 at which the ambience begins, so no test hears it unless it brings
        // the monster closer.
        monster.setProximityToVevad(1e10);
        view = rig.make<view::EnemyViewObject>(monster);
        view->addEventListener(view::ViewObjectEvent::DIE_ANIM_COMPLETE, this, [this](platform::Event&) { ++reports; });
    }
    // Moves along the line y = 200 and updates the view, so the sign of the step decides the
    // facing.
    void walkTo(double x) {
        monster.move(x, 200);
        view->updateView();
    }
};
}  // namespace

// The unmirrored art looks left, so scaleX is 1 for left and -1 for right. The mirrored clip needs
// the right shift, -18 * 2 = -36 for type "0" at scale 2, to stay on its place.
TEST(MonsterView, FacesItsMotionWithThePerTypeShift) {
    for (double flip : {1.0, -1.0}) {
        SCOPED_TRACE(flip);
        MonsterRig m("0", 2, 8, flip);
        EXPECT_DOUBLE_EQ(m.view->view()->scaleX(), flip);
        EXPECT_DOUBLE_EQ(m.view->runClip()->x(), flip == 1 ? 0 : -36);
        EXPECT_EQ(m.view->runClip()->currentFrame(), 1);
        m.walkTo(310);  // right
        EXPECT_DOUBLE_EQ(m.view->view()->scaleX(), -1);
        EXPECT_DOUBLE_EQ(m.view->runClip()->x(), -36);
        m.walkTo(300);  // left
        EXPECT_DOUBLE_EQ(m.view->view()->scaleX(), 1);
        EXPECT_DOUBLE_EQ(m.view->runClip()->x(), 0);
        m.monster.move(300, 200, true);
        m.view->updateView();
        EXPECT_DOUBLE_EQ(m.view->view()->scaleX(), 1) << "no motion keeps the facing";
    }
}

// The volume falls in a straight line, 1 - proximity / 40000: 10000 gives 0.75 and 20000 gives
// 0.5. At exactly 40000 the channel is still held, at volume 0; at 40001 it is given up.
TEST(MonsterView, AmbientVolumeGrowsWithProximityAndStopsBeyondItAndOnDeath) {
    MonsterRig m("2", 1);
    struct Step {
        double proximity;
        double volume;  // < 0: no channel held
    } steps[] = {{50000, -1}, {40000, 0}, {10000, 0.75}, {0, 1}, {40001, -1}, {20000, 0.5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.proximity);
        m.monster.setProximityToVevad(s.proximity);
        m.view->updateView();
        if (s.volume < 0) {
            EXPECT_EQ(m.view->ambient(), nullptr);
        } else {
            ASSERT_NE(m.view->ambient(), nullptr);
            EXPECT_DOUBLE_EQ(m.view->ambient()->volume(), s.volume);
        }
    }
    EXPECT_EQ(m.rig.sound.played.front(), "monsterAmbient_3");
    // The first channel was stopped when the monster went out of range. Coming back opened
    // another, which is why the death check below takes the last one.
    EXPECT_TRUE(m.rig.sound.channels.front()->stopped);
    auto held = m.rig.sound.channels.back();
    m.monster.setDead(true);
    m.view->updateView();
    EXPECT_TRUE(held->stopped);
    const auto plays = m.rig.sound.played.size();
    // The proximity is still 20000, well in hearing range, so only the death keeps a new request
    // from being made.
    m.view->updateView();
    EXPECT_EQ(m.rig.sound.played.size(), plays) << "no ambience while dying";

    // No channel yet (not loaded): asked again at the next update.
    MonsterRig later("0", 1);
    later.rig.sound.answer = false;
    later.monster.setProximityToVevad(100);
    later.view->updateView();
    later.rig.sound.answer = true;
    later.view->updateView();
    EXPECT_NE(later.view->ambient(), nullptr);
}

// The death lasts about a second: no report after 0.9 s, exactly one by 1.1 s. The two halves
// exist at scale 2 only, but the report must come at either scale because it does not depend on
// them.
TEST(MonsterView, DeathVanishesAndReportsAfterASecond) {
    for (double asf : {1.0, 2.0}) {
        SCOPED_TRACE(asf);
        MonsterRig m("0", asf);
        m.monster.setDead(true);
        m.view->updateView();
        EXPECT_EQ(m.view->currentClip(), nullptr);
        EXPECT_EQ(m.view->runClip()->parent(), nullptr);
        EXPECT_EQ(m.view->upperHalf() != nullptr, asf == 2);
        if (asf == 2) {
            // -16 is the vertical shift of type "0" at scale 2, -8 * 2; the lower half begins
            // where the upper one ends.
            EXPECT_DOUBLE_EQ(m.view->lowerHalf()->y(), -16 + m.view->upperHalf()->height());
            m.view->pause(true);  // the death goes on
        }
        m.rig.advance(0.9);
        EXPECT_EQ(m.reports, 0);
        m.rig.advance(0.2);
        EXPECT_EQ(m.reports, 1);
        if (asf == 2) {
            // By the end the upper half has risen 100 units from its starting place at -16.
            EXPECT_NEAR(m.view->upperHalf()->y(), -16 - 100, 1e-6);
        }
        m.view->destroy();
    }
    MonsterRig gone("0", 1);
    gone.monster.setDead(true);
    gone.view->updateView();
    gone.view->destroy();
    // Longer than the whole death takes, so a callback left on the clock would have been counted.
    gone.rig.advance(1.5);
    EXPECT_EQ(gone.reports, 0) << "withdrawn at destroy";
}

// Each hide or show request must get one CHANGE_STATE_END, since the monster's side waits for it.
// Fewer than two frames means no hide clip, and the answer then comes at once instead of after the
// clip.
TEST(MonsterView, TeleportIsAnsweredWithOrWithoutItsClips) {
    struct Case {
        const char* name;
        int frames;
    } cases[] = {{"with clips", 8}, {"no frames", 0}, {"one frame", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterRig m("3", 2, c.frames);
        const bool clips = c.frames >= 2;
        EXPECT_EQ(m.view->hideClip() != nullptr, clips);
        m.rig.advance(1);  // the first show of the run clip plays out
        int ends = 0;
        m.monster.addEventListener(engine::MonsterEvent::CHANGE_STATE_END, &ends, [&](platform::Event&) { ++ends; });

        m.monster.dispatchEventWith(engine::MonsterEvent::CHANGE_STATE, false, engine::StateData{"hide"});
        // At scale 2 the emitter stands 50 units right of and below the announced point: (400,
        // 100) becomes (450, 150).
        m.monster.dispatchEventWith(engine::MonsterEvent::START_TELEPORT_WARNING, false, engine::PointData{400, 100});
        ASSERT_NE(m.view->warning(), nullptr);
        EXPECT_TRUE(m.view->warning()->isEmitting());
        EXPECT_DOUBLE_EQ(m.view->warning()->emitterX(), 450);
        EXPECT_DOUBLE_EQ(m.view->warning()->emitterY(), 150);
        // Without clips the answer already came inside the CHANGE_STATE event; with them it waits
        // for the hide clip to play out.
        EXPECT_EQ(ends, clips ? 0 : 1);
        if (clips) {
            EXPECT_EQ(m.view->currentClip(), m.view->hideClip());
            EXPECT_EQ(m.view->hideClip()->currentFrame(), 1);
            m.rig.advance(0.5);
            EXPECT_EQ(ends, 1);
        }
        m.monster.dispatchEventWith(engine::MonsterEvent::CHANGE_STATE, false, engine::StateData{"show"});
        if (clips) {
            EXPECT_EQ(m.view->currentClip(), m.view->runClip());
            // A step to the right would mirror a monster of type "0"; this type keeps scaleX at 1.
            m.walkTo(500);
            EXPECT_DOUBLE_EQ(m.view->view()->scaleX(), 1) << "never turns";
            m.rig.advance(0.5);
        }
        EXPECT_EQ(ends, 2);
        m.monster.dispatchEventWith(engine::MonsterEvent::END_TELEPORT_WARNING, false, engine::PointData{400, 100});
        EXPECT_FALSE(m.view->warning()->isEmitting());
        // The stopped emitter is also moved away from the play field, to x = -100.
        EXPECT_DOUBLE_EQ(m.view->warning()->emitterX(), -100);

        // A hide whose clip would end after destroy is never answered.
        m.monster.dispatchEventWith(engine::MonsterEvent::CHANGE_STATE, false, engine::StateData{"hide"});
        const int before = ends;
        m.view->destroy();
        m.rig.advance(1);
        EXPECT_EQ(ends, before);
        // The listener writes to ends, which goes out of scope before the rig and its monster do.
        m.monster.removeAllListeners(&ends);
    }
}
