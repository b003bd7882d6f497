/*
 * Turns JSON font settings into a bitmap font: one picture holding the drawn characters and an XML
 * table saying where they are and how far the pen moves. bake() checks each file name, starts
 * FreeType once and hands the file to bakeFont(), which does the rest in one pass. Settings are
 * checked first, then glyphs become coverage bitmaps, are packed, painted with cairo and described
 * in XML. Glyph measurements stay relative to the pen and baseline with y upwards, and turn to
 * page coordinates, y downwards, only when painted or written. Any problem throws BakeError, and
 * both outputs are added last, so a font that fails earlier adds neither.
 */
#include "FontBaker.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "BakeError.hpp"
#include "Colour.hpp"
#include "Image.hpp"
#include "ShelfPacker.hpp"
#include "Source.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

namespace {

// At least four hex digits, more when needed: 'A' gives U+0041 and 0x1F600 gives U+1F600. Even
// eight digits fit the buffer with the prefix and the closing zero.
std::string codePointName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The characters of a UTF-8 string, each once, in code point order.
std::vector<char32_t> decodeCharacters(const std::string& text, const std::string& where) {
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of continuation bytes, 0 to 3; -1 marks a
        // byte that cannot start a character, such as a stray continuation byte.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The last byte of the sequence is at i + extra, so this check keeps the reads of text[i +
        // k] below inside the string.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            throw BakeError(where + ": \"chars\" is not valid UTF-8");
        }
        // The mask keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra
        // bytes. For C3 A9, 0xC3 & 0x1F is 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) throw BakeError(where + ": \"chars\" is not valid UTF-8");
            c = (c << 6) | (next & 0x3F);
        }
        // The least code point that needs each length. A smaller value is an overlong form, such
        // as C0 80 for 0, and is refused together with surrogates and values above 0x10FFFF.
        const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            throw BakeError(where + ": \"chars\" is not valid UTF-8");
        }
        characters.push_back(c);
        i += 1 + extra;
    }
    // unique() drops only neighbouring duplicates, so the sort must come first. The order also
    // carries through to the char and kerning elements of the XML.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

// Returns the fallback as it is, without the range check, so a fallback may lie outside low to
// high. bakeFont() passes 0 for "size", whose least value is 4, and so has to check that the key
// is present beforehand.
int integerSetting(const nlohmann::json& settings, const char* key, int fallback, int low, int high,
                   const std::string& where) {
    if (!settings.contains(key)) return fallback;
    const auto& value = settings[key];
    // The type test comes first, so 12.0 and "12" are refused and not converted.
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high) {
        throw BakeError(where + ": \"" + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
    }
    return value.get<int>();
}

// A null fallback makes the setting mandatory: a missing key then throws. A key that is present
// with a JSON null is not a missing one and fails the string test.
std::string stringSetting(const nlohmann::json& settings, const char* key, const char* fallback,
                          const std::string& where) {
    if (!settings.contains(key)) {
        if (fallback) return fallback;
        throw BakeError(where + ": \"" + key + "\" is missing");
    }
    if (!settings[key].is_string()) throw BakeError(where + ": \"" + key + "\" must be a string");
    return settings[key].get<std::string>();
}

// A rendered glyph coverage bitmap and where it sits: left and top from the pen position on the
// baseline, y growing upwards as FreeType has it.
struct Coverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<unsigned char> alpha;  // rows * width
};

// Takes over the glyph and releases it both on return and when it throws here, so callers must not
// use or free it afterwards. The pixels are copied out because the bitmap goes with the glyph.
Coverage renderCoverage(FT_Glyph glyph, const std::string& where) {
    // The last argument lets FreeType destroy the source glyph and put the bitmap glyph in its
    // place. On failure the source is left as it was, hence the release below.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        throw BakeError(where + ": a glyph cannot be rendered");
    }
    // This cast is valid only after the conversion above has succeeded.
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    Coverage coverage;
    coverage.left = bitmapGlyph->left;
    coverage.top = bitmapGlyph->top;
    coverage.width = static_cast<int>(bitmap.width);
    coverage.rows = static_cast<int>(bitmap.rows);
    // A blank glyph has no pixels to misread, so its mode does not matter. For the rest, the copy
    // below counts on one byte per pixel.
    if (coverage.width > 0 && coverage.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        FT_Done_Glyph(glyph);
        throw BakeError(where + ": a glyph rendered in an unexpected pixel mode");
    }
    coverage.alpha.resize(static_cast<std::size_t>(coverage.width) * coverage.rows);
    for (int row = 0; row < coverage.rows; ++row) {
        // A negative pitch means that the rows are stored bottom first. With 3 rows and a pitch of
        // -8, the top row is read from offset 2 * 8 = 16. Either way alpha ends up top row first
        // and without padding between rows.
        const unsigned char* line = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                      : bitmap.buffer + (coverage.rows - 1 - row) * -bitmap.pitch;
        std::memcpy(coverage.alpha.data() + static_cast<std::size_t>(row) * coverage.width, line, coverage.width);
    }
    FT_Done_Glyph(glyph);
    return coverage;
}

// Paints source through the coverage onto cr with the coverage's top left corner at (x, y).
void paintCoverage(cairo_t* cr, const Coverage& coverage, double x, double y) {
    if (coverage.width == 0 || coverage.rows == 0) return;
    // Cairo wants A8 rows aligned, so the stride can exceed the width (10 pixels take 12 bytes).
    // The tightly packed alpha is therefore copied row by row.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, coverage.width);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * coverage.rows, 0);
    for (int row = 0; row < coverage.rows; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * stride,
                    coverage.alpha.data() + static_cast<std::size_t>(row) * coverage.width, coverage.width);
    }
    // The surface borrows the pixels without copying them, so the vector has to outlive it; it is
    // destroyed before the function returns.
    cairo_surface_t* mask =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_A8, coverage.width, coverage.rows, stride);
    cairo_mask_surface(cr, mask, x, y);
    cairo_surface_destroy(mask);
}

// One character on its way from rendering to XML. fill and outline keep their own positions from
// the pen, and outline stays empty when no outline is asked for. advance is the font's own, in
// whole pixels; outline and spacing are added only when the XML is written.
struct Glyph {
    char32_t code = 0;
    Coverage fill;
    Coverage outline;
    int left = 0, top = 0, width = 0, height = 0;  // the cell holding both, y upwards from the baseline
    int advance = 0;
    int x = 0, y = 0;  // on the page
};

}  // namespace

// FreeType is not started here but in bake(), once there is a font to bake.
FontBaker::FontBaker(fs::path fontsFolder, Output& output) : folder_(std::move(fontsFolder)), output_(output) {}

// library_ is still null when no font got as far as starting FreeType.
FontBaker::~FontBaker() {
    if (library_) FT_Done_FreeType(library_);
}

void FontBaker::bake() {
    for (const std::string& file : Source::listFiles(folder_)) {
        const fs::path path = folder_ / file;
        // A slash in the listed name means the file is in a subfolder, which is refused like a
        // wrong extension.
        if (file.find('/') != std::string::npos || path.extension() != ".json") {
            throw BakeError(path.string() + ": content/fonts holds only <name>.json font settings");
        }
        // stem() removes only the last extension, so title.big.json gives the name title.big.
        const std::string name = path.stem().string();
        if (!Source::plainName(name)) {
            throw BakeError(path.string() + ": font names may hold only letters, digits, '_', '-' and '.'");
        }
        // The first font starts the library and later ones share it; it stays open until the
        // destructor.
        if (!library_ && FT_Init_FreeType(&library_) != 0) throw BakeError("FreeType cannot be started");
        bakeFont(path, name);
    }
}

void FontBaker::bakeFont(const fs::path& settingsPath, const std::string& name) {
    const std::string where = settingsPath.string();
    const nlohmann::json settings = Source::readJsonObject(
        settingsPath,
        {"font", "size", "chars", "color", "colorBottom", "outline", "outlineColor", "padding", "spacing"});
    fs::path fontPath = stringSetting(settings, "font", nullptr, where);
    // A relative font path counts from the folder of the settings file, not from the working
    // directory.
    if (fontPath.is_relative()) fontPath = settingsPath.parent_path() / fontPath;
    if (!settings.contains("size")) throw BakeError(where + ": \"size\" is missing");
    const int size = integerSetting(settings, "size", 0, 4, 512, where);
    const std::vector<char32_t> characters = decodeCharacters(stringSetting(settings, "chars", nullptr, where), where);
    if (characters.empty()) throw BakeError(where + ": \"chars\" is empty");
    const Colour top = Colour::parse(stringSetting(settings, "color", "#ffffff", where), where);
    const Colour bottom = settings.contains("colorBottom")
                              ? Colour::parse(stringSetting(settings, "colorBottom", nullptr, where), where)
                              : top;
    const int outline = integerSetting(settings, "outline", 0, 0, 64, where);
    const Colour outlineColour = Colour::parse(stringSetting(settings, "outlineColor", "#000000", where), where);
    const int padding = integerSetting(settings, "padding", 2, 0, 32, where);
    const int spacing = integerSetting(settings, "spacing", 0, -256, 256, where);

    std::error_code ec;
    if (!fs::is_regular_file(fontPath, ec)) {
        throw BakeError(where + ": font file " + fontPath.string() +
                        " not found (the DejaVu fonts come with the fonts-dejavu-core package)");
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_, fontPath.c_str(), 0, &face) != 0) {
        throw BakeError(where + ": " + fontPath.string() + " is not a font FreeType can read");
    }
    // The face is released on every way out.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceOwner(face, &FT_Done_Face);
    // A width of 0 means the same as the height. The size is that of the em square, so single
    // glyphs may be smaller or larger.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        throw BakeError(where + ": the font cannot be set to size " + std::to_string(size));
    }

    // All absent characters are gathered before throwing, so one run names every one of them.
    std::string missing;
    for (char32_t c : characters) {
        if (FT_Get_Char_Index(face, c) == 0) missing += (missing.empty() ? "" : ", ") + codePointName(c);
    }
    if (!missing.empty()) throw BakeError(where + ": the font has no glyph for " + missing);

    FT_Stroker stroker = nullptr;
    if (outline > 0) {
        if (FT_Stroker_New(library_, &stroker) != 0) throw BakeError("FreeType stroker cannot be made");
        // The radius is in 1/64 pixel, so an outline of 2 is passed as 128 and reaches 2 pixels
        // beyond the shape.
        FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    // Holds null when there is no outline, and unique_ptr does not call its deleter on null.
    std::unique_ptr<FT_StrokerRec_, decltype(&FT_Stroker_Done)> strokerOwner(stroker, &FT_Stroker_Done);

    std::vector<Glyph> glyphs;
    for (char32_t c : characters) {
        const std::string glyphWhere = where + " (" + codePointName(c) + ")";
        // Embedded bitmaps are passed over because the stroker works on vector outlines.
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_BITMAP) != 0) {
            throw BakeError(glyphWhere + ": glyph cannot be loaded");
        }
        Glyph glyph;
        glyph.code = c;
        // Rounds from 1/64 pixel to the nearest whole one: 650 gives 682 >> 6 = 10, and 672 gives
        // 704 >> 6 = 11.
        glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        FT_Glyph shape = nullptr;
        // The next FT_Load_Glyph overwrites the face's glyph slot, so the shape is copied out
        // here.
        if (FT_Get_Glyph(face->glyph, &shape) != 0) throw BakeError(glyphWhere + ": glyph cannot be read");
        if (stroker) {
            FT_Glyph border = nullptr;
            // The stroker replaces the glyph it is given, so it works on a copy and the plain
            // shape remains for the fill. The 0 asks for the outer border, which grows the shape
            // outwards.
            if (FT_Glyph_Copy(shape, &border) != 0 || FT_Glyph_StrokeBorder(&border, stroker, 0, 1) != 0) {
                if (border) FT_Done_Glyph(border);
                FT_Done_Glyph(shape);
                throw BakeError(glyphWhere + ": glyph outline cannot be drawn");
            }
            glyph.outline = renderCoverage(border, glyphWhere);
        }
        glyph.fill = renderCoverage(shape, glyphWhere);

        // The cell is the union of both bitmaps. A fill at left 1, top 20, 10 wide and 20 high
        // spans x 1 to 11 and y 20 to 0; an outline at -1, 22, 14 by 24 spans -1 to 13 and 22 to
        // -2. The cell is then left -1, top 22, 14 wide, 24 high.
        int left = 0, topEdge = 0, right = 0, bottomEdge = 0;
        bool any = false;
        for (const Coverage* coverage : {&glyph.fill, &glyph.outline}) {
            if (coverage->width == 0 || coverage->rows == 0) continue;
            const int l = coverage->left, t = coverage->top, r = l + coverage->width, b = t - coverage->rows;
            left = any ? std::min(left, l) : l;
            topEdge = any ? std::max(topEdge, t) : t;
            right = any ? std::max(right, r) : r;
            bottomEdge = any ? std::min(bottomEdge, b) : b;
            any = true;
        }
        // A blank glyph keeps a cell of all zeros, which the packing, painting and yoffset code
        // below test for.
        if (any) {
            glyph.left = left;
            glyph.top = topEdge;
            glyph.width = right - left;
            glyph.height = topEdge - bottomEdge;
        }
        glyphs.push_back(std::move(glyph));
    }

    // Blank glyphs (the space) take no room on the page.
    std::vector<ShelfPacker::Size> sizes;
    // packed[k] is the index in glyphs of the k-th size, needed because blanks are left out;
    // placements are read back by the same k.
    std::vector<std::size_t> packed;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].width > 0 && glyphs[i].height > 0) {
            sizes.push_back({glyphs[i].width, glyphs[i].height});
            packed.push_back(i);
        }
    }
    const ShelfPacker::Layout layout = ShelfPacker::pack(sizes, padding, kMaxPageSide, where);
    for (std::size_t k = 0; k < packed.size(); ++k) {
        glyphs[packed[k]].x = layout.placements[k].x;
        glyphs[packed[k]].y = layout.placements[k].y;
    }

    // Font metrics are in 1/64 pixel too. The ascender is rounded up, so a fraction of a pixel is
    // not cut from the room above the baseline.
    const int ascender = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
    // The outline adds its width above and below each line, while base, measured from the top of
    // the line, grows only by the part above.
    const int lineHeight = static_cast<int>(std::lround(face->size->metrics.height / 64.0)) + 2 * outline;
    const int base = ascender + outline;

    Image page(layout.width, layout.height);
    cairo_t* cr = cairo_create(page.surface());
    for (const Glyph& glyph : glyphs) {
        if (glyph.width == 0 || glyph.height == 0) continue;
        const double baseline = glyph.y + glyph.top;  // page y of this glyph's baseline
        // The outline goes down first because its border shape covers the inside of the letter as
        // well; the fill is then painted over it.
        if (outline > 0) {
            cairo_set_source_rgba(cr, outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a);
            paintCoverage(cr, glyph.outline, glyph.x + glyph.outline.left - glyph.left, baseline - glyph.outline.top);
        }
        // The fill shades from color at the ascender line to colorBottom at the baseline.
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, baseline - ascender, 0, baseline);
        // Below the baseline, as in the tail of a g, cairo extends the last stop, so colorBottom
        // continues there. Without a colorBottom both stops are equal and the fill is flat.
        cairo_pattern_add_color_stop_rgba(shade, 0, top.r, top.g, top.b, top.a);
        cairo_pattern_add_color_stop_rgba(shade, 1, bottom.r, bottom.g, bottom.b, bottom.a);
        cairo_set_source(cr, shade);
        // Moves from the cell's corner to the bitmap's own. With glyph.y 50 and a cell top of 22
        // the baseline is at 72, so a fill with top 20 starts at page row 52, two rows below the
        // cell's edge.
        paintCoverage(cr, glyph.fill, glyph.x + glyph.fill.left - glyph.left, baseline - glyph.fill.top);
        cairo_pattern_destroy(shade);
    }
    cairo_destroy(cr);

    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    auto font = document.append_child("font");
    auto info = font.append_child("info");
    // A font file may carry no family name; the settings name then stands in.
    info.append_attribute("face") = face->family_name ? face->family_name : name.c_str();
    info.append_attribute("size") = size;
    info.append_attribute("bold") = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 1 : 0;
    info.append_attribute("italic") = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
    info.append_attribute("charset") = "";
    info.append_attribute("unicode") = 1;
    info.append_attribute("stretchH") = 100;
    info.append_attribute("smooth") = 1;
    info.append_attribute("aa") = 1;
    info.append_attribute("padding") = "0,0,0,0";
    // The padding setting is the gap given to the packer between cells, not a margin within them,
    // so it is written as spacing and the padding attribute stays zero.
    const std::string gap = std::to_string(padding) + "," + std::to_string(padding);
    info.append_attribute("spacing") = gap.c_str();
    info.append_attribute("outline") = outline;
    auto common = font.append_child("common");
    common.append_attribute("lineHeight") = lineHeight;
    common.append_attribute("base") = base;
    common.append_attribute("scaleW") = layout.width;
    common.append_attribute("scaleH") = layout.height;
    common.append_attribute("pages") = 1;
    common.append_attribute("packed") = 0;
    auto page0 = font.append_child("pages").append_child("page");
    page0.append_attribute("id") = 0;
    // Has to match the name under which the picture is added at the end.
    page0.append_attribute("file") = (name + ".png").c_str();
    auto chars = font.append_child("chars");
    // Blank glyphs count as well: they get an element with no size, because text still needs their
    // advance.
    chars.append_attribute("count") = static_cast<unsigned>(glyphs.size());
    for (const Glyph& glyph : glyphs) {
        auto element = chars.append_child("char");
        element.append_attribute("id") = static_cast<unsigned>(glyph.code);
        element.append_attribute("x") = glyph.x;
        element.append_attribute("y") = glyph.y;
        element.append_attribute("width") = glyph.width;
        element.append_attribute("height") = glyph.height;
        // The outline widens each glyph on both sides; the pen moves past it.
        element.append_attribute("xoffset") = glyph.left + outline;
        // Distance from the top of the line down to the cell: ascender 30 and outline 2 make base
        // 32, so a cell top of 24 gives 8.
        element.append_attribute("yoffset") = glyph.width > 0 ? base - glyph.top : 0;
        // One outline width for each side of the glyph, plus the extra spacing, which may be
        // negative to draw letters closer.
        element.append_attribute("xadvance") = glyph.advance + 2 * outline + spacing;
        element.append_attribute("page") = 0;
        element.append_attribute("chnl") = 15;
    }
    auto kernings = font.append_child("kernings");
    unsigned kerningCount = 0;
    if (FT_HAS_KERNING(face)) {
        // Kerning depends on order, so each ordered pair is asked for, a character with itself
        // included. The work grows with the square of the character count: 100 characters make
        // 10,000 lookups.
        for (char32_t first : characters) {
            for (char32_t second : characters) {
                FT_Vector kerning{0, 0};
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second),
                                   FT_KERNING_DEFAULT, &kerning) != 0) {
                    continue;
                }
                // From 1/64 pixel to whole pixels, halves away from zero: -96 is -1.5 and becomes
                // -2. Pairs that round to 0 are left out.
                const long amount = std::lround(kerning.x / 64.0);
                if (amount == 0) continue;
                auto element = kernings.append_child("kerning");
                element.append_attribute("first") = static_cast<unsigned>(first);
                element.append_attribute("second") = static_cast<unsigned>(second);
                element.append_attribute("amount") = static_cast<int>(amount);
                ++kerningCount;
            }
        }
    }
    // The total is known only after the loops, so the attribute is added last. The element is
    // written even when it is empty, with a count of 0.
    kernings.prepend_attribute("count") = kerningCount;

    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string folder = "assets/2x/fonts/";
    output_.add(folder + name + ".fnt", text.str(), where);
    output_.add(folder + name + ".png", page.encodePng(), where);
}

}  // namespace quorvale::bake
