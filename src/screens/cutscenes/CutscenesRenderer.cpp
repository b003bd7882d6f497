/*
 * Turns the data of a strip row into its page picture, clearing the previous value first so that a
 * row given new data never holds two pictures.
 */
#include "screens/cutscenes/CutscenesRenderer.hpp"

#include "platform/display/Image.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/cutscenes/CutscenesData.hpp"

namespace quorvale {

void CutscenesRenderer::setData(const std::any& data) {
    destroy();
    data_ = data;
    const auto* item = std::any_cast<CutscenesItem>(&data_);
    // A value of another type makes any_cast return null, and the row then stays as empty as a
    // spacer.
    if (item == nullptr || item->empty || item->play) return;
    back_ = namedImage(item->screen);
    if (back_) addChild(back_);
}

void CutscenesRenderer::destroy() {
    data_.reset();
    if (back_) {
        back_->removeFromParent(true);
        back_.reset();
    }
}

}  // namespace quorvale
