#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "screens/store/StoreItemRendererEvents.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"

namespace quorvale {

// The two-by-two grid of store tiles. Setting the data provider builds one tile per item with the
// grid's tile factory, sets its data (StoreTileData) and places it in reading order; the first four are
// shown, later ones are built but never shown. Fewer items show only what there is. The grid keeps one
// weapon tile selected, shows the "preloader" clip while a tile waits for its video, and sends every
// tile's PRESS_PURCHASE on from itself with the same data.
class StoreItemList : public platform::Sprite {
public:
    using TileFactory = std::function<std::shared_ptr<IKivTileListRenderer>()>;
    static constexpr int SHOWN = 4;
    static constexpr double PRELOADER_FPS = 30.0;

    explicit StoreItemList(TileFactory makeTile);
    ~StoreItemList() override;

    static int TILE_WIDTH();
    static int TILE_HEIGHT();
    static int PADDING();
    // The grid's centre, which both stores use as its pivot.
    static double centreX() { return 1.5 * PADDING() + TILE_WIDTH(); }
    static double centreY() { return 1.5 * PADDING() + TILE_HEIGHT(); }

    // Once: a second list is ignored.
    void setDataProvider(const std::vector<StoreTileData>& items);

    const std::vector<std::shared_ptr<IKivTileListRenderer>>& tiles() const { return tiles_; }
    int lastSelectedIndex() const { return lastSelectedLindex_; }
    const std::shared_ptr<platform::MovieClip>& waitingClip() const { return preloader_; }

    // Unsubscribes from, destroys and removes every tile. Called again, nothing.
    void destroy();
    void dispose() override;

private:
    void onSelected(std::size_t index);
    void showWaiting();
    void hideWaiting();

    TileFactory makeTile_;
    std::vector<std::shared_ptr<IKivTileListRenderer>> tiles_;
    int lastSelectedLindex_ = -1;
    std::shared_ptr<platform::MovieClip> preloader_;
    bool built_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
