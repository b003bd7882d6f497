// A bitmap font, read as KivAssetManager::addQueueElements reads it: the page pictures it names, the
// font over them (plain pictures here), then a line of text laid out with it as a text field does.
#include "FuzzSupport.hpp"
#include "platform/display/BitmapFont.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvale::platform;
    const std::string text = quorvale::fuzz::bytesOf(data, size);
    const auto files = BitmapFont::pageFiles(text);
    // The asset manager fails a font whose pages were not loaded; a few pages are plenty here.
    if (files.empty() || files.size() > 8) return 0;
    static const auto page = Texture::fromColor(256, 256);
    std::string why;
    auto font = BitmapFont::fromXml(text, std::vector<std::shared_ptr<Texture>>(files.size(), page), &why);
    if (!font) return 0;
    (void)font->arrange("Level 12\nAWAY 0123 \xC3\xA9!", 200, 60, 0, HAlign::Center, VAlign::Center, true);
    (void)font->arrange("x", 0, 0, 31, HAlign::Left, VAlign::Top);
    return 0;
}
