#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.hpp"

namespace quorvale::platform {

// A filled rectangle from (0, 0) to (width, height) in its own space, in one colour (0xRRGGBB).
class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

    // The rectangle's own size, before scaling (width()/height() include the scale).
    double quadWidth() const { return quadWidth_; }
    double quadHeight() const { return quadHeight_; }
    // Changes the rectangle itself, not the scale.
    void setSize(double width, double height);

    Rectangle boundsIn(const Matrix& toTarget) const override;
    void render(Renderer& renderer, const RenderState& state) override;

protected:
    double quadWidth_;
    double quadHeight_;
    std::uint32_t color_;
};

}  // namespace quorvale::platform
