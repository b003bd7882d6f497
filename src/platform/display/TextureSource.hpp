#pragma once

#include <SDL_render.h>
#include <SDL_surface.h>

#include <memory>

namespace quorvale::platform {

class Renderer;

// The pixels behind one or more textures: a decoded picture kept on the CPU side (RGBA, straight
// alpha) and uploaded to a renderer the first time it is drawn there. Textures can therefore be made
// before any window exists, and come back by themselves when the renderer is replaced or its device
// is reset.
class TextureSource : public std::enable_shared_from_this<TextureSource> {
public:
    // Takes ownership of the surface (converted to RGBA when needed); nullptr when it is null or the
    // conversion fails.
    static std::shared_ptr<TextureSource> fromSurface(SDL_Surface* surface);
    // Width × height pixels of one colour (0xAARRGGBB).
    static std::shared_ptr<TextureSource> fromColor(int width, int height, std::uint32_t argb);

    ~TextureSource();
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The CPU copy. After changing its pixels, call pixelsChanged().
    SDL_Surface* surface() const { return surface_; }
    void pixelsChanged();

    // Whether every pixel is fully opaque, so that it can be drawn without blending. Worked out from
    // the CPU copy the first time it is asked, and again after pixelsChanged().
    bool isOpaque();

    // Linear filtering when scaled (the default) or nearest pixel.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smooth);

    // The renderer's copy, uploaded on first use; nullptr when the upload fails.
    SDL_Texture* textureFor(Renderer& renderer);
    bool isUploadedTo(const Renderer& renderer) const { return owner_ == &renderer && texture_ != nullptr; }
    // Frees the uploaded copy; the next draw uploads again.
    void releaseUpload();
    // Drops everything tied to this renderer (it is going away).
    void forgetRenderer(const Renderer& renderer) {
        if (owner_ == &renderer) releaseUpload();
    }

private:
    explicit TextureSource(SDL_Surface* surface) : surface_(surface) {}

    SDL_Surface* surface_;
    SDL_Texture* texture_ = nullptr;
    Renderer* owner_ = nullptr;
    bool smoothing_ = true;
    bool uploadFailed_ = false;
    enum class Opacity { Unknown, Opaque, Translucent } opacity_ = Opacity::Unknown;
};

}  // namespace quorvale::platform
