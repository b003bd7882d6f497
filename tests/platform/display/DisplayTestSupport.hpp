#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Texture.hpp"

namespace quorvale::platform::testing {

// A surface of one colour (0xAARRGGBB), RGBA32.
inline SDL_Surface* makeSurface(int w, int h, std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24));
    return s;
}

inline void fillRect(SDL_Surface* s, int x, int y, int w, int h, std::uint32_t argb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24));
}

// Encodes a surface as PNG (or JPEG) bytes in memory; frees the surface.
inline std::string encode(SDL_Surface* s, bool jpeg = false) {
    std::vector<char> buffer(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 8 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
    Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

inline std::string pngBytes(int w, int h, std::uint32_t argb) { return encode(makeSurface(w, h, argb)); }

// The pixel at (x, y) of an RGBA32 surface, as 0xAARRGGBB.
inline std::uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

// Channel-wise comparison with a tolerance, for blended output.
inline bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > tolerance || cb - ca > tolerance) return false;
    }
    return true;
}

// Mesa's CPU OpenGL driver keeps some allocations for the life of the process and is unloaded when
// the last window closes, so the leak checker of the sanitizer build cannot even name it. Pinning the
// driver's libraries keeps them named, and the suppressions below (in RenderTest.cpp) skip them.
inline void pinGraphicsDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (path.find("_dri.so") != std::string::npos || path.find("libLLVM") != std::string::npos ||
                path.find("libgallium") != std::string::npos || path.find("mesa") != std::string::npos) {
                dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace quorvale::platform::testing
