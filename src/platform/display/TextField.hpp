#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Align.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/DisplayObject.hpp"

namespace quorvale::platform {

// Text in a box, drawn with a registered bitmap font. The font is looked up by name each time the
// text is laid out, so a font registered later is picked up; an unknown font draws nothing.
//
// width and height are the box's (setting them resizes the box, not the scale); the box is what
// touches hit. fontSize ≤ 0 means the font's native size; color tints the glyphs (white leaves
// the font's own colours).
class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string text = {}, std::string fontName = {}, double fontSize = -1.0,
              std::uint32_t color = 0xFFFFFF);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign a);
    // Shrinks the font until the text fits the box.
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool v);
    bool kerning() const { return kerning_; }
    void setKerning(bool v);

    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double value) override;
    void setHeight(double value) override;

    // Where the glyphs are, in the text field's own space (zero size when nothing shows).
    Rectangle textBounds() const;
    // The size the text is drawn at (after auto-scaling).
    double effectiveFontSize() const;
    int numLines() const;

    Rectangle boundsIn(const Matrix& toTarget) const override;
    void render(Renderer& renderer, const RenderState& state) override;

    // The font registry shared by every text field. An empty name registers under the font's face.
    static void registerBitmapFont(std::shared_ptr<BitmapFont> font, const std::string& name = {});
    static void unregisterBitmapFont(const std::string& name);
    static std::shared_ptr<BitmapFont> getBitmapFont(const std::string& name);

private:
    const BitmapFont::Layout& layout() const;

    double boxWidth_;
    double boxHeight_;
    std::string text_;
    std::string fontName_;
    double fontSize_;
    std::uint32_t color_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    bool autoScale_ = false;
    bool kerning_ = true;

    mutable BitmapFont::Layout layout_;
    mutable std::shared_ptr<BitmapFont> layoutFont_;
    mutable bool dirty_ = true;
};

}  // namespace quorvale::platform
