/*
 * Runs the life of a store tile around the draw() and clear() of its subclasses. setData() clears
 * the old parts, stores the item and draws it; destroy() clears without disposing, so the tile can
 * be filled again, while dispose() is final.
 */
#include "screens/store/StoreTile.hpp"

#include <algorithm>

#include "screens/common/NamedImage.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {

void StoreTile::setData(const std::any& data) {
    if (isDisposed()) return;
    clear();
    destroyed_ = false;
    data_ = data;
    // Points into the stored copy, so the item outlives the caller's argument.
    const auto* item = std::any_cast<StoreTileData>(&data_);
    draw(item != nullptr ? *item : StoreTileData{});
}

void StoreTile::destroy() {
    destroyed_ = true;
    clear();
}

void StoreTile::dispose() {
    if (isDisposed()) return;
    destroy();
    platform::Sprite::dispose();
}

std::shared_ptr<Button> StoreTile::imageButton(const std::string& up, const std::string& down) {
    auto upImage = namedImage(up);
    if (!upImage) return nullptr;
    auto button = std::make_shared<Button>();
    button->setDefaultSkin(upImage);
    if (auto downImage = namedImage(down)) button->setDownSkin(downImage);
    return button;
}

std::shared_ptr<platform::Image> StoreTile::addIcon(const std::string& name, double w, double h) {
    auto icon = namedImage(name);
    if (!icon || icon->width() <= 0 || icon->height() <= 0) return nullptr;
    // The smaller ratio keeps the proportions: a 50 x 100 picture in a 100 x 100 tile gets
    // min(1.8, 0.9) = 0.9 and lands at (27.5, 5).
    icon->setScale(std::min(w * 0.9 / icon->width(), h * 0.9 / icon->height()));
    icon->setPosition((w - icon->width()) * 0.5, (h - icon->height()) * 0.5);
    icon->setTouchable(false);
    addChild(icon);
    return icon;
}

}  // namespace quorvale
