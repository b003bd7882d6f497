#pragma once

#include <filesystem>
#include <string>

#include "Image.hpp"

typedef struct _RsvgHandle RsvgHandle;

namespace quorvale::bake {

// One SVG source. Its viewBox is measured in 1x stage pixels: at scale s the picture is
// s * ceil(viewBox width) by s * ceil(viewBox height) pixels, the viewBox mapped onto
// s * viewBox size from the top left corner.
class SvgPicture {
public:
    // Parses the file; throws BakeError when it is not a valid SVG or has no usable viewBox.
    explicit SvgPicture(const std::filesystem::path& path);
    ~SvgPicture();
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    // Size at 1x in whole pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    Image render(int scale) const;

private:
    std::string name_;
    RsvgHandle* handle_ = nullptr;
    double viewWidth_ = 0;
    double viewHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace quorvale::bake
