#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DisplayTestSupport.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/TextField.hpp"

using namespace quorvale::platform;
using namespace quorvale::platform::testing;

namespace {

// Four glyphs on a 64×32 page: A, B and V are 8×10, the space is blank; "AV" kerns by −2.
const char* kFontXml = R"(<?xml version="1.0"?>
<font>
  <info face="Test Sans" size="16" bold="1"/>
  <common lineHeight="14" base="12" scaleW="64" scaleH="32" pages="1"/>
  <pages><page id="0" file="testsans_0.png"/></pages>
  <chars count="4">
    <char id="65" x="0" y="0" width="8" height="10" xoffset="0" yoffset="2" xadvance="9" page="0"/>
    <char id="66" x="8" y="0" width="8" height="10" xoffset="1" yoffset="2" xadvance="10" page="0"/>
    <char id="86" x="16" y="0" width="8" height="10" xoffset="0" yoffset="2" xadvance="9" page="0"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0"/>
  </chars>
  <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
</font>)";

std::shared_ptr<BitmapFont> makeFont(double scale = 1.0) {
    auto page = Texture::fromColor(64 / scale, 32 / scale, 0xFFFFFFFF, scale);
    std::string error;
    auto font = BitmapFont::fromXml(kFontXml, page, &error);
    EXPECT_NE(font, nullptr) << error;
    return font;
}

BitmapFont::Layout arrange(const BitmapFont& f, const std::string& text, double w = 100, double h = 100,
                           HAlign ha = HAlign::Left, VAlign va = VAlign::Top, double size = -1) {
    return f.arrange(text, w, h, size, ha, va);
}

}  // namespace

TEST(DisplayBitmapFont, ParsesMetricsGlyphsKerningsAndPages) {
    auto font = makeFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face(), "Test Sans");
    EXPECT_DOUBLE_EQ(font->size(), 16);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 14);
    EXPECT_DOUBLE_EQ(font->baseline(), 12);
    const BitmapChar* b = font->getChar('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->texture->region(), Rectangle(8, 0, 8, 10));
    EXPECT_DOUBLE_EQ(b->xOffset, 1);
    EXPECT_DOUBLE_EQ(b->xAdvance, 10);
    EXPECT_EQ(font->getChar(' ')->texture, nullptr);
    EXPECT_EQ(font->getChar('Z'), nullptr);
    EXPECT_DOUBLE_EQ(font->getKerning('A', 'V'), -2);
    EXPECT_DOUBLE_EQ(font->getKerning('V', 'A'), 0);
    EXPECT_EQ(BitmapFont::pageFiles(kFontXml), std::vector<std::string>{"testsans_0.png"});

    // A 2× page halves every metric, so the font measures the same in points.
    auto big = makeFont(2.0);
    EXPECT_DOUBLE_EQ(big->size(), 8);
    EXPECT_DOUBLE_EQ(big->lineHeight(), 7);
    EXPECT_DOUBLE_EQ(big->getChar('B')->xAdvance, 5);
    EXPECT_DOUBLE_EQ(big->getChar('B')->width(), 4);
    EXPECT_DOUBLE_EQ(big->getKerning('A', 'V'), -1);

    std::string error;
    EXPECT_EQ(BitmapFont::fromXml("<font><chars>", Texture::fromColor(4, 4), &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(BitmapFont::fromXml("<TextureAtlas/>", Texture::fromColor(4, 4), &error), nullptr);
    const char* twoPages =
        R"(<font><info size="8"/><chars><char id="65" width="2" height="2" page="1"/></chars></font>)";
    EXPECT_EQ(BitmapFont::fromXml(twoPages, Texture::fromColor(4, 4), &error), nullptr);
    EXPECT_NE(error.find("page 1"), std::string::npos) << error;
}

TEST(DisplayBitmapFont, LaysOutWithOffsetsKerningAlignmentAndSize) {
    auto font = makeFont();
    auto l = arrange(*font, "AB");
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(l.glyphs[0].rect, Rectangle(0, 2, 8, 10));
    EXPECT_EQ(l.glyphs[1].rect, Rectangle(10, 2, 8, 10));  // advance 9 + offset 1
    EXPECT_EQ(l.bounds, Rectangle(0, 2, 18, 10));

    auto kerned = arrange(*font, "AV");
    EXPECT_DOUBLE_EQ(kerned.glyphs[1].rect.x, 7);
    EXPECT_DOUBLE_EQ(font->arrange("AV", 100, 100, -1, HAlign::Left, VAlign::Top, false, false).glyphs[1].rect.x, 9);

    // The line is 19 wide (its advances); the box is 100 × 100, a line 14 high.
    struct Case {
        HAlign h;
        VAlign v;
        double x;
        double y;
    };
    const Case cases[] = {{HAlign::Center, VAlign::Center, 40.5, 43 + 2},
                          {HAlign::Right, VAlign::Bottom, 81, 86 + 2},
                          {HAlign::Left, VAlign::Bottom, 0, 88}};
    for (const auto& c : cases) {
        auto a = arrange(*font, "AB", 100, 100, c.h, c.v);
        EXPECT_DOUBLE_EQ(a.glyphs[0].rect.x, c.x);
        EXPECT_DOUBLE_EQ(a.glyphs[0].rect.y, c.y);
    }

    // Twice the native size doubles everything.
    auto doubled = arrange(*font, "AB", 100, 100, HAlign::Left, VAlign::Top, 32);
    EXPECT_EQ(doubled.glyphs[1].rect, Rectangle(20, 4, 16, 20));
    EXPECT_DOUBLE_EQ(doubled.fontSize, 32);
}

TEST(DisplayBitmapFont, BreaksLinesAtSpacesNewlinesAndTheBoxHeight) {
    auto font = makeFont();
    // "AB AB AB" in a 40-wide box: each "AB" ends at 18 and the next would end at 42.
    auto wrapped = arrange(*font, "AB AB AB", 40, 100);
    EXPECT_EQ(wrapped.lineCount, 3);
    ASSERT_EQ(wrapped.glyphs.size(), 6u);
    EXPECT_DOUBLE_EQ(wrapped.glyphs[2].rect.x, 0);   // second line starts at its word
    EXPECT_DOUBLE_EQ(wrapped.glyphs[2].rect.y, 16);  // 14 + yoffset 2
    // A word with no space breaks before the glyph that does not fit.
    auto word = arrange(*font, "ABABA", 30, 100);
    EXPECT_EQ(word.lineCount, 2);
    // Explicit newlines, including an empty line.
    auto lines = arrange(*font, "A\n\nB", 100, 100);
    EXPECT_EQ(lines.lineCount, 3);
    EXPECT_DOUBLE_EQ(lines.glyphs[1].rect.y, 28 + 2);
    // Only the lines that fit the height are kept, but always the first.
    EXPECT_EQ(arrange(*font, "AB AB AB", 40, 30).lineCount, 2);
    EXPECT_EQ(arrange(*font, "AB AB AB", 40, 5).lineCount, 1);
    // No width limit: one line.
    EXPECT_EQ(arrange(*font, "AB AB AB AB AB", 0, 0).lineCount, 1);
}

// A layout written over in place (a text field laid out again) must hold exactly what a fresh layout
// of the new text holds: nothing of a longer, multi-line text before it, nor of its working lists.
TEST(DisplayBitmapFont, ALayoutWrittenOverHoldsOnlyTheNewText) {
    auto font = makeFont();
    struct Case {
        const char* text;
        double width, height;
        HAlign align;
    } cases[] = {
        {"AB AB AB\nAV\n\nBBBB", 40, 100, HAlign::Left},
        {"AV", 100, 100, HAlign::Center},
        {"", 100, 100, HAlign::Left},
        {"AB AB AB", 40, 30, HAlign::Right},
        {"B", 0, 0, HAlign::Left},
    };
    BitmapFont::Layout kept;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            font->arrange(kept, c.text, c.width, c.height, -1, c.align, VAlign::Top);
            const auto fresh = font->arrange(c.text, c.width, c.height, -1, c.align, VAlign::Top);
            EXPECT_EQ(kept.lineCount, fresh.lineCount);
            EXPECT_DOUBLE_EQ(kept.fontSize, fresh.fontSize);
            EXPECT_EQ(kept.bounds, fresh.bounds);
            ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size());
            for (std::size_t i = 0; i < fresh.glyphs.size(); ++i) {
                EXPECT_EQ(kept.glyphs[i].texture, fresh.glyphs[i].texture) << i;
                EXPECT_EQ(kept.glyphs[i].rect, fresh.glyphs[i].rect) << i;
            }
        }
    }
}

TEST(DisplayBitmapFont, AutoScaleShrinksUntilTheTextFits) {
    auto font = makeFont();
    auto l = font->arrange("ABABABAB", 40, 14, -1, HAlign::Left, VAlign::Top, true);
    EXPECT_LT(l.fontSize, 16);
    EXPECT_GT(l.fontSize, 5);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_LE(l.bounds.right(), 40 + 1e-9);
    // Text that already fits keeps its size.
    EXPECT_DOUBLE_EQ(font->arrange("AB", 40, 14, -1, HAlign::Left, VAlign::Top, true).fontSize, 16);
}

TEST(DisplayBitmapFont, DamagedMetricsAreBoundedSoLayoutEndsAndFitsItsBox) {
    // The test font with its metrics replaced: info size, lineHeight, the xadvance and x of every glyph;
    // and the lines of three that fit a box 20 high at 12 points once the metrics are bounded.
    struct Case {
        const char* what;
        const char* size;
        const char* lineHeight;
        const char* advance;
        const char* x;
        int linesAt12;
    };
    const Case cases[] = {
        {"enormous size and line height", "1e300", "1e300", "9", "0", 1},      // 1024 and 1024
        {"enormous size, tiny line height", "1e20", "1e-300", "9", "0", 3},    // 1024 and 1
        {"infinite and not-a-number metrics", "inf", "nan", "inf", "nan", 1},  // 1024, and the size
        {"glyphs far off their page", "16", "14", "-1e300", "1e300", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xml = std::string(R"(<font><info face="Damaged" size=")") + c.size + R"("/><common lineHeight=")" +
                          c.lineHeight + R"(" base="12"/><pages><page id="0" file="d.png"/></pages><chars>)";
        for (const char* id : {"65", "66", "32"})
            xml += std::string(R"(<char id=")") + id + R"(" x=")" + c.x +
                   R"(" y="0" width="8" height="10" xadvance=")" + c.advance + R"(" page="0"/>)";
        xml += "</chars></font>";
        std::string error;
        auto font = BitmapFont::fromXml(xml, Texture::fromColor(64, 32), &error);
        ASSERT_NE(font, nullptr) << error;
        EXPECT_GE(font->size(), 1.0);
        EXPECT_LE(font->size(), 1024.0);
        EXPECT_GE(font->lineHeight(), 1.0);
        EXPECT_LE(font->lineHeight(), 1024.0);

        // Shrinking to fit ends, at a size in range.
        auto shrunk = font->arrange("AB AB AB AB", 40, 14, -1, HAlign::Center, VAlign::Center, true);
        EXPECT_GE(shrunk.fontSize, 1.0);
        EXPECT_LE(shrunk.fontSize, 1024.0);
        // At an explicit size in a small box, the lines past its height are dropped, and every glyph lies
        // at finite coordinates near the box.
        auto placed = font->arrange("AB\nAB\nAB", 100, 20, 12, HAlign::Center, VAlign::Bottom);
        EXPECT_EQ(placed.lineCount, c.linesAt12);
        for (const auto& g : placed.glyphs) {
            for (double v : {g.rect.x, g.rect.y, g.rect.width, g.rect.height}) {
                EXPECT_TRUE(std::isfinite(v)) << v;
                EXPECT_LT(std::abs(v), 1e5) << v;
            }
        }
        // A box of no finite size sets no limit.
        EXPECT_EQ(font->arrange("AB", std::numeric_limits<double>::infinity(), std::nan(""), 12, HAlign::Center,
                                VAlign::Center)
                      .lineCount,
                  1);
    }
}

TEST(DisplayBitmapFont, UnmappedAndMalformedCharactersAreSkipped) {
    auto font = makeFont();
    // A snowman, a control character, a lone continuation byte, a cut-short sequence.
    auto l = arrange(*font,
                     "A\xE2\x98\x83\x01\x80"
                     "B\xE2\x98");
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(l.glyphs[1].rect.x, 10);  // right after A, as if nothing were between
    EXPECT_EQ(BitmapFont::decodeUtf8("\xC3\xA9\xF0\x9F\x98\x80z"), (std::vector<std::uint32_t>{0xE9, 0x1F600, 'z'}));
    EXPECT_TRUE(arrange(*font, "\xE2\x98\x83\xE2\x98\x83").glyphs.empty());
}

TEST(DisplayTextField, UsesTheRegisteredFontByName) {
    TextField field(100, 20, "AB", "fieldTest", 16);
    field.setHAlign(HAlign::Left);
    field.setVAlign(VAlign::Top);
    // No font yet: nothing to show, nothing breaks.
    EXPECT_EQ(field.textBounds().width, 0);
    TextField::registerBitmapFont(makeFont(), "fieldTest");
    EXPECT_EQ(field.textBounds(), Rectangle(0, 2, 18, 10));
    // Unmapped characters in a field are just not drawn.
    field.setText("A?B\xE2\x98\x83");
    EXPECT_DOUBLE_EQ(field.textBounds().width, 18);
    field.setFontSize(32);
    EXPECT_DOUBLE_EQ(field.textBounds().width, 36);
    // The box size is set directly; the scale stays.
    field.setWidth(300);
    EXPECT_DOUBLE_EQ(field.boxWidth(), 300);
    EXPECT_DOUBLE_EQ(field.scaleX(), 1);
    EXPECT_DOUBLE_EQ(field.width(), 300);
    EXPECT_EQ(field.getBounds(&field), Rectangle(0, 0, 300, 20));
    // Registered under its face when no name is given.
    TextField::registerBitmapFont(makeFont());
    EXPECT_NE(TextField::getBitmapFont("Test Sans"), nullptr);
    TextField::unregisterBitmapFont("Test Sans");
    TextField::unregisterBitmapFont("fieldTest");
    EXPECT_EQ(field.textBounds().width, 0);
}
