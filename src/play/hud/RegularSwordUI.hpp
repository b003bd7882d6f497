#pragma once

#include <memory>
#include <string>

#include "play/hud/BaseUIComponent.hpp"

namespace quorvale {

class KivTextureTextField;
namespace platform {
class Image;
}

// The hits-weapon view: an icon fitted into 30 x 30 (times the asset scale) and the strikes left in
// the "weaponHitsNumberFont/000<d>" digits at its right, centred at 0.7 of the icon's height.
class RegularSwordUI : public BaseUIComponent {
public:
    static inline const std::string DIGITS = "weaponHitsNumberFont/000";
    static constexpr double kIconBox = 30;

    RegularSwordUI() = default;
    ~RegularSwordUI() override;

    // The first texture, in case-blind name order, whose name begins with the given name. The same
    // name again changes nothing; a name no texture begins with leaves no icon.
    void setIcon(const std::string& name);
    const std::string& icon() const { return iconName_; }
    void setValue(int count);
    int value() const { return count_; }

    const std::shared_ptr<platform::Image>& iconImage() const { return iconImage_; }
    // Created with the first icon; nullptr before.
    const std::shared_ptr<KivTextureTextField>& field() const { return field_; }

    void destroy() override;

private:
    void rebuild();
    void showText(const std::string& text);

    std::string iconName_;
    std::shared_ptr<platform::Image> iconImage_;
    std::shared_ptr<KivTextureTextField> field_;
    int count_ = 0;
};

}  // namespace quorvale
