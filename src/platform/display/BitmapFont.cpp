/*
 * Builds bitmap fonts from XML and page textures, and turns text into placed glyph rectangles.
 * Loading converts page pixels to points and bounds sizes, offsets and advances before characters
 * and kerning pairs are stored by id. Layout decodes UTF-8, gathers known characters into
 * paragraphs and breaks these into lines; with autoScale it repeats the breaking at smaller sizes
 * until the text fits or the minimum is reached. Breaking works in the font's native units against
 * a box converted to match, and only the final rectangles are multiplied by the scale.
 */
#include "platform/display/BitmapFont.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace quorvale::platform {

namespace {

// Slack for rounding errors, so that text that exactly fills its box neither wraps nor shrinks.
constexpr double kEpsilon = 1e-6;

// Fonts arrive with the data update, so nothing in one may make layout endless or its numbers
// unrepresentable. Sizes (native and asked for) and line heights lie in [kMinSize, kMaxSize] points,
// offsets and advances within ±kMaxOffset points, and every glyph inside its page. kMaxSize is far
// above any text on a screen, and small enough that shrinking one point at a time ends soon.
constexpr double kMinSize = 1.0;
constexpr double kMaxSize = 1024.0;
constexpr double kMaxOffset = 4.0 * kMaxSize;

// v within [lo, hi]; fallback when it is not a number.
double bounded(double v, double lo, double hi, double fallback) {
    // The test for NaN has to come first: clamp compares, and comparisons with NaN are false, so
    // it would pass through. Infinities end at lo or hi.
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}

double offset(double v) { return bounded(v, -kMaxOffset, kMaxOffset, 0.0); }

// The part of [start, start + length) inside [0, limit].
void inside(double& start, double& length, double limit) {
    // The end is worked out before start changes, so that cutting off the front also shortens the
    // length: start -2 and length 10 in a limit of 100 become start 0 and length 8.
    double end = bounded(start + length, 0.0, limit, 0.0);
    start = bounded(start, 0.0, limit, 0.0);
    length = std::max(0.0, end - start);
}

void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

// The first id fills the high 32 bits and the second the low ones, so (1, 2) and (2, 1) differ.
// Going through uint32_t keeps a negative second id from spreading its sign bits over the first.
std::uint64_t kerningKey(int first, int second) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32) | static_cast<std::uint32_t>(second);
}

// x is the pen position from the start of the line in native units, before the character's own
// offset, alignment and scale are applied.
struct Placed {
    const BitmapChar* ch;
    double x;
};

struct Line {
    std::vector<Placed> chars;
    double width = 0.0;
};

// The working lists of a layout, kept per thread from one layout to the next: once they have grown to
// a text's size, laying it out again (a score or a clock that changes) allocates nothing. Entries past
// the counts in use keep their storage for later texts.
// Room made at once for a text's characters, so that texts that change as a level goes (a score, a
// count) are laid out without allocating as they grow by a digit.
constexpr std::size_t kTextRoom = 16;

struct ArrangeScratch {
    ArrangeScratch() { cps.reserve(kTextRoom); }
    std::vector<std::uint32_t> cps;
    std::vector<std::vector<const BitmapChar*>> paragraphs;
    std::vector<Line> lines;
};

}  // namespace

// A size that is zero, negative or NaN becomes kMinSize, so arrange() can divide by size_. An
// unusable line height falls back to size_, which therefore must be declared before lineHeight_ in
// the class, as members are initialised in declaration order.
BitmapFont::BitmapFont(std::string face, double size, double lineHeight, double baseline)
    : face_(std::move(face)),
      size_(size > 0.0 ? bounded(size, kMinSize, kMaxSize, kMinSize) : kMinSize),
      lineHeight_(lineHeight > 0.0 ? bounded(lineHeight, kMinSize, kMaxSize, size_) : size_),
      baseline_(offset(baseline)) {}

// Returns null with the reason in error when the XML does not parse, the root is not font, the
// first page is absent or a character names an absent page. Other missing numbers read as 0 and
// are then bounded or replaced.
std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::string_view xml, std::vector<std::shared_ptr<Texture>> pages,
                                                std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        setError(error, std::string("font XML: ") + r.description() + " at offset " + std::to_string(r.offset));
        return nullptr;
    }
    pugi::xml_node font = doc.child("font");
    if (!font) {
        setError(error, "font XML: the root element is not font");
        return nullptr;
    }
    if (pages.empty() || !pages.front()) {
        setError(error, "font: no page texture");
        return nullptr;
    }
    // The first page's scale converts the font-wide measures and the kerning, while each character
    // uses the scale of its own page. At scale 2, a size of 32 in the file becomes 16.
    const double scale = pages.front()->scale();
    pugi::xml_node info = font.child("info"), common = font.child("common");
    double size = std::abs(info.attribute("size").as_double()) / scale;
    double lineHeight = common.attribute("lineHeight").as_double() / scale;
    double base = common.attribute("base").as_double() / scale;
    // Without a usable size the line height stands in for it, so that the font still has a native
    // size to scale from.
    if (!(size > 0.0)) size = lineHeight > 0.0 ? lineHeight : 1.0;
    auto result = std::make_shared<BitmapFont>(info.attribute("face").as_string(), size, lineHeight, base);

    for (pugi::xml_node c : font.child("chars").children("char")) {
        int page = c.attribute("page").as_int(0);
        if (page < 0 || page >= static_cast<int>(pages.size()) || !pages[static_cast<std::size_t>(page)]) {
            setError(error, "font: char " + std::to_string(c.attribute("id").as_int()) + " uses missing page " +
                                std::to_string(page));
            return nullptr;
        }
        const auto& pageTexture = pages[static_cast<std::size_t>(page)];
        const double s = pageTexture->scale();
        BitmapChar ch;
        ch.id = c.attribute("id").as_int();
        double x = c.attribute("x").as_double() / s, w = c.attribute("width").as_double() / s;
        double y = c.attribute("y").as_double() / s, h = c.attribute("height").as_double() / s;
        inside(x, w, pageTexture->width());
        inside(y, h, pageTexture->height());
        // A character without an area, such as a space, gets no texture but keeps its advance:
        // layout moves the pen past it and draws nothing.
        if (w > 0.0 && h > 0.0) ch.texture = Texture::fromTexture(pageTexture, Rectangle(x, y, w, h));
        ch.xOffset = offset(c.attribute("xoffset").as_double() / s);
        ch.yOffset = offset(c.attribute("yoffset").as_double() / s);
        ch.xAdvance = offset(c.attribute("xadvance").as_double() / s);
        result->addChar(std::move(ch));
    }
    for (pugi::xml_node k : font.child("kernings").children("kerning")) {
        result->addKerning(k.attribute("first").as_int(), k.attribute("second").as_int(),
                           offset(k.attribute("amount").as_double() / scale));
    }
    return result;
}

// The result is indexed by page id, the same index fromXml() uses for its pages. Ids 0 and 2 give
// three entries with an empty name in the middle. The upper limit on ids keeps one large id from
// forcing a huge list.
std::vector<std::string> BitmapFont::pageFiles(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return {};
    std::vector<std::string> files;
    for (pugi::xml_node p : doc.child("font").child("pages").children("page")) {
        int id = p.attribute("id").as_int(-1);
        if (id < 0 || id > 1024) continue;
        if (files.size() <= static_cast<std::size_t>(id)) files.resize(static_cast<std::size_t>(id) + 1);
        files[static_cast<std::size_t>(id)] = p.attribute("file").as_string();
    }
    return files;
}

void BitmapFont::addChar(BitmapChar ch) {
    // Read before ch is moved from. Adding an id again replaces the earlier character.
    int id = ch.id;
    chars_[id] = std::move(ch);
}

void BitmapFont::addKerning(int first, int second, double amount) { kernings_[kerningKey(first, second)] = amount; }

// The pointer refers to the font's own entry, so adding the same id again changes what it shows.
const BitmapChar* BitmapFont::getChar(int id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

double BitmapFont::getKerning(int first, int second) const {
    auto it = kernings_.find(kerningKey(first, second));
    return it == kernings_.end() ? 0.0 : it->second;
}

std::vector<std::uint32_t> BitmapFont::decodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    decodeUtf8(text, out);
    return out;
}

void BitmapFont::decodeUtf8(std::string_view text, std::vector<std::uint32_t>& out) {
    out.clear();
    // Each code point takes at least one byte, so the byte count is room enough.
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            ++i;  // a stray continuation byte or an invalid lead byte
            continue;
        }
        // The last continuation byte must still lie inside the text, or the loop below would read
        // past its end.
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 x 64 + 41 gives
            // 233.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the bytes after it are read afresh: C3 41 still
            // yields the letter A.
            ++i;  // a sequence cut short
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

BitmapFont::Layout BitmapFont::arrange(std::string_view text, double width, double height, double fontSize,
                                       HAlign hAlign, VAlign vAlign, bool autoScale, bool kerning) const {
    Layout layout;
    arrange(layout, text, width, height, fontSize, hAlign, vAlign, autoScale, kerning);
    return layout;
}

void BitmapFont::arrange(Layout& layout, std::string_view text, double width, double height, double fontSize,
                         HAlign hAlign, VAlign vAlign, bool autoScale, bool kerning) const {
    // One set of lists per thread lets threads lay out text at once without a lock. Their contents
    // last only until the thread's next layout, so results are copied into layout.
    thread_local ArrangeScratch scratch;
    std::vector<std::uint32_t>& cps = scratch.cps;
    decodeUtf8(text, cps);
    // Paragraphs of known glyphs; unknown characters are simply left out.
    auto& paragraphs = scratch.paragraphs;
    std::size_t paragraphCount = 0;
    auto nextParagraph = [&]() -> std::vector<const BitmapChar*>& {
        if (paragraphs.size() == paragraphCount) paragraphs.emplace_back().reserve(kTextRoom);
        auto& para = paragraphs[paragraphCount++];
        // A reused entry still holds pointers from an earlier text, perhaps of another font, and
        // must be emptied before use.
        para.clear();
        return para;
    };
    std::vector<const BitmapChar*>* current = &nextParagraph();
    for (std::uint32_t cp : cps) {
        if (cp == '\n') {
            // Adding a paragraph can move the others in memory, so current is set anew from the
            // returned reference.
            current = &nextParagraph();
            continue;
        }
        if (cp > 0x7FFFFFFF) continue;
        if (const BitmapChar* ch = getChar(static_cast<int>(cp))) current->push_back(ch);
    }

    double size = fontSize > 0.0 ? bounded(fontSize, kMinSize, kMaxSize, size_) : size_;
    // A box side that is not a finite positive number sets no limit.
    if (!(std::isfinite(width) && width > 0.0)) width = 0.0;
    if (!(std::isfinite(height) && height > 0.0)) height = 0.0;
    auto& lines = scratch.lines;
    std::size_t lineCount = 0;
    double boxW = 0.0, boxH = 0.0, scale = 1.0;
    while (true) {
        // Dividing the box by the scale leaves the font's measures untouched: a font of size 32
        // asked for at 16 has scale 0.5, and a box 100 wide counts as 200 units.
        scale = size / size_;
        boxW = width / scale;
        boxH = height / scale;
        lineCount = 0;
        bool overflow = false;
        for (std::size_t p = 0; p < paragraphCount; ++p) {
            const auto& para = paragraphs[p];
            std::size_t n = para.size(), start = 0;
            // The body runs at least once, so an empty paragraph still makes a line and blank
            // lines keep their height.
            do {
                double x = 0.0;
                int prev = -1;
                std::size_t j = start, lastSpace = SIZE_MAX;
                while (j < n) {
                    const BitmapChar* c = para[j];
                    double k = (kerning && prev >= 0) ? getKerning(prev, c->id) : 0.0;
                    double right = x + k + c->xOffset + c->width();
                    // A line takes at least one character even when it is too wide, or start would
                    // never advance. Spaces may hang over the edge without causing a break.
                    if (boxW > 0.0 && j > start && c->id != ' ' && right > boxW + kEpsilon) break;
                    if (c->id == ' ') lastSpace = j;
                    x += k + c->xAdvance;
                    prev = c->id;
                    ++j;
                }
                std::size_t end = j, next = j;
                if (j < n) {
                    // With a box of 30 and characters 10 wide, "ab cd" stops at c, whose right
                    // edge is 40; the line ends before the space and the next starts at c. A space
                    // at the very start is no break point, as it would leave an empty line.
                    if (lastSpace != SIZE_MAX && lastSpace > start) {
                        end = lastSpace;
                        next = lastSpace + 1;
                    } else {
                        overflow = true;  // a word wider than the box
                    }
                }
                if (lines.size() == lineCount) lines.emplace_back().chars.reserve(kTextRoom);
                Line& line = lines[lineCount++];
                line.chars.clear();
                line.width = 0.0;
                x = 0.0;
                prev = -1;
                // Placing is a second pass because the break may lie before the point where
                // measuring stopped.
                for (std::size_t i = start; i < end; ++i) {
                    const BitmapChar* c = para[i];
                    if (kerning && prev >= 0) x += getKerning(prev, c->id);
                    line.chars.push_back(Placed{c, x});
                    x += c->xAdvance;
                    prev = c->id;
                    // Trailing spaces stay out of the width, so they do not shift centred or
                    // right-aligned lines.
                    if (c->id != ' ') line.width = x;
                }
                // Catches the single character that the j > start test above let through, so that
                // autoScale can still shrink it.
                if (boxW > 0.0 && line.chars.size() == 1 && line.width > boxW + kEpsilon) overflow = true;
                start = next;
                if (end != n) {
                    while (start < n && para[start]->id == ' ') ++start;  // a wrapped line starts at its word
                }
            } while (start < n);
        }
        if (boxH > 0.0 && static_cast<double>(lineCount) * lineHeight_ > boxH + kEpsilon) overflow = true;
        // Sizes are bounded, so shrinking one point at a time ends within kMaxSize steps.
        if (!autoScale || !overflow || size <= kMinSize) break;
        // A size of 2.5 goes to 1.5 and then to 1.0, where the loop ends even if the text still
        // overflows. Each new size breaks the lines again, as the box in native units has grown.
        size = std::max(kMinSize, size - 1.0);
    }

    if (boxH > 0.0) {
        // Compared as a number before any conversion: a tall box holds more lines than a size_t counts.
        const double fitting = std::floor((boxH + kEpsilon) / lineHeight_);
        // Lines beyond the box height are dropped, but one is kept: a box of 50 with line height
        // 20 shows 2 of 3 lines, and a box of 10 shows 1.
        if (fitting < static_cast<double>(lineCount))
            lineCount = std::max<std::size_t>(1, static_cast<std::size_t>(fitting));
    }

    layout.glyphs.clear();
    layout.glyphs.reserve(std::max(kTextRoom, cps.size()));  // at most one glyph a character
    // The size in use, which autoScale may have made smaller than the one asked for.
    layout.fontSize = size;
    layout.lineCount = static_cast<int>(lineCount);
    const double total = static_cast<double>(lineCount) * lineHeight_;
    // Without a height limit the text starts at 0 whatever vAlign says. One line of 20 centred in
    // a box of 10 gets -5 and sticks out equally at both ends.
    double top = 0.0;
    if (boxH > 0.0) {
        if (vAlign == VAlign::Center)
            top = (boxH - total) / 2.0;
        else if (vAlign == VAlign::Bottom)
            top = boxH - total;
    }
    // The bounds start from the first drawn glyph, since starting from zeros would stretch them to
    // the origin. If nothing is drawn they stay an empty rectangle at 0, 0.
    bool first = true;
    double l = 0, t = 0, r = 0, b = 0;
    for (std::size_t li = 0; li < lineCount; ++li) {
        const Line& line = lines[li];
        double left = 0.0;
        if (boxW > 0.0) {
            if (hAlign == HAlign::Center)
                left = (boxW - line.width) / 2.0;
            else if (hAlign == HAlign::Right)
                left = boxW - line.width;
        }
        double y = top + static_cast<double>(li) * lineHeight_;
        for (const Placed& p : line.chars) {
            if (!p.ch->texture || p.ch->width() <= 0.0 || p.ch->height() <= 0.0) continue;
            // With scale 0.5, left 10, pen position 30 and offset 2, the glyph's left edge lands
            // at 21.
            Rectangle rect((left + p.x + p.ch->xOffset) * scale, (y + p.ch->yOffset) * scale, p.ch->width() * scale,
                           p.ch->height() * scale);
            // The glyph gets a plain pointer without a share in the texture, so the font's
            // character has to keep it alive while the layout is used.
            layout.glyphs.push_back(Glyph{p.ch->texture.get(), rect});
            if (first) {
                l = rect.left();
                t = rect.top();
                r = rect.right();
                b = rect.bottom();
                first = false;
            } else {
                l = std::min(l, rect.left());
                t = std::min(t, rect.top());
                r = std::max(r, rect.right());
                b = std::max(b, rect.bottom());
            }
        }
    }
    layout.bounds = Rectangle(l, t, r - l, b - t);
}

}  // namespace quorvale::platform
