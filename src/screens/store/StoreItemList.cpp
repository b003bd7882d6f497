/*
 * Lays store tiles out in two columns and links them to the store around them. setDataProvider
 * builds the tiles and subscribes to their events; from then on the events drive the grid: a
 * selection moves the highlight, a video wait shows or hides one shared clip, and a purchase press
 * is sent on. The tiles_ vector holds the tiles built, shown or not, and destroyed_ turns late
 * events away once destroy has run.
 */
#include "screens/store/StoreItemList.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

StoreItemList::StoreItemList(TileFactory makeTile) : makeTile_(std::move(makeTile)) {}

// Takes a clip that is still playing out of the runtime's juggler, even if destroy was never
// called.
StoreItemList::~StoreItemList() { hideWaiting(); }

int StoreItemList::TILE_WIDTH() { return static_cast<int>(81 * CommonConstants::ASSETS_SCALE_FACTOR); }
int StoreItemList::TILE_HEIGHT() { return static_cast<int>(85 * CommonConstants::ASSETS_SCALE_FACTOR); }
int StoreItemList::PADDING() { return static_cast<int>(2 * CommonConstants::ASSETS_SCALE_FACTOR); }

void StoreItemList::setDataProvider(const std::vector<StoreTileData>& items) {
    if (built_ || destroyed_ || !makeTile_) return;
    // Set before the tiles are made, so an empty list also uses up the single build.
    built_ = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto tile = makeTile_();
        if (!tile) continue;
        tile->setData(items[i]);
        auto object = tile->displayObject();
        // Item 3 goes to column 1, row 1. With a scale factor of 2 (tile 162 by 170, padding 4)
        // that is x 170, y 178.
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        object->setX(PADDING() + column * (TILE_WIDTH() + PADDING()));
        object->setY(PADDING() + row * (TILE_HEIGHT() + PADDING()));
        // Taken before the push below, so it is this tile's own place in tiles_, which differs
        // from i once the factory has returned null for an earlier item.
        const std::size_t index = tiles_.size();
        object->addEventListener(StoreItemRendererEvents::WAITING_FOR_AD, this,
                                 [this](platform::Event&) { showWaiting(); });
        object->addEventListener(StoreItemRendererEvents::END_AD, this, [this](platform::Event&) { hideWaiting(); });
        object->addEventListener(StoreItemRendererEvents::SELECTED, this,
                                 [this, index](platform::Event&) { onSelected(index); });
        object->addEventListener(StoreItemRendererEvents::PRESS_PURCHASE, this, [this](platform::Event& e) {
            if (destroyed_) return;
            auto keep = shared_from_this();  // a listener may take the whole store away
            platform::Event press(StoreItemRendererEvents::PRESS_PURCHASE, false, e.data());
            dispatchEvent(press);
        });
        tiles_.push_back(std::move(tile));
    }
    // The left column is drawn over the right one and the bottom row over the top one.
    for (std::size_t i : {1u, 0u, 3u, 2u}) {
        // The size check skips places a short list does not fill. Tiles past the fourth stay in
        // tiles_ without joining the display.
        if (i < tiles_.size()) addChild(tiles_[i]->displayObject());
    }
}

void StoreItemList::onSelected(std::size_t index) {
    if (destroyed_ || index >= tiles_.size()) return;
    if (lastSelectedLindex_ >= 0 && static_cast<std::size_t>(lastSelectedLindex_) != index) {
        tiles_[static_cast<std::size_t>(lastSelectedLindex_)]->setSelect(false);
    }
    lastSelectedLindex_ = static_cast<int>(index);
    // Called even when the same tile is tapped again: a cancelled tile has cleared its own
    // selection while the index here still points to it.
    tiles_[index]->setSelect(true);
}

void StoreItemList::showWaiting() {
    if (destroyed_ || preloader_) return;
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    if (assets == nullptr) return;
    auto frames = assets->getTextures("preloader");
    // Null frames are dropped first; if none are left, the wait goes on without a clip.
    std::erase(frames, nullptr);
    if (frames.empty()) return;
    preloader_ = std::make_shared<platform::MovieClip>(frames, PRELOADER_FPS);
    preloader_->setTouchable(false);
    preloader_->setPosition(centreX() - preloader_->width() * 0.5, centreY() - preloader_->height() * 0.5);
    addChild(preloader_);
    if (auto* runtime = platform::Runtime::current()) runtime->juggler().add(preloader_);
}

void StoreItemList::hideWaiting() {
    if (!preloader_) return;
    // The member is emptied before the clip is taken down, so a nested call finds nothing left to
    // do.
    auto clip = std::move(preloader_);
    preloader_.reset();
    clip->stop();
    if (auto* runtime = platform::Runtime::current()) runtime->juggler().remove(clip.get());
    clip->removeFromParent(true);
}

void StoreItemList::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    hideWaiting();
    auto tiles = std::move(tiles_);
    tiles_.clear();
    for (auto& tile : tiles) {
        auto object = tile->displayObject();
        // Unsubscribing first keeps anything a tile sends during its own destruction from reaching
        // the grid.
        object->removeAllListeners(this);
        tile->destroy();
        object->removeFromParent(true);
    }
    // Lets go of whatever the factory captured.
    makeTile_ = nullptr;
}

void StoreItemList::dispose() {
    if (isDisposed()) return;
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
