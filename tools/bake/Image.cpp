#include "Image.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "BakeError.hpp"

namespace quorvale::bake {

Image::Image(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        throw BakeError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
    }
    // A new image surface is cleared to transparent black by cairo.
}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(Image&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void Image::place(const Image& source, int x, int y) {
    place(source, Box{0, 0, source.width(), source.height()}, x, y);
}

void Image::place(const Image& source, const Box& box, int x, int y) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x, y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source.surface(), x - box.x, y - box.y);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Image::Box Image::visibleBounds() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        // ARGB32 in native order: alpha is the top byte of each 32-bit pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// The pixels a picture's filtered samples can show, as a mask, and the bounds of the mask inside a box.
struct Mask {
    int width;
    int height;
    std::vector<unsigned char> on;

    bool at(int x, int y) const { return on[static_cast<std::size_t>(y) * width + x] != 0; }

    Image::Box bounds(const Image::Box& box) const {
        int left = box.x + box.width, top = box.y + box.height, right = box.x - 1, bottom = box.y - 1;
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) {
                if (!at(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < left) return {};
        return {left, top, right - left + 1, bottom - top + 1};
    }
};

long areaOf(const Image::Box& b) { return static_cast<long>(b.width) * b.height; }

std::pair<Image::Box, Image::Box> bestCut(const Mask& mask, const Image::Box& box, bool lookAhead);

// What is left of a box (the tight bounds of its pixels) after its best single cut.
long areaAfterOneCut(const Mask& mask, const Image::Box& box) {
    const auto [one, two] = bestCut(mask, box, false);
    return one.width > 0 ? areaOf(one) + areaOf(two) : areaOf(box);
}

// The best cut of a box (the tight bounds of its pixels) into two, each side's own bounds: the one that
// leaves out the most, or with lookAhead the one whose sides leave out the most after one more cut
// each (a frame of stalks under a leaf gains from no single cut), tried at up to 16 places a way.
// first.width == 0 when no cut leaves anything out.
std::pair<Image::Box, Image::Box> bestCut(const Mask& mask, const Image::Box& box, bool lookAhead) {
    std::pair<Image::Box, Image::Box> best{};
    long bestArea = areaOf(box);
    for (bool across : {false, true}) {
        // Along each line of the box (a column, or a row when across): the first and last pixel of the
        // mask on it, as offsets into the box.
        const int lines = across ? box.height : box.width;
        const int length = across ? box.width : box.height;
        std::vector<int> first(lines, length), last(lines, -1);
        for (int i = 0; i < lines; ++i) {
            for (int j = 0; j < length; ++j) {
                const bool on = across ? mask.at(box.x + j, box.y + i) : mask.at(box.x + i, box.y + j);
                if (!on) continue;
                first[i] = std::min(first[i], j);
                last[i] = j;
            }
        }
        // The bounds of lines [0, i) and of lines [i, lines), for every i, from the first and the last
        // line that holds a pixel and the least first and greatest last over them.
        auto boundsOf = [&](int a, int b, int lo, int hi) {
            if (a < 0) return Image::Box{};
            const int from = std::min(a, b), to = std::max(a, b);
            return across ? Image::Box{box.x + lo, box.y + from, hi - lo + 1, to - from + 1}
                          : Image::Box{box.x + from, box.y + lo, to - from + 1, hi - lo + 1};
        };
        std::vector<Image::Box> before(lines + 1), after(lines + 1);
        int a = -1, b = -1, lo = length, hi = -1;
        for (int i = 0; i < lines; ++i) {
            if (last[i] >= 0) {
                if (a < 0) a = i;
                b = i;
                lo = std::min(lo, first[i]);
                hi = std::max(hi, last[i]);
            }
            before[i + 1] = boundsOf(a, b, lo, hi);
        }
        a = -1, b = -1, lo = length, hi = -1;
        for (int i = lines - 1; i >= 0; --i) {
            if (last[i] >= 0) {
                if (a < 0) a = i;
                b = i;
                lo = std::min(lo, first[i]);
                hi = std::max(hi, last[i]);
            }
            after[i] = boundsOf(a, b, lo, hi);
        }
        const int step = lookAhead ? std::max(1, lines / 16) : 1;
        for (int i = step; i < lines; i += step) {
            const Image::Box& one = before[i];
            const Image::Box& two = after[i];
            if (one.width == 0 || two.width == 0) continue;
            const long area =
                lookAhead ? areaAfterOneCut(mask, one) + areaAfterOneCut(mask, two) : areaOf(one) + areaOf(two);
            if (area < bestArea) {
                bestArea = area;
                best = {one, two};
            }
        }
    }
    return best;
}

void cutInto(const Mask& mask, const Image::Box& box, int depth, std::vector<Image::Box>& out) {
    if (depth > 0) {
        // A cut is taken when it leaves out a tenth of the box or more, or when there is room for one
        // more cut below it, with that cut.
        const bool lookAhead = depth > 1;
        const auto [one, two] = bestCut(mask, box, lookAhead);
        const long left =
            lookAhead ? areaAfterOneCut(mask, one) + areaAfterOneCut(mask, two) : areaOf(one) + areaOf(two);
        if (one.width > 0 && left * 10 <= areaOf(box) * 9) {
            cutInto(mask, one, depth - 1, out);
            cutInto(mask, two, depth - 1, out);
            return;
        }
    }
    out.push_back(box);
}

}  // namespace

std::vector<Image::Box> Image::paintedParts(const Box& within, int maxDepth) const {
    const Box box{std::max(0, within.x), std::max(0, within.y),
                  std::min(width_, within.x + within.width) - std::max(0, within.x),
                  std::min(height_, within.y + within.height) - std::max(0, within.y)};
    if (box.width <= 0 || box.height <= 0) return {};
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Painted pixels, widened by one pixel to each side, then by one up and down (inside the box).
    Mask wide{box.width, box.height, std::vector<unsigned char>(static_cast<std::size_t>(box.width) * box.height)};
    for (int y = 0; y < box.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(box.y + y) * stride) + box.x;
        for (int x = 0; x < box.width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            for (int dx = std::max(0, x - 1); dx <= std::min(box.width - 1, x + 1); ++dx)
                wide.on[static_cast<std::size_t>(y) * box.width + dx] = 1;
        }
    }
    Mask mask{box.width, box.height, std::vector<unsigned char>(wide.on.size())};
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            if (!wide.at(x, y)) continue;
            for (int dy = std::max(0, y - 1); dy <= std::min(box.height - 1, y + 1); ++dy)
                mask.on[static_cast<std::size_t>(dy) * box.width + x] = 1;
        }
    }
    const Box all = mask.bounds({0, 0, box.width, box.height});
    if (all.width == 0) return {};
    std::vector<Box> parts;
    cutInto(mask, all, maxDepth, parts);
    for (Box& part : parts) {
        part.x += box.x;
        part.y += box.y;
    }
    return parts;
}

bool Image::isOpaque() const {
    if (width_ <= 0 || height_ <= 0) return false;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

void Image::extrude(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    auto pixel = [&](int px, int py) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride)[px];
    };
    const int right = x + width - 1, bottom = y + height - 1;
    // Each pixel of the ring takes the nearest pixel of the rectangle.
    for (int py = y - 1; py <= bottom + 1; ++py) {
        if (py < 0 || py >= height_) continue;
        const int sy = std::clamp(py, y, bottom);
        for (int px = x - 1; px <= right + 1; ++px) {
            if (px < 0 || px >= width_) continue;
            if (px >= x && px <= right && py >= y && py <= bottom) {
                px = right;  // skip the inside
                continue;
            }
            pixel(px, py) = pixel(std::clamp(px, x, right), sy);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

std::string Image::encodePng() const {
    std::string bytes;
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface_,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw BakeError(std::string("PNG encoding failed: ") + cairo_status_to_string(status));
    }
    return bytes;
}

}  // namespace quorvale::bake
