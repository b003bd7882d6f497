#include "screens/store/StoreItemList.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

StoreItemList::StoreItemList(TileFactory makeTile) : _makeTile(std::move(makeTile)) {}

StoreItemList::~StoreItemList() { hideWaiting(); }

int StoreItemList::TILE_WIDTH() { return static_cast<int>(81 * CommonConstants::ASSETS_SCALE_FACTOR); }
int StoreItemList::TILE_HEIGHT() { return static_cast<int>(85 * CommonConstants::ASSETS_SCALE_FACTOR); }
int StoreItemList::PADDING() { return static_cast<int>(2 * CommonConstants::ASSETS_SCALE_FACTOR); }

void StoreItemList::setDataProvider(const std::vector<StoreTileData>& items) {
    if (_built || _destroyed || !_makeTile) return;
    _built = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto tile = _makeTile();
        if (!tile) continue;
        tile->setData(items[i]);
        auto object = tile->displayObject();
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        object->setX(PADDING() + column * (TILE_WIDTH() + PADDING()));
        object->setY(PADDING() + row * (TILE_HEIGHT() + PADDING()));
        const std::size_t index = _tiles.size();
        object->addEventListener(StoreItemRendererEvents::WAITING_FOR_AD, this,
                                 [this](platform::Event&) { showWaiting(); });
        object->addEventListener(StoreItemRendererEvents::END_AD, this, [this](platform::Event&) { hideWaiting(); });
        object->addEventListener(StoreItemRendererEvents::SELECTED, this,
                                 [this, index](platform::Event&) { onSelected(index); });
        object->addEventListener(StoreItemRendererEvents::PRESS_PURCHASE, this, [this](platform::Event& e) {
            if (_destroyed) return;
            auto keep = shared_from_this();  // a listener may take the whole store away
            platform::Event press(StoreItemRendererEvents::PRESS_PURCHASE, false, e.data());
            dispatchEvent(press);
        });
        _tiles.push_back(std::move(tile));
    }
    // The left column is drawn over the right one and the bottom row over the top one.
    for (std::size_t i : {1u, 0u, 3u, 2u}) {
        if (i < _tiles.size()) addChild(_tiles[i]->displayObject());
    }
}

void StoreItemList::onSelected(std::size_t index) {
    if (_destroyed || index >= _tiles.size()) return;
    if (_lastSelectedLindex >= 0 && static_cast<std::size_t>(_lastSelectedLindex) != index) {
        _tiles[static_cast<std::size_t>(_lastSelectedLindex)]->setSelect(false);
    }
    _lastSelectedLindex = static_cast<int>(index);
    _tiles[index]->setSelect(true);
}

void StoreItemList::showWaiting() {
    if (_destroyed || _preloader) return;
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    if (assets == nullptr) return;
    auto frames = assets->getTextures("preloader");
    std::erase(frames, nullptr);
    if (frames.empty()) return;
    _preloader = std::make_shared<platform::MovieClip>(frames, PRELOADER_FPS);
    _preloader->setTouchable(false);
    _preloader->setPosition(centreX() - _preloader->width() * 0.5, centreY() - _preloader->height() * 0.5);
    addChild(_preloader);
    if (auto* runtime = platform::Runtime::current()) runtime->juggler().add(_preloader);
}

void StoreItemList::hideWaiting() {
    if (!_preloader) return;
    auto clip = std::move(_preloader);
    _preloader.reset();
    clip->stop();
    if (auto* runtime = platform::Runtime::current()) runtime->juggler().remove(clip.get());
    clip->removeFromParent(true);
}

void StoreItemList::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    hideWaiting();
    auto tiles = std::move(_tiles);
    _tiles.clear();
    for (auto& tile : tiles) {
        auto object = tile->displayObject();
        object->removeAllListeners(this);
        tile->destroy();
        object->removeFromParent(true);
    }
    _makeTile = nullptr;
}

void StoreItemList::dispose() {
    if (isDisposed()) return;
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
