#include "screens/cutscenes/CutscenesRenderer.hpp"

#include "platform/display/Image.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/cutscenes/CutscenesData.hpp"

namespace quorvale {

void CutscenesRenderer::setData(const std::any& data) {
    destroy();
    _data = data;
    const auto* item = std::any_cast<CutscenesItem>(&_data);
    if (item == nullptr || item->empty || item->play) return;
    _back = namedImage(item->screen);
    if (_back) addChild(_back);
}

void CutscenesRenderer::destroy() {
    _data.reset();
    if (_back) {
        _back->removeFromParent(true);
        _back.reset();
    }
}

}  // namespace quorvale
