#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/Align.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale::platform {

// One glyph of a bitmap font, in points of the font at its native size.
struct BitmapChar {
    int id = 0;
    std::shared_ptr<Texture> texture;  // null or empty for blanks such as the space
    double xOffset = 0.0;
    double yOffset = 0.0;
    double xAdvance = 0.0;
    double width() const { return texture ? texture->width() : 0.0; }
    double height() const { return texture ? texture->height() : 0.0; }
};

// A bitmap font in the AngelCode BMFont XML form (.fnt):
//
//   <font>
//     <info face="Outline" size="32"/>
//     <common lineHeight="36" base="29"/>
//     <pages><page id="0" file="outline_0.png"/></pages>
//     <chars><char id="65" x="2" y="2" width="20" height="24" xoffset="0" yoffset="5" xadvance="21" page="0"/></chars>
//     <kernings><kerning first="65" second="86" amount="-2"/></kernings>
//   </font>
//
// Pixel values are divided by the page texture's scale, so every metric is in points. Text is UTF-8;
// characters the font does not have are left out.
class BitmapFont {
public:
    // One laid-out glyph: a texture and where it goes in the text box.
    struct Glyph {
        const Texture* texture;
        Rectangle rect;
    };
    struct Layout {
        std::vector<Glyph> glyphs;
        // The size used (smaller than asked when auto-scaling shrank it).
        double fontSize = 0.0;
        int lineCount = 0;
        // The union of the glyph rectangles (zero when there are none).
        Rectangle bounds;
    };

    // pages are indexed by page id. nullptr, with the reason in *error, when the XML is malformed,
    // its root is not "font" or a page is missing.
    static std::shared_ptr<BitmapFont> fromXml(std::string_view xml, std::vector<std::shared_ptr<Texture>> pages,
                                               std::string* error = nullptr);
    static std::shared_ptr<BitmapFont> fromXml(std::string_view xml, std::shared_ptr<Texture> page,
                                               std::string* error = nullptr) {
        return fromXml(xml, std::vector<std::shared_ptr<Texture>>{std::move(page)}, error);
    }
    // The page file names by page id (empty when the XML cannot be read).
    static std::vector<std::string> pageFiles(std::string_view xml);

    // A font built in code: native size, line height and baseline in points.
    BitmapFont(std::string face, double size, double lineHeight, double baseline);

    const std::string& face() const { return face_; }
    double size() const { return size_; }
    double lineHeight() const { return lineHeight_; }
    double baseline() const { return baseline_; }

    void addChar(BitmapChar ch);
    void addKerning(int first, int second, double amount);
    const BitmapChar* getChar(int id) const;
    double getKerning(int first, int second) const;

    // Lays text out in a box of width × height points at fontSize (≤ 0: the native size). Lines break
    // at "\n" and, when a line gets wider than the box, after its last space (or before the glyph that
    // does not fit, inside a word with no space). Lines past the box's height are dropped (the first
    // is always kept). With autoScale the size shrinks one point at a time until everything fits.
    // A width or height ≤ 0 means no limit on that axis.
    Layout arrange(std::string_view text, double width, double height, double fontSize, HAlign hAlign, VAlign vAlign,
                   bool autoScale = false, bool kerning = true) const;
    // The same, into a layout kept by the caller: its glyph list is written over in place, so a text
    // laid out again allocates nothing once the list has room for it.
    void arrange(Layout& into, std::string_view text, double width, double height, double fontSize, HAlign hAlign,
                 VAlign vAlign, bool autoScale = false, bool kerning = true) const;

    // The code points of UTF-8 text; malformed bytes are skipped.
    static std::vector<std::uint32_t> decodeUtf8(std::string_view text);
    // The same, into a list kept by the caller (written over).
    static void decodeUtf8(std::string_view text, std::vector<std::uint32_t>& out);

private:
    std::string face_;
    double size_;
    double lineHeight_;
    double baseline_;
    std::unordered_map<int, BitmapChar> chars_;
    std::unordered_map<std::uint64_t, double> kernings_;
};

}  // namespace quorvale::platform
