#include "platform/display/TextureSource.hpp"

#include <SDL.h>

#include "platform/display/Renderer.hpp"

namespace quorvale::platform {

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
    Uint32 pixel = SDL_MapRGBA(s->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
    SDL_FillRect(s, nullptr, pixel);
    return std::shared_ptr<TextureSource>(new TextureSource(s));
}

TextureSource::~TextureSource() {
    releaseUpload();
    SDL_FreeSurface(surface_);
}

void TextureSource::pixelsChanged() {
    releaseUpload();
    uploadFailed_ = false;
    opacity_ = Opacity::Unknown;
}

bool TextureSource::isOpaque() {
    if (opacity_ != Opacity::Unknown) return opacity_ == Opacity::Opaque;
    opacity_ = Opacity::Opaque;
    if (surface_ == nullptr || surface_->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(surface_)) {
        opacity_ = Opacity::Translucent;
        return false;
    }
    const auto* row = static_cast<const Uint8*>(surface_->pixels);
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

void TextureSource::setSmoothing(bool smooth) {
    smoothing_ = smooth;
    if (texture_ != nullptr) {
        SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

SDL_Texture* TextureSource::textureFor(Renderer& renderer) {
    if (owner_ == &renderer && texture_ != nullptr) return texture_;
    if (owner_ == &renderer && uploadFailed_) return nullptr;
    releaseUpload();
    SDL_Texture* t = SDL_CreateTexture(renderer.sdlRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       surface_->w, surface_->h);
    owner_ = &renderer;
    if (t == nullptr || SDL_UpdateTexture(t, nullptr, surface_->pixels, surface_->pitch) != 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "texture upload (%dx%d) failed: %s", surface_->w, surface_->h,
                    SDL_GetError());
        if (t != nullptr) SDL_DestroyTexture(t);
        uploadFailed_ = true;
        renderer.trackUpload(weak_from_this());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smoothing_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture_ = t;
    uploadFailed_ = false;
    renderer.trackUpload(weak_from_this());
    return texture_;
}

void TextureSource::releaseUpload() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
    uploadFailed_ = false;
}

}  // namespace quorvale::platform
