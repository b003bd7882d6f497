#include "screens/pause/HelpTitleIcon.hpp"

#include "screens/common/NamedImage.hpp"

namespace quorvale::help {

void TitleIcon::initialize() {
    if (_titleBack) return;
    if ((_titleBack = namedImage(BASE))) addChild(_titleBack);
}

void TitleIcon::showFrame(int i) {
    if (_icon) {
        _icon->removeFromParent(true);
        _icon.reset();
    }
    _iconName.clear();
    if (i < 0 || i >= static_cast<int>(FRAMES.size())) return;
    if (!(_icon = namedImage(FRAMES[i]))) return;
    _iconName = FRAMES[i];
    const double w = _titleBack ? _titleBack->width() : 0.0;
    const double h = _titleBack ? _titleBack->height() : 0.0;
    _icon->setPosition((w - _icon->width()) * 0.5, (h - _icon->height()) * 0.5);
    addChild(_icon);
}

void TitleIcon::dispose() {
    _icon.reset();
    _titleBack.reset();
    platform::Sprite::dispose();
}

}  // namespace quorvale::help
