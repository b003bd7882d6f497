#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../ScreenshotSupport.hpp"
#include "LevelWidgetsTestSupport.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "platform/display/Window.hpp"
#include "screens/common/CurrencyBalance.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/StarsManager.hpp"

namespace quorvale {
namespace {

using platform::testing::near;
using platform::testing::pixelAt;

namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr int kHeight = 400;
const fs::path kAssets = fs::path(QUORVALE_BAKED_CONTENT) / "assets/2x";

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every region of a baked 2x atlas, under its name, as the asset manager would hand it out (one point
// per pixel; the layout multiplies its offsets by the asset scale).
bool addAtlas(testing::FakeAssetManager& assets, const fs::path& xmlPath) {
    const std::string xml = readText(xmlPath);
    auto page = platform::Texture::fromFile(xmlPath.parent_path() / platform::TextureAtlas::imagePath(xml));
    if (!page) return false;
    auto atlas = platform::TextureAtlas::fromXml(page, xml);
    if (!atlas) return false;
    for (const auto& name : atlas->getNames()) assets.textures[name] = atlas->getTexture(name);
    return true;
}

bool registerBalanceFont() {
    const std::string xml = readText(kAssets / "fonts/balance.fnt");
    auto pages = platform::BitmapFont::pageFiles(xml);
    if (pages.empty()) return false;
    auto page = platform::Texture::fromFile(kAssets / "fonts" / pages.front());
    if (!page) return false;
    platform::TextField::registerBitmapFont(platform::BitmapFont::fromXml(xml, page), CurrencyBalance::FONT);
    return true;
}

struct LevelWidgetsScreenshot : testing::LevelWidgetsFixture, ::testing::Test {
    std::unique_ptr<platform::Window> window;

    LevelWidgetsScreenshot() {
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        stage->setColor(0x141033);
        window = testing::screenshotWindow(stage, kWidth, kHeight);
    }
    ~LevelWidgetsScreenshot() override { platform::TextField::unregisterBitmapFont(CurrencyBalance::FONT); }

    std::shared_ptr<LevelNode> node(double x, bool opened, const std::string& title, int stars, bool highlight) {
        auto n = stage->addChild(std::make_shared<LevelNode>());
        n->initialize();
        n->setOpened(opened);
        n->setTitle(title);
        n->setHighlight(highlight);
        n->setCountStars(stars);
        n->setPosition(x, 40);
        return n;
    }
};

// Whether any pixel of the box is nearly that colour.
bool anyNear(const SDL_Surface* shot, int x0, int y0, int w, int h, std::uint32_t colour, int tolerance) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (near(pixelAt(shot, x, y), colour, tolerance)) return true;
    return false;
}

TEST_F(LevelWidgetsScreenshot, NodesShowTheirStarsTitlesAndLocksAndTheBalanceItsCoins) {
    ASSERT_NE(window, nullptr);
    assets.textures.clear();
    ASSERT_TRUE(addAtlas(assets, kAssets / "panels/levelselect/levelselect.xml"));
    ASSERT_TRUE(addAtlas(assets, kAssets / "panels/common/panels_common.xml"));
    ASSERT_TRUE(registerBalanceFont());
    inventory.addQuantity("currency-soft", 1234567);

    auto locked = node(40, false, "4", 2, false);
    auto none = node(200, true, "5", 0, false);
    auto full = node(360, true, "12", 3, false);
    auto hinted = node(520, true, "7", 1, true);
    runtime.advance(StarNode::BLINK_MS);  // the hinted node's missing stars are red now
    auto balance = CurrencyBalance::make();
    stage->addChild(balance);
    balance->setPosition(400, 300);

    SDL_Surface* shot = window->capture();
    ASSERT_NE(shot, nullptr);
    IMG_SavePNG(shot, (std::string(QUORVALE_BAKED_CONTENT) + "/../screens-level-widgets.png").c_str());

    // The centre of star i of a node at x, in pixels: the row at (10, 36), stars 11 apart, 10 wide.
    auto star = [&](double x, int i) { return pixelAt(shot, static_cast<int>(x + 20 + i * 22 + 10), 40 + 72 + 10); };
    const std::uint32_t gold = 0xFFFFF1A8, grey = 0xFF7A7490, red = 0xFFFF9A8A;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(star(200, i), grey, 12)) << "0 stars, star " << i;
        EXPECT_TRUE(near(star(360, i), gold, 12)) << "3 stars, star " << i;
        EXPECT_TRUE(near(star(520, i), i == 0 ? gold : red, 12)) << "hinted 1 star, star " << i;
        EXPECT_FALSE(near(star(40, i), gold, 40) || near(star(40, i), grey, 12)) << "a locked node shows no stars";
    }
    // The padlock on the locked node, and no white title digits on it; the titles on the open ones.
    EXPECT_TRUE(near(pixelAt(shot, 40 + 26 + 12, 40 + 14 + 42), 0xFFE0A83A, 12));
    EXPECT_FALSE(anyNear(shot, 40 + 20, 40 + 20, 56, 40, 0xFFFFFFFF, 8));
    EXPECT_TRUE(anyNear(shot, 360 + 20, 40 + 20, 56, 40, 0xFFFFFFFF, 8));
    EXPECT_TRUE(anyNear(shot, 200 + 30, 40 + 20, 36, 40, 0xFFFFFFFF, 8));

    // The balance: its plate, the add button right of the text, and white digits in the text box.
    EXPECT_TRUE(near(pixelAt(shot, 400 - 140, 300 + 17), 0xFF2A1D5C, 12));
    const auto button = balance->addButton()->getBounds(stage.get());
    EXPECT_TRUE(near(pixelAt(shot, static_cast<int>(button.x + 30), static_cast<int>(button.y + 32)), 0xFF3FBF5A, 16));
    EXPECT_TRUE(anyNear(shot, 400 - 60, 300 - 10, 120, 30, 0xFFFFFFFF, 8));
    // The whole number fits left of the button: its last digit is drawn there.
    EXPECT_TRUE(anyNear(shot, static_cast<int>(button.x) - 16, 300 - 10, 16, 30, 0xFFFFFFFF, 8));
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace quorvale
