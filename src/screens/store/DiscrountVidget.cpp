/*
 * Composes the badge from a background picture and a text field that maps characters to textures.
 * Both are pivoted on their middle, so turning or scaling the badge keeps them together.
 */
#include "screens/store/DiscrountVidget.hpp"

#include <cmath>
#include <vector>

#include "screens/common/NamedImage.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

int DiscrountVidget::percentOf(double fraction) {
    // NaN, infinity and negative fractions become 0 before the cast to int, which is undefined for
    // values out of range.
    if (!std::isfinite(fraction) || fraction <= 0) return 0;
    return static_cast<int>(std::floor(fraction * 100 + 1e-6));
}

DiscrountVidget::DiscrountVidget(int discount) : text_(textOf(discount)) {
    setTouchable(false);
    base_ = namedImage(BASE);
    // Leaves field_ null while text_ is set already, so users of field() must check it.
    if (!base_) return;
    base_->setPivot(base_->width() * 0.5, base_->height() * 0.5);
    addChild(base_);
    std::vector<std::string> chars;
    std::vector<std::string> textures;
    for (int digit = 0; digit <= 9; ++digit) {
        chars.push_back(std::to_string(digit));
        textures.push_back("discountFont/000" + std::to_string(digit));
    }
    // Characters and textures are paired by position: both lists must grow in the same order.
    chars.insert(chars.end(), {"+", "%"});
    textures.insert(textures.end(), {"discountFont/0010", "discountFont/0011"});
    field_ = std::make_shared<KivTextureTextField>(chars, textures, text_);
    field_->setPivot(field_->textureWidth() * 0.5, field_->textureHeight() * 0.5);
    addChild(field_);
}

void DiscrountVidget::dispose() {
    if (isDisposed()) return;
    if (field_) field_->destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
