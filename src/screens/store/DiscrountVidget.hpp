#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

class KivTextureTextField;

// The bonus badge of a coin pack: "shop_discountBase" with "+N%" drawn in the discountFont digit
// pictures, centred on the widget's origin. Without the badge picture it draws nothing. Untouchable.
class DiscrountVidget : public platform::Sprite {
public:
    static inline const std::string BASE = "shop_discountBase";

    explicit DiscrountVidget(int discount);

    // The whole percent of a bonus fraction (0.3 gives 30), safe against 2.3 * 100 = 229.99...
    static int percentOf(double fraction);
    // "+" followed by the percent and "%".
    static std::string textOf(int discount) { return "+" + std::to_string(discount) + "%"; }

    const std::string& text() const { return text_; }
    const std::shared_ptr<KivTextureTextField>& field() const { return field_; }
    void dispose() override;

private:
    std::string text_;
    std::shared_ptr<platform::Image> base_;
    std::shared_ptr<KivTextureTextField> field_;
};

}  // namespace quorvale
