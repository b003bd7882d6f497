/*
 * Makes textures for the app from surfaces or plain colours and hands each back as a shared
 * platform texture, with nullptr as the sign of failure. The colour-based factories replace an
 * unusable scale by the process-wide content scale, while the bitmap path passes its scale on as
 * given. The content scale is shared by all callers, and changing it affects only textures made
 * afterwards.
 */
#include "app/assets/KivTexture.hpp"

#include <SDL.h>

#include <cmath>

#include "platform/display/Rectangle.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureSource.hpp"

namespace quorvale {

namespace {

// Kept in a function-local static, so it is already 1.0 when start-up code in another translation
// unit asks for it.
double& contentScale() {
    static double scale = 1.0;
    return scale;
}

// NaN and infinity fall back just as zero and negative scales do, so the result is finite and
// positive: -1.0 gives the content scale, 1.5 stays 1.5.
double effectiveScale(double scale) {
    if (std::isfinite(scale) && scale > 0.0) return scale;
    return KivTexture::contentScaleFactor();
}

}  // namespace

double KivTexture::contentScaleFactor() { return contentScale(); }

void KivTexture::setContentScaleFactor(double scale) {
    // A bad value resets the factor to 1 instead of keeping the previous one, which lets
    // effectiveScale() rely on it without a second test.
    contentScale() = (std::isfinite(scale) && scale > 0.0) ? scale : 1.0;
}

KivTexture::TexturePtr KivTexture::fromBitmapData(const SDL_Surface* data, bool, bool, double scale,
                                                  const std::string&) {
    if (data == nullptr) return nullptr;
    // SDL_ConvertSurfaceFormat always makes a new surface, which the texture then owns.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(data), SDL_PIXELFORMAT_RGBA32, 0);
    if (copy == nullptr) return nullptr;
    return platform::Texture::fromSurface(copy, scale);
}

bool KivTexture::isAtfData(std::string_view data) { return data.size() >= 3 && data.substr(0, 3) == "ATF"; }

KivTexture::TexturePtr KivTexture::fromAtfData(std::string_view data, double, bool, const UploadDone&,
                                               std::string* error) {
    // The caller may pass no error string; the nullptr result alone then reports the failure.
    if (error != nullptr) {
        *error = isAtfData(data) ? "ATF compressed texture data is not supported; textures are shipped as PNG"
                                 : "not ATF texture data (" + std::to_string(data.size()) + " bytes)";
    }
    return nullptr;
}

KivTexture::TexturePtr KivTexture::fromColor(double width, double height, std::uint32_t color, bool, double scale,
                                             const std::string&) {
    return platform::Texture::fromColor(width, height, color, effectiveScale(scale));
}

KivTexture::TexturePtr KivTexture::empty(double width, double height, bool, bool, bool, double scale,
                                         const std::string&) {
    // Has to come before the lambda, which captures scale by value.
    scale = effectiveScale(scale);
    // Limits are applied while the value is still a double, so the cast to int cannot overflow. At
    // scale 2, 10.7 points give floor(21.4) = 21 pixels, 0.2 points give 1 and 9000 points give
    // 16384; a non-finite size gives 1.
    auto wholePixels = [scale](double points) {
        double pixels = std::isfinite(points) ? std::floor(points * scale) : 1.0;
        return pixels < 1.0 ? 1 : (pixels > 16384.0 ? 16384 : static_cast<int>(pixels));
    };
    int w = wholePixels(width);
    int h = wholePixels(height);
    auto source = platform::TextureSource::fromColor(w, h, 0x00000000);
    if (!source) return nullptr;
    return std::make_shared<platform::Texture>(std::move(source), platform::Rectangle(0, 0, w, h), scale);
}

}  // namespace quorvale
