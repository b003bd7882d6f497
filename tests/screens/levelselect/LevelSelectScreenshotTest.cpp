/*
 * Renders the level select with the baked 2x art in an 800 by 480 window and checks sampled pixels
 * by colour. The made-up pictures of the base fixture are cleared first, and addBakedAtlases fills
 * the asset manager before a panel opens. capture() then saves a picture as PNG and keeps its
 * surface, from which at() reads a point inside a widget. The checks compare colour channels with
 * wide margins, so they tell gold from grey or green from red without fixing exact shades.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../ScreenshotSupport.hpp"
#include "LevelSelectTestSupport.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "platform/display/Window.hpp"
#include "screens/levelselect/FloorList.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectRenderer.hpp"
#include "screens/levelselect/LevelSelectRendererBack.hpp"
#include "screens/levelselect/Lock.hpp"
#include "screens/levelselect/StarsManager.hpp"

namespace quorvale {
namespace {

using platform::testing::pixelAt;

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(QUORVALE_BAKED_CONTENT) / "assets/2x";

// Every region of the baked 2x atlases of these folders, under its name.
bool addBakedAtlases(testing::FakeAssetManager& assets, const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        for (const auto& entry : fs::directory_iterator(kAssets / folder)) {
            // Only the descriptions are walked; the picture belonging to each is found through the
            // path its XML names.
            if (entry.path().extension() != ".xml") continue;
            std::ifstream in(entry.path());
            std::stringstream xml;
            xml << in.rdbuf();
            auto page =
                platform::Texture::fromFile(entry.path().parent_path() / platform::TextureAtlas::imagePath(xml.str()));
            auto atlas = page ? platform::TextureAtlas::fromXml(page, xml.str()) : nullptr;
            // One page or description that cannot be read fails the whole load, so the test stops
            // instead of running with part of the art.
            if (!atlas) return false;
            for (const auto& name : atlas->getNames()) assets.textures[name] = atlas->getTexture(name);
        }
    }
    return true;
}

struct Rgb {
    int r, g, b;
};
// Drops the alpha byte and splits the rest: 0xFF4A3D8F gives 74, 61, 143.
Rgb rgb(std::uint32_t p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; }

struct LevelSelectScreenshot : testing::LevelSelectFixture, ::testing::Test {
    std::unique_ptr<platform::Window> window;
    SDL_Surface* shot = nullptr;

    // Runs after the base fixture has filled in its plain pictures. They are removed so that a
    // name absent from the baked atlases is not covered by a coloured rectangle.
    LevelSelectScreenshot() {
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        assets.textures.clear();
        window = testing::screenshotWindow(stage, 800, 480);
    }
    // The surface is freed here, before the window member is destroyed.
    ~LevelSelectScreenshot() override {
        if (shot) SDL_FreeSurface(shot);
    }
    // Replaces the previous picture, so at() refers to the latest capture. The assertion leaves
    // only this helper when the capture fails; the calling test carries on.
    void capture(const std::string& name) {
        if (shot) SDL_FreeSurface(shot);
        shot = window->capture();
        ASSERT_NE(shot, nullptr);
        IMG_SavePNG(shot, (std::string(QUORVALE_BAKED_CONTENT) + "/../screens-level-select-" + name + ".png").c_str());
    }
    // Takes fractions of the widget's bounds on the stage: for one at x 100 and 40 wide, 0.5 reads
    // column 120. A capture must exist, and the widget must not have moved since it was taken.
    Rgb at(const platform::DisplayObject& object, double fx, double fy) const {
        auto b = object.getBounds(stage.get());
        return rgb(pixelAt(shot, static_cast<int>(b.x + b.width * fx), static_cast<int>(b.y + b.height * fy)));
    }
};

TEST_F(LevelSelectScreenshot, AFirstRunAndAfterAFewLevels) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(addBakedAtlases(assets, {"panels/levelselect", "panels/common"})) << "the baked level-select art";
    player.first = true;
    {
        auto select = openSelect();
        runtime.advance(500);
        capture("first-run");
        auto open = select->levelNode("001");
        auto locked = select->levelNode("002");
        ASSERT_NE(open, nullptr);
        ASSERT_NE(locked, nullptr);
        // The open node is the indigo plate; the locked one carries its gold padlock; the stairs are stone.
        const Rgb plate = at(*open->button(), 0.16, 0.4);  // beside the number
        EXPECT_GT(plate.b, plate.r + 30) << plate.r << "," << plate.g << "," << plate.b;
        const Rgb padlock = at(*locked->lockImage(), 0.5, 0.58);
        EXPECT_GT(padlock.r, padlock.b + 60) << padlock.r << "," << padlock.g << "," << padlock.b;
        // The tiles run from the top floor down, so the last one is t1, the floor the player
        // starts on.
        auto tile = select->floorList()->nodesList()->floorTiles().back();
        const Rgb stair = at(*tile->background()->stairs().back(), 0.5, 0.7);
        EXPECT_GT(stair.b, stair.g + 30);
        EXPECT_TRUE(open->getBounds(stage.get()).y >= 0 && open->getBounds(stage.get()).bottom() <= 480)
            << "the bottom floor's first level is in view";
        // The first panel is removed before progress changes, so the second picture comes from a
        // newly built one.
        panels.removePopUp(select, true);
        turn();
    }

    // Three levels later, with stars, the second floor is for sale: its lock shows the counter and price.
    finishLevel("001", 3);
    finishLevel("002", 1);
    finishLevel("003", 1);
    // Money for the purchase, well above the price checked below. With 003 finished, the missing
    // star is all that keeps the second floor locked.
    inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 5000);
    tower.setLastLevelPlayed(2);
    auto select = openSelect();
    runtime.advance(500);
    capture("after-three");
    auto first = select->levelNode("001");
    ASSERT_NE(first, nullptr);
    // 001 was finished with three stars, so each star in its row has to be gold.
    for (const auto& star : first->stars()->stars()) {
        const Rgb gold = at(*star, 0.5, 0.55);
        EXPECT_GT(gold.r, 200);
        EXPECT_GT(gold.g, 150);
        EXPECT_GT(gold.r, gold.b + 50) << "gold, not the grey of a missing star";
    }
    const auto& tiles = select->floorList()->nodesList()->floorTiles();
    // The middle tile is t2, between t3 at the top and t1 at the bottom.
    auto lockedTile = tiles[1];
    ASSERT_NE(lockedTile->lock(), nullptr);
    ASSERT_NE(lockedTile->lock()->buyButton(), nullptr);
    // The total is 3 + 1 + 1 = 5 stars, so the price is the floor's 1000 plus one missing star at
    // 50, which makes 1050.
    EXPECT_EQ(lockedTile->lock()->price(), 1000 + 1 * 50) << "one star short of six";
    const Rgb button = at(*lockedTile->lock()->buyButton(), 0.5, 0.92);
    EXPECT_GT(button.g, button.r + 60) << "the green buy button";
}

}  // namespace
}  // namespace quorvale
