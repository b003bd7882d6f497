/*
 * Holds a picture's RGBA pixels in memory and uploads them to a texture of one renderer, either at
 * once through textureFor() or in bands through uploadQueued(). Both use uploadRows(), which fills
 * partial_ and turns it into texture_ when the last row is in. A source with an origin file then
 * drops its pixels, and restorePixels() decodes the file again when they are needed. The uploaded
 * textures belong to owner_, so use with another renderer starts with releaseUpload().
 */
#include "platform/display/TextureSource.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <deque>

#include "platform/display/Renderer.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale::platform {

namespace {
// Pictures waiting for their upload ahead of their first draw, oldest first (loop thread only).
std::deque<std::weak_ptr<TextureSource>> gQueuedUploads;
}  // namespace

// Takes the surface over in every case: it is freed after a conversion, even a failed one, so
// callers must not touch it again. A single pixel format lets isOpaque() find alpha at a fixed
// byte and lets uploads copy rows unchanged.
std::shared_ptr<TextureSource> TextureSource::fromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (converted == nullptr) return nullptr;
        surface = converted;
    }
    return std::shared_ptr<TextureSource>(new TextureSource(surface));
}

std::shared_ptr<TextureSource> TextureSource::fromColor(int width, int height, std::uint32_t argb) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    // The colour arrives as 0xAARRGGBB: 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
    Uint32 pixel = SDL_MapRGBA(s->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
    SDL_FillRect(s, nullptr, pixel);
    return std::shared_ptr<TextureSource>(new TextureSource(s));
}

TextureSource::~TextureSource() {
    releaseUpload();
    // surface_ may be null here once the pixels were dropped; SDL_FreeSurface ignores null.
    SDL_FreeSurface(surface_);
}

// Can still return null, when there is no origin file or it cannot be read again.
SDL_Surface* TextureSource::surface() {
    if (surface_ == nullptr) restorePixels();
    return surface_;
}

void TextureSource::pixelsChanged() {
    // The file no longer matches the edited pixels. Without an origin they stay in memory after
    // the upload, so a later read of the file cannot undo the edit.
    origin_.clear();
    releaseUpload();
    uploadFailed_ = false;
    opacity_ = Opacity::Unknown;
}

// Scans the pixels once and remembers the answer. Without readable pixels it answers and remembers
// "translucent", so code that drops the pixels has to call this first.
bool TextureSource::isOpaque() {
    if (opacity_ != Opacity::Unknown) return opacity_ == Opacity::Opaque;
    opacity_ = Opacity::Opaque;
    if (surface_ == nullptr || surface_->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(surface_)) {
        opacity_ = Opacity::Translucent;
        return false;
    }
    const auto* row = static_cast<const Uint8*>(surface_->pixels);
    // Rows are stepped by pitch, which may be larger than four bytes per pixel times the width.
    for (int y = 0; y < surface_->h && opacity_ == Opacity::Opaque; ++y, row += surface_->pitch) {
        for (int x = 0; x < surface_->w; ++x) {
            if (row[4 * x + 3] != 0xFF) {
                opacity_ = Opacity::Translucent;
                break;
            }
        }
    }
    return opacity_ == Opacity::Opaque;
}

bool TextureSource::adoptPixels(TextureSource& decoded) {
    // Texture regions are kept in source pixels, so a picture of another size would not fit them.
    if (decoded.surface_ == nullptr || decoded.width_ != width_ || decoded.height_ != height_) return false;
    SDL_FreeSurface(surface_);
    surface_ = decoded.surface_;
    // Ownership has moved; clearing the pointer keeps the other source's destructor from freeing
    // these pixels.
    decoded.surface_ = nullptr;
    return true;
}

void TextureSource::release() {
    // Pixels without a file behind them could not be brought back, so such a source keeps
    // everything.
    if (origin_.empty()) return;
    releaseUpload();
    isOpaque();
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

bool TextureSource::restorePixels() {
    if (origin_.empty()) return false;
    std::string error;
    auto decoded = Texture::fromFile(origin_, 1.0, &error);
    if (decoded && adoptPixels(*decoded->source())) return true;
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "cannot read the picture again: %s",
                decoded ? (origin_.string() + " changed its size").c_str() : error.c_str());
    return false;
}

void TextureSource::setSmoothing(bool smooth) {
    smoothing_ = smooth;
    // Before the upload is complete there is nothing to set; uploadRows() applies smoothing_ at
    // the end.
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

SDL_Texture* TextureSource::textureFor(Renderer& renderer) {
    if (owner_ == &renderer && texture_ != nullptr) return texture_;
    // A failure is remembered for this renderer, so the upload is not tried again on every draw.
    if (owner_ == &renderer && uploadFailed_) return nullptr;
    // A partial upload for the same renderer is kept and continued from rowsUploaded_; otherwise
    // the upload starts afresh, which needs the pixels back in memory.
    if (owner_ != &renderer || partial_ == nullptr) {
        releaseUpload();
        if (surface_ == nullptr && !restorePixels()) {
            uploadFailed(renderer);
            return nullptr;
        }
    }
    std::size_t everything = SIZE_MAX;
    uploadRows(renderer, everything);
    return texture_;
}

void TextureSource::queueUpload() {
    // The weak pointer lets a source die while it waits. If it is queued twice, the later entry is
    // dropped once the texture exists.
    if (texture_ == nullptr && surface_ != nullptr) gQueuedUploads.push_back(weak_from_this());
}

void TextureSource::uploadQueued(Renderer& renderer, std::size_t budgetBytes) {
    while (budgetBytes > 0 && !gQueuedUploads.empty()) {
        auto source = gQueuedUploads.front().lock();
        const bool waiting = source && source->texture_ == nullptr && !source->uploadFailed_ &&
                             (source->partial_ != nullptr || source->surface_ != nullptr);
        if (waiting && source->partial_ != nullptr && source->owner_ != &renderer) source->releaseUpload();
        // False means rows are left over, so the source stays at the front and continues on the
        // next call. A failed upload returns true and leaves the queue.
        if (waiting && source->surface_ != nullptr && !source->uploadRows(renderer, budgetBytes)) return;
        gQueuedUploads.pop_front();
    }
}

// Returns true when the source is finished, uploaded or failed, and false while rows remain. Needs
// surface_ to be present.
bool TextureSource::uploadRows(Renderer& renderer, std::size_t& budgetBytes) {
    if (partial_ == nullptr) {
        partial_ = SDL_CreateTexture(renderer.sdlRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_,
                                     height_);
        rowsUploaded_ = 0;
        owner_ = &renderer;
        if (partial_ == nullptr) {
            uploadFailed(renderer);
            return true;
        }
        renderer.trackUpload(weak_from_this());
    }
    const std::size_t pitch = static_cast<std::size_t>(surface_->pitch);
    const int left = height_ - rowsUploaded_;
    // With a pitch of 4000 and 100 rows left, a budget of 10000 sends 2 rows and leaves 2000. A
    // budget below one row still sends one, so each call makes progress. The comparison is made in
    // size_t because an unlimited budget divided by the pitch may not fit an int.
    const int rows = budgetBytes / pitch >= static_cast<std::size_t>(left)
                         ? left
                         : std::max(1, static_cast<int>(budgetBytes / pitch));
    SDL_Rect band{0, rowsUploaded_, width_, rows};
    const auto* pixels = static_cast<const unsigned char*>(surface_->pixels) + pitch * rowsUploaded_;
    if (SDL_UpdateTexture(partial_, &band, pixels, surface_->pitch) != 0) {
        uploadFailed(renderer);
        return true;
    }
    rowsUploaded_ += rows;
    // The minimum stops the unsigned budget from wrapping round when a single row cost more than
    // was left.
    budgetBytes -= std::min(budgetBytes, pitch * static_cast<std::size_t>(rows));
    if (rowsUploaded_ < height_) return false;
    SDL_SetTextureBlendMode(partial_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(partial_, smoothing_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Set only now, so a half-filled texture is never taken for a finished one.
    texture_ = partial_;
    partial_ = nullptr;
    uploadFailed_ = false;
    // The file holds the pixels for whenever they are needed again; the opacity is learnt first, as
    // it is worked out from them.
    if (!origin_.empty()) {
        isOpaque();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return true;
}

void TextureSource::uploadFailed(Renderer& renderer) {
    SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "texture upload (%dx%d) failed: %s", width_, height_, SDL_GetError());
    if (partial_ != nullptr) SDL_DestroyTexture(partial_);
    partial_ = nullptr;
    // Recording the renderer with the failure lets a different one still try.
    owner_ = &renderer;
    uploadFailed_ = true;
    renderer.trackUpload(weak_from_this());
}

// Drops only the renderer's side and leaves the pixels alone. Clearing the failure as well allows
// a new attempt.
void TextureSource::releaseUpload() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (partial_ != nullptr) SDL_DestroyTexture(partial_);
    texture_ = nullptr;
    partial_ = nullptr;
    rowsUploaded_ = 0;
    owner_ = nullptr;
    uploadFailed_ = false;
}

}  // namespace quorvale::platform
