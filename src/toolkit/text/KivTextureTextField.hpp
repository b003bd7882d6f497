#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

// Numbers and short words drawn as one image per character, each character mapped to a texture of
// the registry's asset manager. Characters follow each other at the previous one's width less the
// overlap (lapping × the asset scale). A character without a texture is skipped and takes no room.
// The images belong to the field; their textures stay the asset manager's. A new text reuses the
// images of the texts before it (a clock or a score redrawn every second makes none), so an image that
// leaves the field may come back later showing another character.
class KivTextureTextField : public platform::Sprite {
public:
    // chars and associateTextures pair up by position as far as the shorter list goes (a character
    // listed twice takes its last texture). Characters are one UTF-8 character each.
    KivTextureTextField(const std::vector<std::string>& chars, const std::vector<std::string>& associateTextures,
                        const std::string& text = {}, double lapping = 0.5);
    ~KivTextureTextField() override = default;

    // Redraws: the images of the previous text are taken off the field and kept for the next texts.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    // Size of the last drawing (the width includes the overlap taken after the last character).
    double textureWidth() const { return w_; }
    double textureHeight() const { return h_; }
    // The character images of the current text, in text order.
    const std::vector<std::shared_ptr<platform::Image>>& chars() const { return chars_; }

    // Removes and releases the images and forgets the character map.
    void destroy();
    void dispose() override;

private:
    void clearChars();
    void draw();

    std::map<std::string, std::string, std::less<>> dct_;
    std::vector<std::shared_ptr<platform::Image>> chars_;
    // Images off the field, taken again by the next drawings before any new one is made.
    std::vector<std::shared_ptr<platform::Image>> spare_;
    static constexpr std::size_t kRoom = 8;
    double lapping_;
    double w_ = 0.0;
    double h_ = 0.0;
    std::string text_;
};

}  // namespace quorvale
