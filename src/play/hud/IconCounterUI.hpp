#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

namespace quorvale {

class KivTextureTextField;
namespace platform {
class Image;
}

// An icon with a number field on its right, both centred on one line: the shared part of the clock
// and the gem counter. The field is measured with a two-digit sample so that the line has a height
// before the first value, then cleared; showText() draws a value. Textures come from the registry's
// asset manager; a missing icon texture leaves the icon out.
class IconCounterUI : public platform::Sprite {
public:
    // The digits "0" to "9" drawn with digitPrefix followed by the digit, and one more character drawn
    // with digitPrefix followed by extraSuffix.
    IconCounterUI(const std::string& iconTexture, const std::string& digitPrefix, const std::string& extraChar,
                  const std::string& extraSuffix);
    ~IconCounterUI() override;

    // "0" to "9", and the texture names prefix + "0" to prefix + "9", in the same order: a digit set.
    static std::vector<std::string> digits();
    static std::vector<std::string> digitTextures(const std::string& prefix);

    const std::string& text() const;
    const std::shared_ptr<platform::Image>& icon() const { return icon_; }
    const std::shared_ptr<KivTextureTextField>& field() const { return field_; }

    // Removes and releases the icon and the field.
    virtual void destroy();

protected:
    void showText(const std::string& text);

private:
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<KivTextureTextField> field_;
};

}  // namespace quorvale
