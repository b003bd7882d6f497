/*
 * Loads an SVG with librsvg and draws it through cairo at a whole-number scale. The constructor
 * settles the size from the viewBox, and render can then be called repeatedly on the same parsed
 * handle. The object owns one reference to that handle.
 */
#include "SvgPicture.hpp"

#include <librsvg/rsvg.h>

#include <cmath>

#include "BakeError.hpp"

namespace quorvale::bake {

namespace {

// Largest 1x side accepted from a viewBox; far above any atlas, it only guards the arithmetic.
constexpr double kMaxSide = 16384;

}  // namespace

SvgPicture::SvgPicture(const std::filesystem::path& path) : name_(path.string()) {
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_file(name_.c_str(), &error);
    if (!handle_) {
        // The message is copied before the GError that holds it is freed.
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw BakeError(name_ + ": not a valid SVG: " + message);
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength widthLength, heightLength;
    RsvgRectangle viewBox{0, 0, 0, 0};
    rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &widthLength, &hasHeight, &heightLength, &hasViewBox,
                                         &viewBox);
    if (!hasViewBox) {
        // A constructor that throws never reaches the destructor, so the handle is released by
        // hand here and in the size check below.
        g_object_unref(handle_);
        throw BakeError(name_ + ": the svg element needs a viewBox (its size in 1x stage pixels)");
    }
    // Written as a negated test so that a NaN size fails as well. The upper limit also keeps the
    // casts to int in range.
    if (!(viewBox.width > 0 && viewBox.height > 0 && viewBox.width <= kMaxSide && viewBox.height <= kMaxSide)) {
        g_object_unref(handle_);
        throw BakeError(name_ + ": viewBox size must be between 0 and " + std::to_string(int(kMaxSide)));
    }
    viewWidth_ = viewBox.width;
    viewHeight_ = viewBox.height;
    // A hair of tolerance so that a viewBox written as 64.0000001 stays 64 wide.
    width_ = static_cast<int>(std::ceil(viewWidth_ - 1e-6));
    height_ = static_cast<int>(std::ceil(viewHeight_ - 1e-6));
}

SvgPicture::~SvgPicture() {
    if (handle_) g_object_unref(handle_);
}

Image SvgPicture::render(int scale) const {
    Image image(width_ * scale, height_ * scale);
    cairo_t* cr = cairo_create(image.surface());
    // Uses the unrounded size so that the drawing is not stretched: a viewBox 64.5 wide at scale 2
    // covers 129 of the image's 130 pixels.
    const RsvgRectangle viewport{0, 0, viewWidth_ * scale, viewHeight_ * scale};
    GError* error = nullptr;
    const gboolean done = rsvg_handle_render_document(handle_, cr, &viewport, &error);
    // Released before the result is tested, so the context is freed on failure too.
    cairo_destroy(cr);
    if (!done) {
        std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw BakeError(name_ + ": cannot be drawn: " + message);
    }
    return image;
}

}  // namespace quorvale::bake
