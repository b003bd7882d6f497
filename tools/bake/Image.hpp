#pragma once

#include <cairo.h>

#include <string>
#include <vector>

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

    // At most 2^maxDepth boxes inside `within` that together hold every pixel there whose filtered
    // sample can show anything: each pixel that is not fully transparent and the ring of one pixel around
    // it (a linear filter reads one pixel beyond each side of a sample). Found by cutting the bounds of
    // those pixels in two, across or along, where the two halves' bounds (after one more cut each,
    // while there is depth for it) leave out the most, as long as that leaves out a tenth of the box or
    // more. Empty when nothing is painted.
    std::vector<Box> paintedParts(const Box& within, int maxDepth) const;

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
