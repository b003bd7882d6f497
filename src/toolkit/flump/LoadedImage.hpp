/*
 * Carries a decoded picture from the image decoder to the code that makes a texture of it, sharing
 * ownership of the pixel source.
 */
#pragma once

#include <memory>

#include "platform/display/TextureSource.hpp"

namespace quorvale::flump {

// A decoded picture, ready to become a texture.
class LoadedImage {
public:
    explicit LoadedImage(std::shared_ptr<platform::TextureSource> source) : source_(std::move(source)) {}
    const std::shared_ptr<platform::TextureSource>& bitmapData() const { return source_; }
    int width() const { return source_ ? source_->width() : 0; }
    int height() const { return source_ ? source_->height() : 0; }
    // Drops only this object's share; width and height read 0 from then on.
    void unload() { source_.reset(); }

private:
    std::shared_ptr<platform::TextureSource> source_;
};

}  // namespace quorvale::flump
