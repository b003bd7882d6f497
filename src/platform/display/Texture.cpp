/*
 * Builds textures from encoded bytes, files, surfaces, plain colours or regions of other textures,
 * and converts between points and source pixels. Encoded pictures pass through fromBytes(), which
 * checks the signature and a PNG's size before SDL_image decodes them, then hands the surface to a
 * TextureSource. Regions made by fromTexture() share their parent's source and scale, so no pixels
 * are copied. Region coordinates are stored in source pixels, while frames and reported sizes are
 * in points.
 */
#include "platform/display/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "platform/Files.hpp"

namespace quorvale::platform {

namespace {

constexpr unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr unsigned char kJpegMagic[3] = {0xFF, 0xD8, 0xFF};

void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

// Pictures larger than this on either side are refused before decoding (no GPU here takes more).
constexpr std::uint32_t kMaxImageSide = 16384;

// Each byte is widened to an unsigned 32-bit value before the shift, so a top byte of 0x80 or more
// does not run into the sign bit of an int.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A PNG starts with its 13-byte IHDR chunk, which gives the size.
bool checkPngHeader(const unsigned char* bytes, std::size_t size, std::string* error) {
    // 33 bytes are the 8-byte signature, the chunk's length and type (4 each), its 13 data bytes
    // and a 4-byte checksum. Testing the size first keeps the reads here and below inside the
    // data.
    if (size < 33 || bigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        setError(error, "not a PNG image: no image header");
        return false;
    }
    std::uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
        setError(error, "PNG image size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
        return false;
    }
    return true;
}

// Zero, negative, infinite and NaN scales become 1, as sizes are divided by the scale.
double validScale(double scale) { return (std::isfinite(scale) && scale > 0.0) ? scale : 1.0; }

}  // namespace

Texture::Texture(std::shared_ptr<TextureSource> source, const Rectangle& pixelRegion, double scale,
                 std::optional<Rectangle> frame)
    : source_(std::move(source)), region_(pixelRegion), scale_(validScale(scale)), frame_(frame) {}

std::shared_ptr<Texture> Texture::fromBytes(const void* data, std::size_t size, double scale, std::string* error) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const char* type = nullptr;
    if (data != nullptr && size >= sizeof kPngMagic && std::memcmp(bytes, kPngMagic, sizeof kPngMagic) == 0) {
        type = "PNG";
    } else if (data != nullptr && size >= sizeof kJpegMagic && std::memcmp(bytes, kJpegMagic, sizeof kJpegMagic) == 0) {
        type = "JPG";
    }
    if (type == nullptr) {
        setError(error, "not a PNG or JPEG image (" + std::to_string(size) + " bytes)");
        return nullptr;
    }
    if (type[0] == 'P' && !checkPngHeader(bytes, size, error)) return nullptr;
    // SDL takes the length as an int, so a larger size must be refused before the cast.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        setError(error, "image data too large");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) {
        setError(error, std::string("cannot read image data: ") + SDL_GetError());
        return nullptr;
    }
    // The 1 hands rw to SDL_image, which closes it whether or not decoding succeeds.
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, type);
    if (surface == nullptr) {
        setError(error,
                 std::string("cannot decode ") + (type[0] == 'P' ? "PNG" : "JPEG") + " image: " + IMG_GetError());
        return nullptr;
    }
    // The surface is given up here even if this fails, so the error path must not free it.
    auto source = TextureSource::fromSurface(surface);
    if (!source) {
        setError(error, std::string("cannot convert decoded image: ") + SDL_GetError());
        return nullptr;
    }
    // The size is read before source is moved away in the next statement.
    Rectangle region(0, 0, source->width(), source->height());
    return std::make_shared<Texture>(std::move(source), region, scale);
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& path, double scale, std::string* error) {
    auto bytes = Files::read(path, 64u * 1024u * 1024u);
    if (!bytes) {
        setError(error, "cannot read " + path.string());
        return nullptr;
    }
    std::string why;
    auto texture = fromBytes(*bytes, scale, &why);
    if (!texture) {
        setError(error, path.string() + ": " + why);
        return nullptr;
    }
    // The origin is set only once the file has decoded. It lets the source drop its pixels after
    // the upload and read the file again later.
    texture->source()->setOrigin(path);
    return texture;
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, double scale) {
    auto source = TextureSource::fromSurface(surface);
    if (!source) return nullptr;
    Rectangle region(0, 0, source->width(), source->height());
    return std::make_shared<Texture>(std::move(source), region, scale);
}

std::shared_ptr<Texture> Texture::fromColor(double width, double height, std::uint32_t argb, double scale) {
    scale = validScale(scale);
    // Rounding up to whole pixels can make the texture slightly larger than asked: 10.2 points at
    // scale 2 need 20.4 pixels, get 21, and width() then reports 10.5.
    int w = static_cast<int>(std::ceil(width * scale));
    int h = static_cast<int>(std::ceil(height * scale));
    auto source = TextureSource::fromColor(w, h, argb);
    if (!source) return nullptr;
    return std::make_shared<Texture>(std::move(source), Rectangle(0, 0, w, h), scale);
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                              std::optional<Rectangle> frame) {
    if (!parent) return nullptr;
    double s = parent->scale_;
    // With a parent region starting at pixel 100 and scale 2, a region at x 10 and 24 wide starts
    // at pixel 120 and is 48 pixels wide. Negative sizes become zero. The region is not clipped to
    // the parent; one that reaches past it just does not inherit the opaque mark.
    Rectangle pixels(parent->region_.x + region.x * s, parent->region_.y + region.y * s,
                     std::max(0.0, region.width) * s, std::max(0.0, region.height) * s);
    auto texture = std::make_shared<Texture>(parent->source_, pixels, s, frame);
    // Inside an opaque region, filtering at the edges reaches only the region's own (or its extruded)
    // pixels.
    const Rectangle& outer = parent->region_;
    texture->opaqueRegion_ = parent->opaqueRegion_ && pixels.x >= outer.x && pixels.y >= outer.y &&
                             pixels.right() <= outer.right() && pixels.bottom() <= outer.bottom();
    return texture;
}

double Texture::width() const { return frame_ ? frame_->width : region_.width / scale_; }

double Texture::height() const { return frame_ ? frame_->height : region_.height / scale_; }

void Texture::uv(float& u0, float& v0, float& u1, float& v1) const {
    // Without a source the divisor is 1, which leaves the coordinates in pixels.
    double w = source_ ? source_->width() : 1;
    double h = source_ ? source_->height() : 1;
    u0 = static_cast<float>(region_.x / w);
    v0 = static_cast<float>(region_.y / h);
    u1 = static_cast<float>(region_.right() / w);
    v1 = static_cast<float>(region_.bottom() / h);
}

}  // namespace quorvale::platform
