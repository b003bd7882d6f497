#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScreensTestSupport.hpp"
#include "ScreenshotSupport.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Window.hpp"
#include "screens/levelselect/LevelSelectStandInPanel.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {
namespace {

using platform::testing::near;
using platform::testing::pixelAt;
using testing::ScreensFixture;

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr std::uint32_t kStar = 0xFFFFD23C;
constexpr std::uint32_t kNoStar = 0xFF3A3A3A;

// The baked default font, registered under its name as the asset manager would.
bool registerBakedFont() {
    const std::filesystem::path folder = std::filesystem::path(QUORVALE_BAKED_CONTENT) / "assets/2x/fonts";
    std::ifstream in(folder / (IconWithTextSprite::DEFAULT_FONT + ".fnt"));
    if (!in) return false;
    std::stringstream xml;
    xml << in.rdbuf();
    auto pages = platform::BitmapFont::pageFiles(xml.str());
    if (pages.empty()) return false;
    auto page = platform::Texture::fromFile(folder / pages.front());
    if (!page) return false;
    platform::TextField::registerBitmapFont(platform::BitmapFont::fromXml(xml.str(), page),
                                            IconWithTextSprite::DEFAULT_FONT);
    return true;
}

struct Shot {
    SDL_Surface* surface;
    explicit Shot(SDL_Surface* s) : surface(s) {}
    ~Shot() { SDL_FreeSurface(surface); }
    std::uint32_t at(double x, double y) const { return pixelAt(surface, static_cast<int>(x), static_cast<int>(y)); }
    // How many separate runs of that colour lie on row y between x0 and x1.
    int runs(double x0, double x1, double y, std::uint32_t color) const {
        int count = 0;
        bool inside = false;
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            bool hit = near(at(x, y), color, 8);
            if (hit && !inside) ++count;
            inside = hit;
        }
        return count;
    }
    // Whether any pixel of the rectangle is nearly white (the outlined bitmap-font glyphs).
    bool hasText(const platform::Rectangle& r) const {
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (near(at(x, y), 0xFFFFFFFF, 24)) return true;
            }
        }
        return false;
    }
};

struct LevelSelectScreenshot : ScreensFixture, ::testing::Test {
    std::unique_ptr<platform::Window> window;

    LevelSelectScreenshot() {
        window = testing::screenshotWindow(stage, kWidth, kHeight);
    }
    ~LevelSelectScreenshot() override { platform::TextField::unregisterBitmapFont(IconWithTextSprite::DEFAULT_FONT); }
};

TEST_F(LevelSelectScreenshot, OpenLevelsShowTheirStarsAndLockedOnesAreGrey) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(registerBakedFont()) << "the baked default font";
    finish("001", 2);
    inventory.addQuantity(CatalogItemKey::STARS, 2);
    auto select = open(std::make_shared<LevelSelectStandInPanel>(floors, false));

    Shot shot(window->capture());
    ASSERT_NE(shot.surface, nullptr);
    IMG_SavePNG(shot.surface, (std::string(QUORVALE_BAKED_CONTENT) + "/../screens-level-select.png").c_str());

    auto bounds = [&](const std::string& id) { return select->levelButton(id)->getBounds(stage.get()); };
    const auto first = bounds("001");
    const auto second = bounds("002");
    const auto third = bounds("003");
    const auto otherFloor = bounds("004");
    // Open levels green, locked ones (and every level of the locked floor) grey; corners, off the labels.
    EXPECT_TRUE(near(shot.at(first.x + 2, first.y + 2), 0xFF000000 | LevelSelectStandInPanel::OPEN_COLOR, 4));
    EXPECT_TRUE(near(shot.at(second.x + 2, second.y + 2), 0xFF000000 | LevelSelectStandInPanel::OPEN_COLOR, 4));
    EXPECT_TRUE(near(shot.at(third.x + 2, third.y + 2), 0xFF000000 | StandInPanel::BUTTON_OFF_COLOR, 4));
    EXPECT_TRUE(near(shot.at(otherFloor.x + 2, otherFloor.y + 2), 0xFF000000 | StandInPanel::BUTTON_OFF_COLOR, 4));
    EXPECT_LT(otherFloor.y, first.y) << "the second floor is drawn above the first";

    // The stars under each open level: two of three for 001, none of three for 002, none under 003.
    const double scale = select->card()->scaleX();
    const double starRow = first.y + first.height + 5.5 * scale;
    EXPECT_EQ(shot.runs(first.x, first.x + first.width, starRow, kStar), 2);
    EXPECT_EQ(shot.runs(first.x, first.x + first.width, starRow, kNoStar), 1);
    EXPECT_EQ(shot.runs(second.x, second.x + second.width, starRow, kStar), 0);
    EXPECT_EQ(shot.runs(second.x, second.x + second.width, starRow, kNoStar), 3);
    EXPECT_EQ(shot.runs(third.x, third.x + third.width, starRow, kNoStar), 0);

    // The labels are drawn with the baked font: the level number on its button, the title on the card.
    EXPECT_TRUE(shot.hasText(first));
    auto card = select->card()->getBounds(stage.get());
    EXPECT_TRUE(shot.hasText({card.x + card.width * 0.3, card.y + 14 * scale, card.width * 0.4, 40 * scale}));
}

}  // namespace
}  // namespace quorvale
