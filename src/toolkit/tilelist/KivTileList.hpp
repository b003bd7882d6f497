#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/Sprite.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"

namespace quorvale {

class GestureController;

// The pooled, vertically scrolling list: data items shown as a grid of fixed-size tiles, one item per
// tile, through a window of `rows` visible rows. Tiles are renderers made by the renderer factory,
// kept in a pool of columns × (rows + 2) and reused as rows scroll in and out of view. The list
// scrolls by swipes under the scheme "rageList" and marks a tapped tile as selected.
//
// Two-phase construction: the constructor stores its arguments, create() then runs init(), where a
// subclass's override (appending layer names, say) is the one that runs:
//
//   auto list = KivTileList::create<RageList>(factory, 7, 1, 300, 55);
//   list->setDataProvider(items);
//   screen->addChild(list);
//   list->initialize();
//
// Tile coordinates: the renderer of row r, column c stands at (c × tileWidth, r × tileHeight) in the
// tiles layer and shows item r × columns + c (the last item past the end). The tiles layer is moved
// vertically by position(): 0 at the top, negative when scrolled down, within [minPos, 0].
class KivTileList : public platform::Sprite {
public:
    using RendererPtr = std::shared_ptr<IKivTileListRenderer>;
    using RendererFactory = std::function<RendererPtr()>;

    static inline const std::string TILES_LAYER = "tiles_layer";

    template <class T = KivTileList, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto list = std::make_shared<T>(std::forward<Args>(args)...);
        list->init();
        return list;
    }

    explicit KivTileList(RendererFactory rendererClass, int rows = 1, int columns = 1, int tileWidth = 0,
                         int tileHeight = 0);
    ~KivTileList() override;

    // Clips the list to (0, 0, 2 × tileWidth × columns, tileHeight × rows) and gives it its gesture
    // controller (swipe and tap, scheme "rageList") from the gestures configuration of the asset
    // manager's "gameConfig", or from setGesturesConfig's element when one was given.
    virtual void initialize();
    // The gestures element initialize() reads instead of the asset manager's (the document must
    // outlive the call to initialize).
    void setGesturesConfig(const pugi::xml_node& gestures);

    const std::vector<std::any>& dataProvider() const { return dataProvider_; }
    // Replaces the items and rebuilds the tiles (the scroll position is kept; the selection is
    // dropped with the old tiles).
    virtual void setDataProvider(std::vector<std::any> items);

    double position() const { return position_; }
    // Clamps the offset to [minPos, 0] and brings the placed rows in line.
    void setPosition(double value) { internalPosition(value); }
    using platform::Sprite::setPosition;

    // Puts that item in the last visible row (subject to the clamping).
    virtual void scrollToIndex(int index);
    // The renderer at column x, row y, or nullptr.
    RendererPtr getTile(int x, int y) const;

    double minPos() const { return minPos_; }
    double maxPos() const { return maxPos_; }
    // The selected cell (column, row); (−1, −1) for none.
    const platform::Point& lastSelectedPos() const { return lastSelectedPos_; }
    GestureController* gesture() const { return gesture_.get(); }
    const std::vector<RendererPtr>& tilesPool() const { return tilesPool_; }
    std::shared_ptr<platform::Sprite> layer(const std::string& name) const;

    // Tears the list down: destroys every renderer (placed and pooled), removes the layers, stops the
    // list's tweens and destroys its gesture controller. A destroyed list is not reused.
    virtual void destroy();

    // Adds "position".
    bool getTweenProperty(const std::string& name, double& value) const override;
    bool setTweenProperty(const std::string& name, double value) override;

protected:
    virtual void init();
    virtual void drawLayers();
    virtual void fillPool();
    // Destroys and removes every placed renderer, destroys every pooled one, and drops both.
    virtual void clear();
    virtual void draw();
    // The clamping setter behind setPosition.
    virtual void internalPosition(double value);
    virtual void updateViewPort();
    virtual void addTile(int row, int column, bool above = true);
    virtual void removeTile(int row, int column, bool toPool = true);
    virtual void onSwipe(platform::Event& e);
    virtual void onTap(platform::Event& e);
    virtual void removeLayers();

    int itemCount() const { return static_cast<int>(dataProvider_.size()); }
    // Rows that hold items.
    int itemRows() const;
    std::shared_ptr<platform::Sprite> tilesLayer() const { return layer(TILES_LAYER); }
    RendererPtr takeFromPool();

    std::vector<std::any> dataProvider_;
    RendererFactory rendererClass_;
    std::vector<std::vector<RendererPtr>> tiles_;
    std::vector<RendererPtr> tilesPool_;
    int rows_;
    int columns_;
    int tileWidth_;
    int tileHeight_;
    int vieportRows_ = 0;
    double position_ = 0.0;
    double minPos_ = 0.0;
    double maxPos_ = 0.0;
    platform::Rectangle viewPort_;
    platform::Rectangle tileViewPort_;
    std::map<std::string, std::shared_ptr<platform::Sprite>> layers_;
    std::vector<std::string> LAYERS_NAME{TILES_LAYER};
    std::unique_ptr<GestureController> gesture_;
    platform::Point lastSelectedPos_{-1.0, -1.0};
    std::string orientaion_;

private:
    void destroyRenderers();

    pugi::xml_node gesturesConfig_;
    bool destroyed_ = false;
};

}  // namespace quorvale
