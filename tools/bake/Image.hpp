#pragma once

#include <cairo.h>

#include <string>

namespace quorvale::bake {

// A cleared ARGB32 cairo surface (premultiplied in memory, as cairo keeps it) that is written out as
// a PNG with straight alpha.
class Image {
public:
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }

    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Box&) const = default;
    };

    // Copies source (all of it) into this image with its top left corner at (x, y), replacing what
    // is there.
    void place(const Image& source, int x, int y);
    // Copies the part of source inside box into this image, the box's top left corner at (x, y).
    void place(const Image& source, const Box& box, int x, int y);
    // The smallest box holding every pixel that is not fully transparent; empty (0x0) when none is.
    Box visibleBounds() const;

    // Whether every pixel is fully opaque (a picture of no pixels is not).
    bool isOpaque() const;
    // Repeats the edge pixels of the rectangle (x, y, width, height) one pixel outwards on every side,
    // corners included, where that ring lies inside the image: filtering at the rectangle's edges then
    // finds its own colours there, never what lay beside it.
    void extrude(int x, int y, int width, int height);

    // The PNG file's bytes. cairo's encoder un-premultiplies ARGB32 pixels into straight RGBA (RGB
    // when the picture is fully opaque) and writes no time or other varying chunk, so the same
    // pixels always give the same bytes.
    std::string encodePng() const;

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace quorvale::bake
