/*
 * These tests draw the weapon and coin stores with the baked pictures, capture the window, save a
 * PNG and look for expected colours. The places to look at come from the live objects' bounds in
 * stage space, used directly as pixel positions in the capture. The fixture loads the assets and
 * swaps its own asset manager and animation service into the shared registry, then puts the base
 * fixture's back at the end. Each test opens a store, captures it once and checks both the picture
 * and the object state.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "../ScreenshotSupport.hpp"
#include "StoreTestSupport.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Window.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/store/DiscrountVidget.hpp"
#include "screens/store/InAppStoreItemRenderer.hpp"
#include "screens/store/InAppStorePanel.hpp"
#include "screens/store/StoreItemRenderer.hpp"
#include "screens/store/StoreLabel.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"

namespace quorvale {
namespace {

using platform::testing::near;
using platform::testing::pixelAt;

namespace fs = std::filesystem;

constexpr int kWidth = 960;
constexpr int kHeight = 720;
// The double-size folder goes with the scale factor of 2 that the fixture sets; the two have to
// change together.
const fs::path kAssets = fs::path(QUORVALE_BAKED_CONTENT) / "assets/2x";

// Whether any pixel of the box is nearly that colour.
bool anyNear(const SDL_Surface* shot, const platform::Rectangle& box, std::uint32_t colour, int tolerance) {
    // The edges are cut to whole pixels and the far ones are left out: x = 10.6 with width 5
    // covers 10 to 14. A box of no size has no pixels and gives false.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
            if (near(pixelAt(shot, x, y), colour, tolerance)) return true;
    return false;
}

// A strip along the inside of an object's left edge, where a tile shows its face.
platform::Rectangle leftEdge(const platform::DisplayObject& object, const platform::DisplayObject& space) {
    // For a 100 by 100 object at the origin this is x from 8 to 13 and y from 30 to 70, which
    // keeps clear of the outline and the corners.
    auto b = object.getBounds(&space);
    return {b.x + b.width * 0.08, b.y + b.height * 0.3, b.width * 0.05, b.height * 0.4};
}

// The baked store, start-up and font folders through the real asset manager, and the baked monk
// through the real animation-library service.
struct StoreScreenshot : testing::StoreFixture, ::testing::Test {
    std::unique_ptr<platform::Window> window;
    // The manager is declared before the animation service that holds its address. Members are
    // destroyed in reverse order, so the service goes first.
    KivAssetManager baked{1.0};
    KivFlumpAnimationMaster animations{&baked};

    StoreScreenshot() {
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        stage->setColor(0x141033);
        window = testing::screenshotWindow(stage, kWidth, kHeight);
        // The flag stays true once the ratio has reached 1, whatever later callbacks report.
        bool loaded = false;
        baked.enqueue({(kAssets / "panels/store").string(), (kAssets / "panels/common").string(),
                       (kAssets / "common").string(), (kAssets / "fonts").string()});
        baked.loadQueue([&](double ratio) { loaded = loaded || ratio >= 1; });
        // Loading moves forward as the runtime advances, so this steps 1 ms at a time and stops
        // early when done. The limit of 2000 steps keeps a failed load from hanging the test.
        for (int i = 0; i < 2000 && !loaded; ++i) runtime.advance(1);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is recorded here and the test body still runs.
        EXPECT_TRUE(baked.hasAtlas(StorePanelBase::ATLAS));
        // The test's packs show the shipped pack pictures.
        for (const auto& [sku, picture] :
             std::vector<std::pair<std::string, std::string>>{{"pack.10", "quorvale.coins.pack1"},
                                                              {"pack.45", "quorvale.coins.pack2"},
                                                              {"pack.120", "quorvale.coins.pack3"},
                                                              {"pack.250", "quorvale.coins.pack4"}}) {
            // Each test product id becomes a second name for a shipped picture.
            baked.addTexture(sku, baked.getTexture(picture));
        }
        auto& registry = CommonManager::instance();
        registry.setAssetManager(&baked);
        registry.setFlumpAnimation(&animations);
        inventory.addQuantity(CatalogItemKey::CURRENCY_SOFT, 2345);
    }
    ~StoreScreenshot() override {
        // Pending work runs while the baked services are still registered. The registry is then
        // pointed back at the base fixture's objects, because the ones here are destroyed before
        // the base fixture is torn down.
        turn();
        auto& registry = CommonManager::instance();
        registry.setFlumpAnimation(&monkLibrary);
        registry.setAssetManager(&storeAssets);
    }
    // The caller owns the surface and must free it. A failed capture gives null and writes no
    // picture, so callers check for null before sampling.
    SDL_Surface* shoot(const std::string& name) {
        SDL_Surface* shot = window->capture();
        if (shot != nullptr) IMG_SavePNG(shot, (std::string(QUORVALE_BAKED_CONTENT) + "/../" + name).c_str());
        return shot;
    }
};

TEST_F(StoreScreenshot, TheWeaponStoreShowsItsPanelTilesPricesAndTheSelectedTilesButtons) {
    ASSERT_NE(window, nullptr);
    auto store = openStore(std::make_shared<InGameStorePanel>(
        storeData({"sword_hit_club", "sword_hit_axe", "sword_hit_doubleblade", "sword_time_laserbeam"}), &video));
    auto& axe = dynamic_cast<StoreItemRenderer&>(*store->grid()->tiles().at(1));
    tapOn(*axe.back());
    // The tap changes the tile's face and shows its buttons; some time passes before the capture
    // so that the picture has them.
    runtime.advance(100);
    SDL_Surface* shot = shoot("screens-weapon-store.png");
    ASSERT_NE(shot, nullptr);
    const auto panel = store->backContainer()->getBounds(stage.get());
    EXPECT_NEAR(panel.y + panel.height, kHeight, 2) << "the panel rests on the bottom of the stage";
    // The sample lies 24 units in from the panel's left edge, halfway down its height.
    EXPECT_TRUE(near(pixelAt(shot, static_cast<int>(panel.x + 24), static_cast<int>(panel.y + panel.height * 0.5)),
                     0xFF8A5A2B, 16))
        << "the wooden board at the panel's left";
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& tile = dynamic_cast<StoreItemRenderer&>(*store->grid()->tiles().at(i));
        // The chosen tile (the axe) shows its pressed face until it is confirmed or cancelled.
        const std::uint32_t face = i == 1 ? 0xFF3F2F86 : 0xFF5A47A8;
        // The pressed and normal faces differ by 27 in red, 24 in green and 34 in blue, all above
        // the tolerance of 14, so one cannot pass for the other.
        EXPECT_TRUE(anyNear(shot, leftEdge(*tile.back(), *stage), face, 14)) << "tile " << i << "'s face";
        EXPECT_TRUE(anyNear(shot, tile.title()->getBounds(stage.get()), 0xFFFFE7A8, 40)) << "tile " << i << "'s price";
    }
    auto& free = dynamic_cast<StoreItemRenderer&>(*store->grid()->tiles().at(2));
    ASSERT_NE(free.freeBadge(), nullptr);
    EXPECT_TRUE(anyNear(shot, free.freeBadge()->getBounds(stage.get()), 0xFF3FB56B, 14)) << "the free-video badge";
    EXPECT_TRUE(anyNear(shot, axe.yes()->getBounds(stage.get()), 0xFF3FB56B, 14)) << "the selected tile's confirm";
    auto& club = dynamic_cast<StoreItemRenderer&>(*store->grid()->tiles().at(0));
    // A hidden button still has bounds, so the same green that marks the axe's confirm button can
    // be shown to be absent from the club's.
    EXPECT_FALSE(club.yes()->visible());
    EXPECT_FALSE(anyNear(shot, club.yes()->getBounds(stage.get()), 0xFF3FB56B, 14)) << "no buttons on the others";
    EXPECT_TRUE(anyNear(shot, store->balance()->getBounds(stage.get()), 0xFFFFFFFF, 8)) << "the balance's digits";
    ASSERT_NE(store->monk()->animation(), nullptr);
    const auto monk = store->monk()->getBounds(stage.get());
    // The monk's lower edge is compared with the panel's top edge, with 6 units of play for the
    // overlap.
    EXPECT_NEAR(monk.y + monk.height, panel.y, 6) << "the monk stands on the panel (its outline a little over)";
    EXPECT_TRUE(anyNear(shot, monk, 0xFFE07A1F, 20)) << "the monk's robe";
    SDL_FreeSurface(shot);
}

TEST_F(StoreScreenshot, TheCoinStoreShowsItsPacksPricesAndTheFourthPacksBadge) {
    ASSERT_NE(window, nullptr);
    InAppStorePanelData data;
    data.enterStoreReason = InAppStorePanelData::REASON_ADD_COINS;
    auto store = openStore(std::make_shared<InAppStorePanel>(data));
    SDL_Surface* shot = shoot("screens-coin-store.png");
    ASSERT_NE(shot, nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& tile = dynamic_cast<InAppStoreItemRenderer&>(*store->grid()->tiles().at(i));
        // The packs have a face colour of their own, and none is selected, so the four tiles share
        // one expected value.
        EXPECT_TRUE(anyNear(shot, leftEdge(*tile.back(), *stage), 0xFF2F7E8A, 14)) << "pack " << i << "'s face";
        EXPECT_TRUE(anyNear(shot, tile.cost()->getBounds(stage.get()), 0xFFFFFFFF, 12)) << "pack " << i << "'s price";
        EXPECT_TRUE(anyNear(shot, tile.title()->getBounds(stage.get()), 0xFFFFE7A8, 40)) << "pack " << i << "'s coins";
    }
    const auto& fourth = dynamic_cast<InAppStoreItemRenderer&>(*store->grid()->tiles().at(3));
    // The badge must exist before its bounds are taken, hence the ASSERT. Two colours are then
    // looked for in the same box: the badge's red and the white of its digits.
    ASSERT_NE(fourth.discount(), nullptr);
    const auto badge = fourth.discount()->getBounds(stage.get());
    EXPECT_TRUE(anyNear(shot, badge, 0xFFD8372F, 14)) << "the bonus badge";
    EXPECT_TRUE(anyNear(shot, badge, 0xFFFFFFFF, 10)) << "its digits";
    EXPECT_TRUE(anyNear(shot, fourth.back()->getBounds(stage.get()), 0xFFFFD23C, 30)) << "the pack's coins picture";
    // Unlike the in-level store, the coin store's balance has no button for adding coins.
    EXPECT_EQ(store->balance()->addButton(), nullptr);
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace quorvale
