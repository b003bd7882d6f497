#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "ViewTestSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/level/LevelLocationConfig.hpp"
#include "platform/Files.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Window.hpp"
#include "view/LanternViewObject.hpp"
#include "view/LevelDisplay.hpp"
#include "view/VevadViewObject.hpp"

using namespace view_test;
using namespace quorvale;
using quorvale::platform::testing::near;
using quorvale::platform::testing::pixelAt;

// A made-up level drawn through the real view into an offscreen window: the camera shows the ninja's
// start, the platform and the gem where the level puts them, over the tiled background.
TEST(ViewScreenshot, CameraShowsTheNinjaStartPlatformsAndGems) {
    const auto empty = std::filesystem::temp_directory_path() / "quorvale-view-screenshot";
    std::filesystem::create_directories(empty);
    view::LevelDisplay display;
    std::string error;
    ASSERT_TRUE(display.open(empty, 2, 1280, 720, error)) << error;
    platform::testing::pinGraphicsDriver();
    EXPECT_TRUE(display.loadedFolders().empty());

    BuiltModel level(physics(R"(<platform id="4" x="200" y="450"/><gem x="300" y="380"/>)"), 2);
    ASSERT_TRUE(level.ok) << level.issues.summary();
    KivAssetManager& assets = display.assets();
    auto add = [&](const std::string& name, double w, double h, std::uint32_t argb) {
        assets.addTexture(name, platform::Texture::fromColor(w, h, argb));
    };
    add("background_01", 128, 128, 0xFF203040);
    add("1platform4", 240, 60, 0xFFFF0000);
    add("gem0000", 32, 32, 0xFF00FF00);
    add("vevadRun0000", 40, 40, 0xFF0000FF);

    auto context = display.context(level.seams.clock);
    view::WorldView view(level.model, display.container(), context);
    view.initialize(0);
    view.runWorld();
    view.render();

    // The ninja stands at (100, 800) in world units; the level is 2000 x 1200: the camera holds the left
    // edge and centres him vertically (viewport y 440).
    EXPECT_DOUBLE_EQ(display.container()->x(), 0);
    EXPECT_DOUBLE_EQ(display.container()->y(), -440);
    SDL_Surface* shot = display.window().capture();
    ASSERT_NE(shot, nullptr);
    const std::string file = std::string(QUORVALE_BAKED_CONTENT) + "/../view-screenshot.png";
    IMG_SavePNG(shot, file.c_str());
    // His view stands in the middle of his box (40 right of his position); the run clip sits at
    // (-20, -30) in it, less the pivot of half its width: x 100 to 140.
    EXPECT_TRUE(near(pixelAt(shot, 120, 350), 0xFF0000FF));
    EXPECT_FALSE(near(pixelAt(shot, 80, 350), 0xFF0000FF));
    EXPECT_TRUE(near(pixelAt(shot, 520, 490), 0xFFFF0000));  // the platform (400..640, 460..520)
    EXPECT_TRUE(near(pixelAt(shot, 630, 348), 0xFF00FF00));  // the gem, its clip 14, 12 inside
    EXPECT_TRUE(near(pixelAt(shot, 900, 100), 0xFF203040));  // the background tiles
    EXPECT_TRUE(near(pixelAt(shot, 380, 490), 0xFF203040));
    SDL_FreeSurface(shot);
    view.destroy();
}

namespace {

// Stage pixels inside a rectangle that are near a colour (blended edges count).
int pixelsNear(SDL_Surface* shot, const platform::Rectangle& r, std::uint32_t argb, int tolerance) {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(shot->h, static_cast<int>(r.y + r.height)); ++y) {
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(shot->w, static_cast<int>(r.x + r.width)); ++x) {
            if (near(pixelAt(shot, x, y), argb, tolerance)) ++count;
        }
    }
    return count;
}

// A shipped level replayed with its run through the real view in an offscreen window; at the given
// tick the check gets the world view and the frame.
void pictureLevelAt(const std::filesystem::path& content, const std::string& stem, long tick,
                    const std::function<void(view::WorldView&, view::LevelDisplay&, SDL_Surface*)>& check,
                    int globalLevelIndex = 0) {
    pugi::xml_document config;
    const std::string configText = TEAEncryption::inflateXml(
        platform::Files::read(content / "assets/config/gameConfig.xml").value_or(std::string()));
    ASSERT_TRUE(config.load_string(configText.c_str()));
    view::LevelDisplay display;
    std::string error;
    ASSERT_TRUE(display.open(content, 2, 1280, 720, error)) << error;
    platform::testing::pinGraphicsDriver();
    const std::string levelText = platform::Files::read(content / (stem + ".xml")).value_or("");
    std::string runError;
    auto run = engine::RunFile::parse(platform::Files::read(content / (stem + ".run")).value_or(""), runError);
    ASSERT_TRUE(run) << runError;
    pugi::xml_document level;
    ASSERT_TRUE(level.load_string(levelText.c_str()));
    engine::LevelConfig levelConfig(run->level, "");
    levelConfig.deserializeLocations(level.child("level"), 2);
    const auto* start = levelConfig.getLocationById(levelConfig.startLocationId());
    ASSERT_NE(start, nullptr);

    engine::Simulation simulation;
    engine::Simulation::Options options;
    options.globalLevelIndex = globalLevelIndex;
    view::WorldView* worldView = nullptr;
    auto factory =
        view::WorldView::factory(display.context(simulation.clock(), start->camera().width, start->camera().height));
    options.viewFactory = [&](engine::WorldModel& model, std::shared_ptr<platform::DisplayObjectContainer> layer) {
        auto made = factory(model, std::move(layer));
        worldView = dynamic_cast<view::WorldView*>(made.get());
        return made;
    };
    options.container = display.container();
    bool pictured = false;
    simulation.afterTick = [&](long at) {
        if (at != tick) return;
        pictured = true;
        ASSERT_NE(worldView, nullptr);
        display.renderFrame();
        SDL_Surface* shot = display.window().capture();
        ASSERT_NE(shot, nullptr);
        check(*worldView, display, shot);
        SDL_FreeSurface(shot);
    };
    ASSERT_TRUE(simulation.load(config, levelText, *run, error, options)) << error;
    const auto& outcome = simulation.play();
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(outcome.reachedGate()) << outcome.text();
}

constexpr std::uint32_t kScarf = 0xFFD7263D;

// The ninja's scarf drawn inside an object's bounds on the stage.
void expectScarfIn(SDL_Surface* shot, const platform::DisplayObject& drawn, view::LevelDisplay& display) {
    const auto bounds = drawn.getBounds(display.container()->stage());
    EXPECT_GT(pixelsNear(shot, bounds, kScarf, 40), 20) << "his scarf, inside " << bounds.x << "," << bounds.y;
}

}  // namespace

// The shipped test levels at chosen ticks: running, hanging on the lantern, striking the monster, as
// his own view (or, on the lantern, the lantern view) draws.
TEST(ViewScreenshot, ShippedLevelsShowTheNinjaDrawnByHisView) {
    namespace fs = std::filesystem;
    const fs::path content = QUORVALE_BAKED_CONTENT;
    struct Case {
        const char* level;
        long tick;
        const std::string* pose;  // nullptr: on the lantern
    } cases[] = {{"floor1/test01", 30, &view::VevadViewObject::ANIM_RUN},
                 {"floor1/test03", 112, nullptr},
                 {"floor1/test02", 145, &view::VevadViewObject::ANIM_ATTACK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        pictureLevelAt(
            content, "assets/levels/" + std::string(c.level), c.tick,
            [&](view::WorldView& worldView, view::LevelDisplay& display, SDL_Surface* shot) {
                auto ninja = std::dynamic_pointer_cast<view::VevadViewObject>(worldView.vevadView());
                ASSERT_NE(ninja, nullptr) << "the ninja has his own view";
                EXPECT_TRUE(ninja->loadProblems().empty()) << ninja->loadProblems().front();
                std::shared_ptr<platform::DisplayObject> drawn;
                if (c.pose != nullptr) {
                    EXPECT_EQ(ninja->currentAnimation(), *c.pose);
                    drawn = ninja->currentClip();
                } else {
                    EXPECT_EQ(ninja->currentClip(), nullptr) << "the lantern view draws him";
                    for (const auto& v : worldView.dynamicViews()) {
                        if (auto lantern = std::dynamic_pointer_cast<view::LanternViewObject>(v);
                            lantern && lantern->vevadShown())
                            drawn = lantern->hangingClip();
                    }
                }
                ASSERT_NE(drawn, nullptr);
                const std::string file =
                    (content.parent_path() / ("ninja-" + fs::path(c.level).filename().string() + ".png")).string();
                IMG_SavePNG(shot, file.c_str());
                expectScarfIn(shot, *drawn, display);
            });
    }
}

// The first level of every floor the game ships, a second into its run: the ninja drawn by his view
// over the floor's themed backdrop, with the level's objects around him (many colours, not a blank or
// single-colour frame). The pictures are written beside the baked content for people to look at.
TEST(ViewScreenshot, TheFirstLevelOfEveryFloorIsDrawn) {
    namespace fs = std::filesystem;
    const fs::path content = QUORVALE_BAKED_CONTENT;
    // A baked configuration file, compressed or stored plain.
    auto readConfig = [](const fs::path& path, pugi::xml_document& doc) {
        auto bytes = platform::Files::read(path);
        if (!bytes) return false;
        return static_cast<bool>(doc.load_string(TEAEncryption::xmlText(*bytes).c_str()));
    };
    pugi::xml_document floors;
    ASSERT_TRUE(readConfig(content / "assets/config/floors.xml", floors));
    int pictured = 0;
    std::map<std::string, std::uint32_t> backdrops;
    for (auto floor : floors.document_element().children("Floor")) {
        const std::string id = floor.attribute("xml").value();
        pugi::xml_document file;
        if (!readConfig(content / "assets/config/floor" / (id + ".xml"), file)) continue;
        const auto first = file.document_element().child("level");
        const std::string url = first.attribute("url").value();
        if (url.size() < 4) continue;  // a floor without levels
        SCOPED_TRACE(id + ": " + url);
        ++pictured;
        const int index = std::atoi(first.attribute("id").value()) - 1;  // ids are global numbers
        pictureLevelAt(
            content, url.substr(0, url.size() - 4), 60,
            [&](view::WorldView& worldView, view::LevelDisplay& display, SDL_Surface* shot) {
                IMG_SavePNG(shot, (content.parent_path() / ("first-level-" + id + ".png")).string().c_str());
                // The backdrop's theme follows the level's place: a corner of the frame, away from the
                // level's objects, is the backdrop.
                backdrops[id] = pixelAt(shot, 4, 4);
                auto ninja = std::dynamic_pointer_cast<view::VevadViewObject>(worldView.vevadView());
                ASSERT_NE(ninja, nullptr);
                if (auto clip = ninja->currentClip()) expectScarfIn(shot, *clip, display);
                std::set<std::uint32_t> colours;
                for (int y = 0; y < shot->h; y += 8) {
                    for (int x = 0; x < shot->w; x += 8) colours.insert(pixelAt(shot, x, y) & 0xFFF0F0F0);
                }
                EXPECT_GT(colours.size(), 40u) << "a blank or flat frame";
            },
            index);
    }
    EXPECT_GE(pictured, 1);
    // Floors 1-2, 3-4 and 5-6 share a theme; the three themes differ.
    if (backdrops.size() == 6) {
        EXPECT_FALSE(near(backdrops["floor1"], backdrops["floor3"], 12));
        EXPECT_FALSE(near(backdrops["floor3"], backdrops["floor5"], 12));
        EXPECT_FALSE(near(backdrops["floor1"], backdrops["floor5"], 12));
    }
}

// The baked level art meets the ninja view's needs at both asset scales: every clip it plays has
// frames, and the idle eyes are as long as the idle body.
TEST(ViewScreenshot, BakedLevelArtHoldsEveryNinjaClip) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        view::LevelDisplay display;
        std::string error;
        ASSERT_TRUE(display.open(QUORVALE_BAKED_CONTENT, scale, 320, 200, error)) << error;
        platform::testing::pinGraphicsDriver();
        const auto problems = view::VevadViewObject::checkAssets(display.assets(), "vevadRun");
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_FALSE(display.assets().getTextures("vevadIdleBody").empty());
    }
}

// The ninja in his still poses on our baked art, holding a weapon: idle, sliding down a wall, falling.
// Each picture shows his scarf inside the body clip and the weapon's own pixels inside its clip.
TEST(ViewScreenshot, NinjaPosesWithHisWeaponOnOurArt) {
    view::LevelDisplay display;
    std::string error;
    ASSERT_TRUE(display.open(QUORVALE_BAKED_CONTENT, 2, 640, 360, error)) << error;
    platform::testing::pinGraphicsDriver();
    BuiltModel level(physics(R"(<platform id="4" x="20" y="452"/>)"), 2);
    ASSERT_TRUE(level.ok) << level.issues.summary();
    auto context = display.context(level.seams.clock);
    view::WorldView view(level.model, display.container(), context);
    view.initialize(0);
    view.runWorld();
    auto ninja = std::dynamic_pointer_cast<view::VevadViewObject>(view.vevadView());
    ASSERT_NE(ninja, nullptr);
    engine::Vevad& vevad = *level.model.vevad();
    engine::SwordConfig sword;
    sword.key = "sword_hit_axe";
    sword.texture = "swordAxe";
    sword.hits = 3;
    engine::WeaponBase axe;
    axe.deserialize(sword);
    vevad.addWeapon(axe);
    struct Pose {
        const char* name;
        const std::string* clip;
        std::function<void()> make;
    } poses[] = {
        {"idle", &view::VevadViewObject::ANIM_IDLE, [&] { vevad.move(vevad.position().x, vevad.position().y); }},
        {"wall", &view::VevadViewObject::ANIM_WALL,
         [&] {
             vevad.setCollisionCurrent(engine::Contact::Left);
             vevad.setPositionState(engine::PositionStateId::Wall);
             vevad.move(vevad.position().x, vevad.position().y + 2);
         }},
        {"fall", &view::VevadViewObject::ANIM_JUMP_DOWN,
         [&] {
             vevad.setCollisionCurrent(engine::Contact::None);
             vevad.setPositionState(engine::PositionStateId::Normal);
             vevad.move(vevad.position().x + 4, vevad.position().y + 6);
         }},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        pose.make();
        view.render();
        level.seams.clock.advanceTime(0.1);
        pose.make();
        view.render();
        ASSERT_EQ(ninja->currentAnimation(), *pose.clip);
        ASSERT_NE(ninja->weaponClip(), nullptr);
        display.renderFrame();
        SDL_Surface* shot = display.window().capture();
        ASSERT_NE(shot, nullptr);
        const std::string file = (std::filesystem::path(QUORVALE_BAKED_CONTENT).parent_path() /
                                  ("ninja-pose-" + std::string(pose.name) + ".png"))
                                     .string();
        IMG_SavePNG(shot, file.c_str());
        auto* stage = display.container()->stage();
        EXPECT_GT(pixelsNear(shot, ninja->currentClip()->getBounds(stage), 0xFFD7263D, 40), 10);
        // The weapon's own pixels: the same frame drawn without it differs inside its clip.
        const auto weapon = ninja->weaponClip()->getBounds(stage);
        ninja->weaponClip()->setVisible(false);
        display.renderFrame();
        SDL_Surface* bare = display.window().capture();
        ninja->weaponClip()->setVisible(true);
        ASSERT_NE(bare, nullptr);
        int differ = 0;
        for (int y = std::max(0, static_cast<int>(weapon.y)); y < std::min(shot->h, static_cast<int>(weapon.bottom()));
             ++y) {
            for (int x = std::max(0, static_cast<int>(weapon.x));
                 x < std::min(shot->w, static_cast<int>(weapon.right())); ++x) {
                if (!near(pixelAt(shot, x, y), pixelAt(bare, x, y), 8)) ++differ;
            }
        }
        EXPECT_GT(differ, 50) << "the weapon is drawn";
        SDL_FreeSurface(bare);
        SDL_FreeSurface(shot);
    }
    view.destroy();
}
