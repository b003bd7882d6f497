#pragma once

#include <SDL_surface.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Rectangle.hpp"
#include "platform/display/TextureSource.hpp"

namespace quorvale::platform {

// A rectangular region of a shared TextureSource, with a scale factor (source pixels per point).
// Sizes are in points: a 96-pixel-wide picture at scale 2 is 48 points wide.
//
// A trimmed texture (an atlas region whose transparent border was cut away) carries a frame: the
// untrimmed size in points and where the region sits in it. Frame x/y are the offset of the frame
// relative to the region, so usually zero or negative: the region is drawn at (−frame.x, −frame.y).
class Texture {
public:
    // Decodes a PNG or JPEG picture from bytes, completely, before returning. Anything else is
    // refused (as are PNGs larger than 16384 pixels on a side): nullptr, with a message in *error
    // when given.
    static std::shared_ptr<Texture> fromBytes(const void* data, std::size_t size, double scale = 1.0,
                                              std::string* error = nullptr);
    static std::shared_ptr<Texture> fromBytes(const std::string& bytes, double scale = 1.0,
                                              std::string* error = nullptr) {
        return fromBytes(bytes.data(), bytes.size(), scale, error);
    }
    // Reads and decodes a file (at most 64 MiB). The file stays the picture's copy: see TextureSource.
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& path, double scale = 1.0,
                                             std::string* error = nullptr);
    // Takes ownership of the surface.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, double scale = 1.0);
    // width × height points of one colour (0xAARRGGBB).
    static std::shared_ptr<Texture> fromColor(double width, double height, std::uint32_t argb = 0xFFFFFFFF,
                                              double scale = 1.0);
    // A region of another texture. region is in the parent's points, relative to the parent's region;
    // frame (optional) is in points, as described above.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);

    Texture(std::shared_ptr<TextureSource> source, const Rectangle& pixelRegion, double scale,
            std::optional<Rectangle> frame = std::nullopt);

    // Size in points (the frame's size when trimmed).
    double width() const;
    double height() const;
    // Size in source pixels.
    double nativeWidth() const { return width() * scale_; }
    double nativeHeight() const { return height() * scale_; }
    double scale() const { return scale_; }

    const std::shared_ptr<TextureSource>& source() const { return source_; }
    // The region in source pixels.
    const Rectangle& region() const { return region_; }
    const std::optional<Rectangle>& frame() const { return frame_; }

    // The region in normalised source coordinates (0..1).
    void uv(float& u0, float& v0, float& u1, float& v1) const;

    // Whether everything the region shows is fully opaque, filtering at its edges included, so that it
    // can be drawn without blending: a region its atlas marks so (every pixel opaque, its border
    // extruded into the padding), a region inside such a region, or any region of a picture that has
    // no transparent pixel at all.
    bool isOpaque() const { return opaqueRegion_ || (source_ && source_->isOpaque()); }
    // Marks the region as wholly opaque, edges included (the atlas does, from its description).
    void setOpaqueRegion(bool opaque) { opaqueRegion_ = opaque; }

    // The boxes of the region that hold everything it can show (its painted pixels and the ring a
    // filter reads around them), as fractions of the region (0..1 across and down); empty: all of it.
    // An atlas gives them for a region that is mostly transparent, and the renderer then draws only
    // those boxes where it can do so pixel for pixel.
    struct Part {
        float left, top, right, bottom;
    };
    const std::vector<Part>& paintedParts() const { return paintedParts_; }
    void setPaintedParts(std::vector<Part> parts) { paintedParts_ = std::move(parts); }

private:
    std::shared_ptr<TextureSource> source_;
    Rectangle region_;
    double scale_;
    std::optional<Rectangle> frame_;
    bool opaqueRegion_ = false;
    std::vector<Part> paintedParts_;
};

}  // namespace quorvale::platform
