#pragma once

#include <SDL_render.h>
#include <SDL_surface.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace quorvale::platform {

class Renderer;

// The pixels behind one or more textures: a decoded picture (RGBA, straight alpha) uploaded to a
// renderer the first time it is drawn there. Textures can therefore be made before any window exists,
// and come back by themselves when the renderer is replaced or its device is reset.
//
// A picture read from a file knows that file (setOrigin): its CPU copy is freed once uploaded, and read
// from the file again whenever the pixels are needed once more (another renderer, a lost device,
// surface()). Without an origin the CPU copy stays for the life of the source.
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

    int width() const { return width_; }
    int height() const { return height_; }
    // The CPU copy, read from the origin again when it was freed (nullptr when that fails). After
    // changing its pixels, call pixelsChanged().
    SDL_Surface* surface();
    // Changed pixels exist nowhere else: the source forgets its origin and keeps them.
    void pixelsChanged();

    // The file the pixels were decoded from; once uploaded, the CPU copy is freed.
    void setOrigin(std::filesystem::path file) { origin_ = std::move(file); }
    const std::filesystem::path& origin() const { return origin_; }
    // Whether the CPU copy is held.
    bool hasPixels() const { return surface_ != nullptr; }
    // Whether neither copy is held (the GPU one freed, the CPU one not read back yet).
    bool isReleased() const { return surface_ == nullptr && texture_ == nullptr; }
    // Takes the pixels of a picture decoded again from the origin; false (nothing taken) when its size
    // is not this source's.
    bool adoptPixels(TextureSource& decoded);
    // Frees both copies; the next draw or surface() reads the origin again. Only with an origin.
    void release();
    // Whether every pixel is fully opaque, so that it can be drawn without blending. Worked out from
    // the CPU copy the first time it is asked, and again after pixelsChanged().
    bool isOpaque();

    // Linear filtering when scaled (the default) or nearest pixel.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smooth);

    // The renderer's copy, uploaded on first use (the rest of it at once when a queued upload has begun);
    // nullptr when the upload fails.
    SDL_Texture* textureFor(Renderer& renderer);
    // Uploads ahead of the first draw: the coming frames send the picture a band of rows at a time, so
    // that no single frame carries a large picture.
    void queueUpload();
    // Once a frame, by the renderer: sends bands of the queued pictures, about budgetBytes in all.
    static void uploadQueued(Renderer& renderer, std::size_t budgetBytes);
    bool isUploadedTo(const Renderer& renderer) const { return owner_ == &renderer && texture_ != nullptr; }
    // Frees the uploaded copy; the next draw uploads again.
    void releaseUpload();
    // Drops everything tied to this renderer (it is going away).
    void forgetRenderer(const Renderer& renderer) {
        if (owner_ == &renderer) releaseUpload();
    }

private:
    explicit TextureSource(SDL_Surface* surface) : surface_(surface), width_(surface->w), height_(surface->h) {}

    bool restorePixels();
    // Sends rows to the renderer, at most about budgetBytes of them (taken off it); true once the whole
    // picture is up or the upload failed.
    bool uploadRows(Renderer& renderer, std::size_t& budgetBytes);
    void uploadFailed(Renderer& renderer);

    SDL_Surface* surface_;
    int width_;
    int height_;
    std::filesystem::path origin_;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* partial_ = nullptr;  // being uploaded in bands; rowsUploaded_ rows are up
    int rowsUploaded_ = 0;
    Renderer* owner_ = nullptr;
    bool smoothing_ = true;
    bool uploadFailed_ = false;
    enum class Opacity { Unknown, Opaque, Translucent } opacity_ = Opacity::Unknown;
};

}  // namespace quorvale::platform
