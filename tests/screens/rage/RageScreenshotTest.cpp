// The rage screen before a level, drawn headless with our baked art and checked by its pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../ScreenshotSupport.hpp"
#include "RageTestSupport.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "screens/rage/RageList.hpp"
#include "screens/rage/RageListRenderer.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {
namespace {

using platform::testing::near;
using platform::testing::pixelAt;
using testing::kPowerCount;
using testing::RageFixture;

namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr int kHeight = 480;
const fs::path kAssets = fs::path(QUORVALE_BAKED_CONTENT) / "assets/2x";

// Every region of a baked atlas under its name, as the asset manager hands them out.
bool addBakedAtlas(testing::FakeAssetManager& assets, const fs::path& xmlPath) {
    std::ifstream in(xmlPath);
    std::stringstream xml;
    xml << in.rdbuf();
    auto page = platform::Texture::fromFile(xmlPath.parent_path() / platform::TextureAtlas::imagePath(xml.str()));
    if (!page) return false;
    auto atlas = platform::TextureAtlas::fromXml(page, xml.str());
    if (!atlas) return false;
    for (const auto& name : atlas->getNames()) assets.textures[name] = atlas->getTexture(name);
    return true;
}

struct RageScreenshot : RageFixture, ::testing::Test {
    std::unique_ptr<platform::Window> window;

    RageScreenshot() {
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        stage->setColor(0x000000);
        window = testing::screenshotWindow(stage, kWidth, kHeight);
    }
};

// Whether some pixel of the box is near that colour.
bool anyNear(const SDL_Surface* shot, int x0, int y0, int w, int h, std::uint32_t colour, int tolerance) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (near(pixelAt(shot, x, y), colour, tolerance)) return true;
    return false;
}

TEST_F(RageScreenshot, BeforeALevelTheMeterTheBackgroundAndPlayAreDrawn) {
    ASSERT_NE(window, nullptr);
    assets.textures.clear();
    for (const char* atlas : {"panels/rage/rage.xml", "panels/levelselect/levelselect.xml",
                              "panels/common/panels_common.xml", "panels/additional/panels_additional.xml"}) {
        ASSERT_TRUE(addBakedAtlas(assets, kAssets / atlas)) << atlas;
    }
    own({"rage-increase-time-10"});
    setRage(1);
    auto rage = openRage(0, true, 4);
    runtime.advance(2000);
    ASSERT_TRUE(rage->openingDone());

    SDL_Surface* shot = window->capture();
    ASSERT_NE(shot, nullptr);
    IMG_SavePNG(shot, (std::string(QUORVALE_BAKED_CONTENT) + "/../screens-rage.png").c_str());

    // The meter stands at the left, scaled to the stage's height; its bottom row, the charged first
    // power, is red, and a locked row above it is grey.
    const auto meter = rage->list()->getBounds(stage.get());
    EXPECT_NEAR(meter.x, 0, 1);
    const auto bottom = rage->list()->tileAt(kPowerCount - 1)->getBounds(stage.get());
    const auto locked = rage->list()->tileAt(kPowerCount - 3)->getBounds(stage.get());
    EXPECT_TRUE(anyNear(shot, static_cast<int>(bottom.x + 10), static_cast<int>(bottom.y + bottom.height / 2), 20, 10,
                        0xFFE0303A, 24))
        << "the red charge of the bottom row";
    EXPECT_TRUE(anyNear(shot, static_cast<int>(locked.x + 10), static_cast<int>(locked.y + 8), 20, 20, 0xFF3A3550, 16))
        << "a locked row";
    // The dusk wall beside it, the moon high on the right.
    EXPECT_TRUE(anyNear(shot, 500, 5, 200, 20, 0xFF2A1D5C, 24));
    // Play, green, at rest in the bottom right corner.
    const auto play = rage->playButton()->getBounds(stage.get());
    EXPECT_GT(play.x + play.width, kWidth - 30);
    EXPECT_GT(play.y + play.height, kHeight - 30);
    EXPECT_TRUE(
        near(pixelAt(shot, static_cast<int>(play.x + 12), static_cast<int>(play.y + play.height / 2)), 0xFF3FBF5A, 24));
    SDL_FreeSurface(shot);
    rage->hidePanel();
    runtime.advance(1000);
}

}  // namespace
}  // namespace quorvale
