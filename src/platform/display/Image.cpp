/*
 * Draws a texture stretched over the quad's current size and tinted by its colour, and draws
 * nothing while the texture is null or has no area.
 */
#include "platform/display/Image.hpp"

#include "platform/display/Renderer.hpp"

namespace quorvale::platform {

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0.0, texture ? texture->height() : 0.0, 0xFFFFFF),
      texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

void Image::readjustSize() {
    if (texture_) setSize(texture_->width(), texture_->height());
}

void Image::setSmoothing(bool smooth) {
    if (texture_ && texture_->source()) texture_->source()->setSmoothing(smooth);
}

void Image::render(Renderer& renderer, const RenderState& state) {
    if (!texture_) return;
    const Texture& t = *texture_;
    double tw = t.width(), th = t.height();
    if (tw <= 0.0 || th <= 0.0) return;
    double sx = quadWidth_ / tw, sy = quadHeight_ / th;
    Rectangle r(0, 0, quadWidth_, quadHeight_);
    if (const auto& f = t.frame()) {
        // The frame's offset is negated and stretched like the size: with frame x -10 and sx 2 the
        // region starts 20 to the right, and a region 64 wide at texture scale 2 covers 64.
        r = Rectangle(-f->x * sx, -f->y * sy, t.region().width / t.scale() * sx, t.region().height / t.scale() * sy);
    }
    renderer.drawTexture(&t, r, state, color_);
}

}  // namespace quorvale::platform
