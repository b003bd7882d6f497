/*
 * Lays out and draws a box of text with a bitmap font looked up by name in a registry. Setters
 * that affect the arrangement only mark it stale; the next request for glyphs, bounds, size or
 * line count goes through layout(), which arranges the text once and keeps the result. Colour is
 * applied while drawing, so it never needs a new layout.
 */
#include "platform/display/TextField.hpp"

#include <map>

#include "platform/display/Renderer.hpp"

namespace quorvale::platform {

namespace {
// A function-local static is built on first use, so fonts can be registered even during another
// file's static initialisation.
std::map<std::string, std::shared_ptr<BitmapFont>>& registry() {
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}
}  // namespace

void TextField::registerBitmapFont(std::shared_ptr<BitmapFont> font, const std::string& name) {
    if (!font) return;
    // The key is worked out before font is moved from, as the face is read through it.
    std::string key = name.empty() ? font->face() : name;
    registry()[key] = std::move(font);
}

void TextField::unregisterBitmapFont(const std::string& name) { registry().erase(name); }

std::shared_ptr<BitmapFont> TextField::getBitmapFont(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color)
    : boxWidth_(width),
      boxHeight_(height),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color & 0xFFFFFF) {}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextField::setFontName(std::string name) {
    fontName_ = std::move(name);
    dirty_ = true;
}

void TextField::setFontSize(double size) {
    fontSize_ = size;
    dirty_ = true;
}

void TextField::setHAlign(HAlign a) {
    hAlign_ = a;
    dirty_ = true;
}

void TextField::setVAlign(VAlign a) {
    vAlign_ = a;
    dirty_ = true;
}

void TextField::setAutoScale(bool v) {
    autoScale_ = v;
    dirty_ = true;
}

void TextField::setKerning(bool v) {
    kerning_ = v;
    dirty_ = true;
}

void TextField::setWidth(double value) {
    boxWidth_ = value;
    dirty_ = true;
}

void TextField::setHeight(double value) {
    boxHeight_ = value;
    dirty_ = true;
}

const BitmapFont::Layout& TextField::layout() const {
    auto font = getBitmapFont(fontName_);
    // Comparing fonts notices one registered, replaced or removed since the last layout, with no
    // call to this field. layoutFont_ shares ownership, so a new font cannot reuse the old one's
    // address and pass for it.
    if (font != layoutFont_) dirty_ = true;
    if (dirty_) {
        layoutFont_ = font;
        if (font) {
            font->arrange(layout_, text_, boxWidth_, boxHeight_, fontSize_, hAlign_, vAlign_, autoScale_, kerning_);
        } else {
            // Without a font the old glyphs must go, or render() would go on drawing them.
            layout_.glyphs.clear();
            layout_.fontSize = 0.0;
            layout_.lineCount = 0;
            layout_.bounds = Rectangle();
        }
        dirty_ = false;
    }
    return layout_;
}

Rectangle TextField::textBounds() const { return layout().bounds; }

double TextField::effectiveFontSize() const { return layout().fontSize; }

int TextField::numLines() const { return layout().lineCount; }

Rectangle TextField::boundsIn(const Matrix& toTarget) const {
    return toTarget.transformRect(Rectangle(0, 0, boxWidth_, boxHeight_));
}

void TextField::render(Renderer& renderer, const RenderState& state) {
    for (const auto& g : layout().glyphs) renderer.drawTexture(g.texture, g.rect, state, color_);
}

}  // namespace quorvale::platform
