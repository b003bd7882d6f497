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
