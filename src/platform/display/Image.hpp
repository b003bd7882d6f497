#pragma once

#include <memory>

#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale::platform {

// A quad showing a texture, tinted by its colour (white: as the texture is). The image takes the
// texture's size when made and on readjustSize(); setTexture() alone keeps the current size and
// stretches the new texture over it. A trimmed texture is placed inside its frame.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture);
    // Back to the texture's own size.
    void readjustSize();

    // Nearest-pixel instead of linear filtering, for the whole texture source.
    void setSmoothing(bool smooth);

    void render(Renderer& renderer, const RenderState& state) override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace quorvale::platform
