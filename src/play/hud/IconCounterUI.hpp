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
// and the gem counter. The field is measured with a two-character sample so that the line has a height
// before the first value, then cleared; showText() draws a value. Textures come from the registry's
// asset manager; a missing icon texture leaves the icon out.
class IconCounterUI : public platform::Sprite {
public:
    IconCounterUI(const std::string& iconTexture, const std::vector<std::string>& chars,
                  const std::vector<std::string>& textures, const std::string& sample);
    ~IconCounterUI() override;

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
