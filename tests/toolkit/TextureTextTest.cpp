/*
 * Checks how a text field that shows one image per character places, sizes, reuses and releases
 * those images. The fixture gives the ten digits textures of different widths in the fake asset
 * manager, so an expected position or total width reveals which characters were laid out. Tests
 * build a field from parallel lists of characters and texture names, then read back its images and
 * overall size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ToolkitTestSupport.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

using namespace quorvale;
using namespace quorvale::platform;
using quorvale::testing::ToolkitFixture;

namespace {

struct TextureText : ToolkitFixture, ::testing::Test {
    std::vector<std::string> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    std::vector<std::string> names;

    // The base fixture is constructed first, so assets is ready here. Names are appended in the
    // order of digits because the field pairs the two lists by position.
    TextureText() {
        for (const auto& d : digits) {
            names.push_back("cost_" + d);
            // Digit d is (10 + d) wide and 20 high; "1" is 30 high.
            assets.textures["cost_" + d] = Texture::fromColor(10 + std::stoi(d), d == "1" ? 30 : 20);
        }
    }

    static std::vector<double> xs(const KivTextureTextField& field) {
        std::vector<double> out;
        for (const auto& c : field.chars()) out.push_back(c->x());
        return out;
    }
};

// Holds one x per character that gets an image, so the size of xs also serves as the expected
// child count.
struct TextCase {
    const char* text;
    std::vector<double> xs;
    double width;
    double height;
};

}  // namespace

// Each mapped character advances by its width less 0.5, the last one included. For "1:05", "1" is
// 11 wide and puts "0" at 10.5, "0" is 10 wide and puts "5" at 20, and "5" is 15 wide and ends the
// text at 34.5. The height of 30 comes from "1", the tallest image shown.
TEST_F(TextureText, CharactersFollowEachOtherLessTheOverlapAndUnmappedOnesTakeNoRoom) {
    // Lapping 0.5 at asset scale 1.
    const std::vector<TextCase> cases = {
        {"", {}, 0, 0},
        {"0", {0}, 9.5, 20},
        {"20", {0, 11.5}, 21.0, 20},
        {"2x0", {0, 11.5}, 21.0, 20},  // a letter between two digits leaves no gap
        {"x", {}, 0, 0},
        {"1:05", {0, 10.5, 20}, 34.5, 30},
        {"é9", {0}, 18.5, 20},  // a character of two bytes is one character
    };
    for (const auto& c : cases) {
        KivTextureTextField field(digits, names, c.text);
        EXPECT_EQ(xs(field), c.xs) << c.text;
        EXPECT_DOUBLE_EQ(field.textureWidth(), c.width) << c.text;
        EXPECT_DOUBLE_EQ(field.textureHeight(), c.height) << c.text;
        EXPECT_EQ(field.numChildren(), static_cast<int>(c.xs.size())) << c.text;
        for (const auto& image : field.chars()) EXPECT_DOUBLE_EQ(image->y(), 0) << c.text;
    }
}

TEST_F(TextureText, LappingIsScaledByTheAssetScale) {
    // The base fixture's destructor restores the scale. A lapping of 2 becomes 4 here, so the
    // second "0" starts at 10 - 4 = 6 and the width is 6 + 6 = 12.
    CommonConstants::ASSETS_SCALE_FACTOR = 2;
    KivTextureTextField field(digits, names, "00", 2);
    EXPECT_EQ(xs(field), (std::vector<double>{0, 6}));
    EXPECT_DOUBLE_EQ(field.textureWidth(), 12);
}

TEST_F(TextureText, PairsGoAsFarAsTheShorterListAndALaterPairWins) {
    // "3" has no texture name; "0" is listed twice and takes the last one.
    KivTextureTextField field({"0", "1", "3", "0"}, {"cost_0", "cost_1", "", "cost_9"}, "0301");
    ASSERT_EQ(field.chars().size(), 3u);
    EXPECT_EQ(field.chars()[0]->texture(), assets.textures["cost_9"]);
    EXPECT_EQ(field.chars()[1]->texture(), assets.textures["cost_9"]);
    EXPECT_EQ(field.chars()[2]->texture(), assets.textures["cost_1"]);

    // Only "0" has a partner in the names, so both "1"s are dropped and two of the four characters
    // remain.
    KivTextureTextField shorter({"0", "1"}, {"cost_0"}, "0101");
    EXPECT_EQ(shorter.chars().size(), 2u);
}

TEST_F(TextureText, SettingTheTextAgainLeavesOnlyTheLastImagesAndReusedOnesShowTheirNewCharacter) {
    KivTextureTextField field(digits, names, "123");
    // Copies the list, so the original images can still be checked after the field's own list
    // changes.
    auto first = field.chars();
    // Longer, shorter and mixed texts: reused images must not keep the size, place or texture of the
    // character they showed before ("1" is taller and narrower than the others).
    for (const char* t : {"45", "6789", "0", "12"}) field.setText(t);
    EXPECT_EQ(field.numChildren(), 2);
    ASSERT_EQ(field.chars().size(), 2u);
    for (const auto& old : first) {
        const bool shown = old == field.chars()[0] || old == field.chars()[1];
        if (!shown) {
            EXPECT_EQ(old->parent(), nullptr);
        }
    }
    field.setText("21");
    ASSERT_EQ(field.chars().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& image = field.chars()[i];
        const auto& texture = assets.textures[i == 0 ? "cost_2" : "cost_1"];
        EXPECT_EQ(image->texture(), texture) << i;
        EXPECT_EQ(image->parent(), &field) << i;
        EXPECT_DOUBLE_EQ(image->width(), texture->width()) << i;
        EXPECT_DOUBLE_EQ(image->height(), texture->height()) << i;
    }
    EXPECT_EQ(xs(field), (std::vector<double>{0, 11.5}));
    EXPECT_DOUBLE_EQ(field.textureHeight(), 30);
    EXPECT_EQ(field.text(), "21");
    EXPECT_NE(assets.textures["cost_1"], nullptr) << "textures stay the asset manager's";

    auto shown = field.chars();
    field.destroy();
    EXPECT_EQ(field.numChildren(), 0);
    for (const auto& image : shown) EXPECT_TRUE(image->isDisposed());
    field.setText("12");
    EXPECT_EQ(field.numChildren(), 0) << "the map is gone after destroy";
}

// The name is still in the field's list but its texture is gone, so both "5"s take no room and "0"
// starts at 0.
TEST_F(TextureText, AMappedNameTheAssetManagerLacksIsSkipped) {
    assets.textures.erase("cost_5");
    KivTextureTextField field(digits, names, "505");
    EXPECT_EQ(xs(field), (std::vector<double>{0}));
    EXPECT_DOUBLE_EQ(field.textureWidth(), 9.5);
}
