/*
 * Holds a non-negative size and a 24-bit colour, and draws them as one untextured rectangle.
 */
#include "platform/display/Quad.hpp"

#include <algorithm>

#include "platform/display/Renderer.hpp"

namespace quorvale::platform {

// Negative sizes become 0, and colour bits above the low 24 are dropped: 0xFF112233 is kept as
// 0x112233.
Quad::Quad(double width, double height, std::uint32_t color)
    : quadWidth_(std::max(0.0, width)), quadHeight_(std::max(0.0, height)), color_(color & 0xFFFFFF) {}

void Quad::setSize(double width, double height) {
    quadWidth_ = std::max(0.0, width);
    quadHeight_ = std::max(0.0, height);
}

Rectangle Quad::boundsIn(const Matrix& toTarget) const {
    return toTarget.transformRect(Rectangle(0, 0, quadWidth_, quadHeight_));
}

void Quad::render(Renderer& renderer, const RenderState& state) {
    renderer.drawTexture(nullptr, Rectangle(0, 0, quadWidth_, quadHeight_), state, color_);
}

}  // namespace quorvale::platform
