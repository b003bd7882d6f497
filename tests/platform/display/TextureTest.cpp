/*
 * Checks how encoded bytes or a plain colour become a Texture, how regions are cut from it, and
 * how an XML description turns one texture into an atlas of named regions. Two units run through
 * the checks: region() counts pixels of the whole picture, while widths, heights and frames are in
 * points, which are pixels divided by the texture's scale. A texture made from another one places
 * its region relative to its parent, so offsets add up. An atlas needs both a texture and XML, and
 * a refusal gives a null pointer and a reason in the error string.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DisplayTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"

using namespace quorvale::platform;
using namespace quorvale::platform::testing;

TEST(DisplayTexture, DecodesPngAndJpegBytesAndKeepsThePixels) {
    SDL_Surface* s = makeSurface(6, 4, 0xFF0000FF);
    fillRect(s, 3, 0, 3, 4, 0x8000FF00);  // right half: half-transparent green
    std::string png = encode(s);
    ASSERT_FALSE(png.empty());
    std::string error;
    auto t = Texture::fromBytes(png, 2.0, &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->source()->width(), 6);
    EXPECT_DOUBLE_EQ(t->width(), 3.0);  // points at scale 2
    EXPECT_DOUBLE_EQ(t->height(), 2.0);
    EXPECT_DOUBLE_EQ(t->nativeWidth(), 6.0);
    EXPECT_EQ(pixelAt(t->source()->surface(), 0, 0), 0xFF0000FFu);
    // PNG is lossless, so the pixels must match exactly. Colour multiplied by alpha would read
    // 0x80008000 here instead.
    EXPECT_EQ(pixelAt(t->source()->surface(), 5, 3), 0x8000FF00u);

    std::string jpeg = encode(makeSurface(16, 8, 0xFFFF0000), true);
    ASSERT_FALSE(jpeg.empty());
    auto j = Texture::fromBytes(jpeg, 1.0, &error);
    ASSERT_NE(j, nullptr) << error;
    EXPECT_DOUBLE_EQ(j->width(), 16.0);
    // JPEG is lossy, so the colour may differ slightly from the one that was encoded.
    EXPECT_TRUE(near(pixelAt(j->source()->surface(), 8, 4), 0xFFFF0000u, 8));
}

TEST(DisplayTexture, RefusesDataThatIsNotAPngOrJpeg) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string png = pngBytes(4, 4, 0xFFFFFFFF);
    SDL_Surface* s = makeSurface(4, 4, 0xFF00FF00);
    // Room to spare: 16 pixels at four bytes each are 64 bytes, plus the BMP headers.
    std::vector<char> bmp(4096);
    SDL_RWops* rw = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    // The final 0 keeps the stream open, because its position is still needed to learn how many
    // bytes were written.
    SDL_SaveBMP_RW(s, rw, 0);
    std::string bmpBytes(bmp.data(), static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    std::string huge = png;
    // The PNG signature takes 8 bytes and the IHDR length and type another 8, so the big-endian
    // width starts at byte 16. Width 4 becomes 0x7F000004, over two thousand million pixels.
    huge[16] = 0x7F;  // IHDR width beyond any texture
    // The signature (8 bytes) and the IHDR chunk (25) end at byte 33, so the picture cut at 40
    // bytes still has a complete header and breaks off inside the next chunk.
    const Case cases[] = {
        {"a PNG claiming a giant size", huge},
        {"empty", ""},
        {"text", "<TextureAtlas imagePath=\"a.png\"/>"},
        {"a BMP picture", bmpBytes},
        {"a PNG cut short", png.substr(0, 40)},
        {"PNG signature then junk", png.substr(0, 8) + std::string(200, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(Texture::fromBytes(c.bytes, 1.0, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_EQ(Texture::fromFile("/nonexistent/picture.png", 1.0, &error), nullptr);
    // The message has to name the file, so that a failed load can be traced.
    EXPECT_NE(error.find("picture.png"), std::string::npos);
}

TEST(DisplayTexture, SubTexturesComposeRegionsInPoints) {
    auto base = Texture::fromColor(64, 32, 0xFFFFFFFF, 2.0);  // 128×64 pixels
    ASSERT_NE(base, nullptr);
    auto sub = Texture::fromTexture(base, Rectangle(8, 4, 16, 8));
    // Points times the scale of 2: (8, 4, 16, 8) becomes (16, 8, 32, 16) in pixels.
    EXPECT_EQ(sub->region(), Rectangle(16, 8, 32, 16));
    EXPECT_DOUBLE_EQ(sub->width(), 16);
    // The region is relative to sub: (2, 2, 4, 4) points are (4, 4, 8, 8) pixels, moved by sub's
    // origin (16, 8) to (20, 12). The frame adds a margin of one point on each side of the 4-point
    // region, hence the width of 6.
    auto subsub = Texture::fromTexture(sub, Rectangle(2, 2, 4, 4), Rectangle(-1, -1, 6, 6));
    EXPECT_EQ(subsub->region(), Rectangle(20, 12, 8, 8));
    EXPECT_DOUBLE_EQ(subsub->width(), 6);  // the frame's size
    float u0, v0, u1, v1;
    subsub->uv(u0, v0, u1, v1);
    // Texture coordinates span the region without its frame, as fractions of the whole 128×64
    // picture: left is 20/128, bottom is (12 + 8)/64.
    EXPECT_FLOAT_EQ(u0, 20.0f / 128);
    EXPECT_FLOAT_EQ(v1, 20.0f / 64);
    // An image takes the texture's (frame) size; setTexture keeps it; readjustSize takes the new one.
    Image img(subsub);
    EXPECT_DOUBLE_EQ(img.width(), 6);
    img.setTexture(base);
    EXPECT_DOUBLE_EQ(img.width(), 6);
    img.readjustSize();
    EXPECT_DOUBLE_EQ(img.width(), 64);
}

namespace {

// Numbers are in pixels of the picture. The entries are deliberately out of name order, and "Coin"
// differs from the others in case, so sorting and prefix matching both show in the results.
const char* kAtlasXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="hud.png">
  <SubTexture name="coin0002" x="40" y="0" width="40" height="40"/>
  <SubTexture name="coin0001" x="0" y="0" width="40" height="40" frameX="-4" frameY="-2" frameWidth="48" frameHeight="44"/>
  <SubTexture name="button" x="0" y="40" width="80" height="24"/>
  <SubTexture name="Coin" x="80" y="0" width="8" height="8"/>
</TextureAtlas>)";

}  // namespace

TEST(DisplayTextureAtlas, ReadsRegionsFramesAndNamesAtTheTextureScale) {
    auto texture = Texture::fromColor(64, 64, 0xFFFFFFFF, 2.0);  // a 2× picture: 128 pixels
    std::string error;
    auto atlas = TextureAtlas::fromXml(texture, kAtlasXml, &error);
    ASSERT_NE(atlas, nullptr) << error;
    // The picture's name can be read from the XML alone, before there is a texture to build the
    // atlas with.
    EXPECT_EQ(TextureAtlas::imagePath(kAtlasXml), "hud.png");
    EXPECT_EQ(atlas->size(), 4u);

    auto coin = atlas->getTexture("coin0001");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->region(), Rectangle(0, 0, 40, 40));  // pixels
    ASSERT_TRUE(coin->frame().has_value());
    // Frame values are divided by the scale like sizes: -4, -2, 48, 44 pixels give -2, -1, 24, 22
    // points. The width below is therefore the frame's 24, not the region's 20.
    EXPECT_EQ(*coin->frame(), Rectangle(-2, -1, 24, 22));  // points
    EXPECT_DOUBLE_EQ(coin->width(), 24);
    EXPECT_DOUBLE_EQ(atlas->getTexture("button")->width(), 40);
    EXPECT_FALSE(atlas->getTexture("coin0002")->frame().has_value());
    EXPECT_EQ(atlas->getTexture("nothing"), nullptr);

    // Prefix lookups come in name order, case-sensitive.
    EXPECT_EQ(atlas->getNames("coin"), (std::vector<std::string>{"coin0001", "coin0002"}));
    auto coins = atlas->getTextures("coin");
    ASSERT_EQ(coins.size(), 2u);
    // Both lookups hand out the same Texture object, not equal copies.
    EXPECT_EQ(coins[0], coin);
    // With no prefix every name is returned, in byte order, which puts the capital "C" before the
    // small letters.
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"Coin", "button", "coin0001", "coin0002"}));
    EXPECT_TRUE(atlas->getNames("zz").empty());
}

// A region counts as opaque when its description marks it so, when it lies inside such a region, or
// when its whole picture has no transparent pixel; never because a neighbour is marked.
TEST(DisplayTextureAtlas, OpaqueRegionsAreThoseMarkedOrInsideAMarkedOne) {
    const char* xml = R"(<TextureAtlas imagePath="walls.png">
  <SubTexture name="wall" x="0" y="0" width="40" height="40" opaque="true"/>
  <SubTexture name="window" x="44" y="0" width="40" height="40"/>
  <SubTexture name="door" x="88" y="0" width="40" height="40" opaque="false"/>
</TextureAtlas>)";
    auto page = Texture::fromColor(64, 64, 0x80FFFFFF, 2.0);  // translucent pixels everywhere
    std::string error;
    auto atlas = TextureAtlas::fromXml(page, xml, &error);
    ASSERT_NE(atlas, nullptr) << error;
    auto wall = atlas->getTexture("wall");
    struct Case {
        const char* what;
        std::shared_ptr<Texture> texture;
        bool opaque;
    };
    // The wall is 40 pixels, or 20 points, wide. The region from 5 to 15 points stays inside it,
    // and the one covering all 20 still counts as inside. The region from 15 to 25 points covers
    // pixels 30 to 50, so it leaves the wall at 40 and is not opaque.
    const Case cases[] = {
        {"marked", wall, true},
        {"not marked", atlas->getTexture("window"), false},
        {"marked false", atlas->getTexture("door"), false},
        {"inside a marked region", Texture::fromTexture(wall, Rectangle(5, 5, 10, 10)), true},
        {"at a marked region's corner", Texture::fromTexture(wall, Rectangle(0, 0, 20, 20)), true},
        {"reaching out of a marked region", Texture::fromTexture(wall, Rectangle(15, 0, 10, 10)), false},
        {"the page around them", page, false},
        {"a region of a wholly opaque picture", Texture::fromTexture(Texture::fromColor(8, 8), Rectangle(1, 1, 2, 2)),
         true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.texture, nullptr) << c.what;
        EXPECT_EQ(c.texture->isOpaque(), c.opaque) << c.what;
    }
}

// A region's painted boxes are read as fractions of the region; a list that is malformed or reaches
// out of the region is dropped whole, so that the region is drawn whole.
TEST(DisplayTextureAtlas, PaintedBoxesAreFractionsOfTheirRegion) {
    auto page = Texture::fromColor(128, 64, 0x80FFFFFF, 2.0);
    // The expected parts hold left, top, right and bottom edges, not sizes; an empty list means
    // that the description was dropped.
    struct Case {
        const char* what;
        const char* painted;
        std::vector<Texture::Part> parts;
    };
    // Boxes are written as x, y, width, height in pixels of the 40×40 region. "30,8,10,32" gives
    // left 30/40 = 0.75, top 8/40 = 0.2, and right and bottom 40/40 = 1. In the "past the right
    // edge" case 31 + 10 = 41 exceeds 40, and the valid first box is lost with it.
    const Case cases[] = {
        {"two boxes", "0,0,10,40 30,8,10,32", {{0.0f, 0.0f, 0.25f, 1.0f}, {0.75f, 0.2f, 1.0f, 1.0f}}},
        {"the whole region", "0,0,40,40", {{0.0f, 0.0f, 1.0f, 1.0f}}},
        {"past the right edge", "0,0,10,40 31,0,10,40", {}},
        {"empty box", "0,0,0,40", {}},
        {"negative place", "-1,0,10,40", {}},
        {"three numbers", "0,0,10", {}},
        {"not a number", "0,0,ten,40", {}},
        {"not finite", "0,0,nan,40", {}},
    };
    for (const Case& c : cases) {
        // The region starts at x = 44, so boxes measured from the page's corner instead of the
        // region's would give different fractions.
        const std::string xml = std::string(R"(<TextureAtlas imagePath="p.png"><SubTexture name="r" x="44" y="0" )") +
                                R"(width="40" height="40" painted=")" + c.painted + R"("/></TextureAtlas>)";
        std::string error;
        auto atlas = TextureAtlas::fromXml(page, xml, &error);
        // A bad painted list costs only the list: the atlas itself must still load.
        ASSERT_NE(atlas, nullptr) << c.what << ": " << error;
        const auto& parts = atlas->getTexture("r")->paintedParts();
        // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
        ASSERT_EQ(parts.size(), c.parts.size()) << c.what;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_FLOAT_EQ(parts[i].left, c.parts[i].left) << c.what;
            EXPECT_FLOAT_EQ(parts[i].top, c.parts[i].top) << c.what;
            EXPECT_FLOAT_EQ(parts[i].right, c.parts[i].right) << c.what;
            EXPECT_FLOAT_EQ(parts[i].bottom, c.parts[i].bottom) << c.what;
        }
    }
}

TEST(DisplayTextureAtlas, MalformedDescriptionsAreRefusedWithAReason) {
    auto texture = Texture::fromColor(8, 8);
    struct Case {
        const char* what;
        const char* xml;
        const char* reason;
    };
    // Each description is paired with words its error must contain, so a refusal for some other
    // reason fails the test. The negative size leaves out x and y as well, yet the size is what
    // must be reported.
    const Case cases[] = {
        {"broken XML", "<TextureAtlas><SubTexture name=\"a\"", "atlas XML"},
        {"wrong root", "<font/>", "TextureAtlas"},
        {"nameless region", "<TextureAtlas><SubTexture x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>",
         "no name"},
        {"negative size", "<TextureAtlas><SubTexture name=\"a\" width=\"-2\" height=\"2\"/></TextureAtlas>",
         "bad size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(TextureAtlas::fromXml(texture, c.xml, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // An atlas with no regions is fine.
    EXPECT_NE(TextureAtlas::fromXml(texture, "<TextureAtlas imagePath=\"x.png\"/>"), nullptr);
}
