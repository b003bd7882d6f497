/*
 * Makes a new image on each call, all drawing from the one texture the creator holds.
 */
#include "toolkit/flump/ImageCreator.hpp"

#include "platform/display/Image.hpp"

namespace quorvale::flump {

ImageCreator::ImageCreator(std::shared_ptr<platform::Texture> texture, platform::Point origin, std::string symbol)
    : texture_(std::move(texture)), origin_(origin), symbol_(std::move(symbol)) {}

std::shared_ptr<platform::DisplayObject> ImageCreator::create(Library&) {
    auto image = std::make_shared<platform::Image>(texture_);
    // With the pivot here, positioning the image places the symbol's origin, not its top-left
    // corner.
    image->setPivot(origin_.x, origin_.y);
    image->setName(symbol_);
    return image;
}

}  // namespace quorvale::flump
