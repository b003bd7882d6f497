#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "screens/levelselect/FloorDescriptor.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"
#include "toolkit/tilelist/KivTileList.hpp"

namespace quorvale {

namespace platform {
class Tween;
}

class LevelSelectRenderer;

// One tower-wall tile behind the floors: the left and right wall pictures chosen by the item's number
// ("left_stage" and "right_stage" followed by it), stretched over the tile's height.
class BackGroundRenderer : public platform::Sprite, public IKivTileListRenderer {
public:
    static inline const std::string LEFT = "left_stage";
    static inline const std::string RIGHT = "right_stage";

    std::shared_ptr<platform::DisplayObject> displayObject() override { return shared_from_this(); }
    const std::any& data() const override { return data_; }
    // An int: the wall art's number; no value removes both pictures.
    void setData(const std::any& data) override;
    void setSelect(bool) override {}
    void destroy() override;

    const std::shared_ptr<platform::Image>& left() const { return left_; }
    const std::shared_ptr<platform::Image>& right() const { return right_; }

private:
    std::any data_;
    std::shared_ptr<platform::Image> left_;
    std::shared_ptr<platform::Image> right_;
};

// The walls: four tiles at once, moved by a ratio of the floors' scroll (no gestures, no clipping).
class BackGroundList : public KivTileList {
public:
    BackGroundList(int tileWidth, int tileHeight);
    void setDataProvider(std::vector<std::any> items) override;
    void initialize() override;
    // position = ratio × minPos.
    void changePosition(double ratio) { setPosition(ratio * minPos_); }
    void destroy() override;

    const std::vector<std::shared_ptr<BackGroundRenderer>>& walls() const { return walls_; }

private:
    void dropWalls();
    std::vector<std::shared_ptr<BackGroundRenderer>> walls_;
};

// The floors: one tile per floor, all built at once and kept while the list lives, each placed right
// above the stairs of the floor below it; five layers move together (tiles, chains, nodes, arrows,
// animations). The scroll position is 0 at the top and negative towards the bottom floor.
class LevelNodesList : public KivTileList {
public:
    static inline const std::string LAYER_CHAIN = "layerChain";
    static inline const std::string LAYER_NODES = "layerNodes";
    static inline const std::string LAYER_ARROWS = "layerArrows";
    static inline const std::string LAYER_ANIMATIONS = "layerAnimations";
    static constexpr double DRAG_FACTOR = 1.5;
    static constexpr double FLING_FACTOR = 10;
    static constexpr double FLING_SECONDS = 0.6;

    LevelNodesList(int tileWidth, int tileHeight);
    ~LevelNodesList() override;

    // FloorDescriptor items, the top floor first.
    void setDataProvider(std::vector<std::any> items) override;
    // Clips to one tile high and two wide, and watches the parent (the whole map) for swipes.
    void initialize() override;
    void scrollToLevel(int n);
    void destroy() override;

    // Called after every position change with position / minPos (0 when minPos is 0).
    std::function<void(double)> changePositionCallBack;

    const std::vector<std::shared_ptr<LevelSelectRenderer>>& floorTiles() const { return floorTiles_; }
    const std::vector<double>& tileY() const { return tileY_; }
    const std::shared_ptr<platform::Tween>& flingTween() const { return fling_; }

    // The scroll range for floors of these level counts (a floor without levels counting 10).
    static double minPosFor(const std::vector<int>& levelCounts, double tileHeight);

    // Adds the shared layers (run by create()).
    void init() override;

protected:
    void internalPosition(double value) override;
    void onSwipe(platform::Event& e) override;

private:
    void dropTiles();
    void stopFling();

    std::vector<std::shared_ptr<LevelSelectRenderer>> floorTiles_;
    std::vector<double> tileY_;
    std::shared_ptr<platform::Tween> fling_;
};

// The scrolling tower of the level select: the walls behind, the floors in front, coupled so the walls
// follow the floors' scroll by ratio.
class FloorList : public platform::Sprite {
public:
    static constexpr int RENDERER_WIDTH = 289;
    static constexpr int RENDERER_HEIGHT = 365;
    static constexpr int BORDER = 75;
    static constexpr int STAIRS_WIDTH = 139;
    static constexpr int STAIRS_HEIGHT = 73;
    static inline const std::vector<int> WALLS{5, 4, 3, 2};

    FloorList();
    ~FloorList() override;

    // The floors' records, the top floor first.
    void setDataProvider(std::vector<FloorDescriptor> floors);
    void initialize();
    void scrollToLevel(int n) { nodes_->scrollToLevel(n); }
    void destroy();

    const std::shared_ptr<LevelNodesList>& nodesList() const { return nodes_; }
    const std::shared_ptr<BackGroundList>& backgroundList() const { return background_; }

private:
    std::shared_ptr<BackGroundList> background_;
    std::shared_ptr<LevelNodesList> nodes_;
    bool destroyed_ = false;
};

}  // namespace quorvale
