// A texture atlas description, read as KivAssetManager::addQueueElements reads it: its picture name,
// then the regions cut from the picture (a plain one of a usual atlas size here).
#include "FuzzSupport.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/display/TextureAtlas.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvale::platform::Texture;
    using quorvale::platform::TextureAtlas;
    const std::string text = quorvale::fuzz::bytesOf(data, size);
    (void)TextureAtlas::imagePath(text);
    static const auto picture =
        Texture::fromColor(512, 512, 0xFFFFFFFF, quorvale::CommonConstants::ASSETS_SCALE_FACTOR);
    std::string why;
    auto atlas = TextureAtlas::fromXml(picture, text, &why);
    if (!atlas) return 0;
    for (const auto& name : atlas->getNames()) {
        auto region = atlas->getTexture(name);
        if (region) (void)region->width();
    }
    return 0;
}
