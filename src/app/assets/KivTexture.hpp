#pragma once

#include <SDL_surface.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvale {

namespace platform {
class Texture;
}

// Texture factories used by the asset manager and the animation-library loader.
//
// Textures keep their pixels on the CPU side and upload them to the renderer on first use (see
// platform::TextureSource), so nothing here needs a window or a drawing context, and a lost device
// is handled by uploading again. The renderer takes textures of any size, so no power-of-two
// rounding is done. Mipmaps, render-target optimisation, premultiplied alpha and the GPU format are
// not choices this renderer has: those arguments are accepted and have no effect.
class KivTexture {
public:
    using TexturePtr = std::shared_ptr<platform::Texture>;
    using UploadDone = std::function<void(TexturePtr)>;

    // A texture of (picture size / scale) points made from a copy of the picture; the caller keeps
    // (and frees) its own surface. nullptr for a null picture or when the copy fails.
    static TexturePtr fromBitmapData(const SDL_Surface* data, bool generateMipMaps = true,
                                     bool optimizeForRenderToTexture = false, double scale = 1.0,
                                     const std::string& format = "bgra");

    // Compressed ATF texture data cannot be decoded here: always nullptr, with the reason in *error,
    // and async is never called. Pictures are shipped as PNG.
    static TexturePtr fromAtfData(std::string_view data, double scale = 1.0, bool useMipMaps = true,
                                  const UploadDone& async = {}, std::string* error = nullptr);
    // Whether bytes start with the ATF signature.
    static bool isAtfData(std::string_view data);

    // width × height points of one colour (0xAARRGGBB; alpha = top byte / 255). scale <= 0 means the
    // content scale factor.
    static TexturePtr fromColor(double width, double height, std::uint32_t color = 0xFFFFFFFF,
                                bool optimizeForRenderToTexture = false, double scale = -1.0,
                                const std::string& format = "bgra");

    // A transparent texture of whole-part(width × scale) by whole-part(height × scale) pixels (at
    // least one each way), width × height points at that scale. scale <= 0 means the content scale
    // factor.
    static TexturePtr empty(double width, double height, bool premultipliedAlpha = true, bool mipMapping = true,
                            bool optimizeForRenderToTexture = false, double scale = -1.0,
                            const std::string& format = "bgra");

    // The display's content scale (pixels per point) used where a scale of 0 or below is given. 1 by
    // default.
    static double contentScaleFactor();
    static void setContentScaleFactor(double scale);
};

}  // namespace quorvale
