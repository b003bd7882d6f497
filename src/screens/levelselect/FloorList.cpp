/*
 * Draws the scrolling floor map as two stacked tile lists, the walls behind the floors. Swipes
 * move the floor list, which clamps its position, shifts its shared layers and reports its
 * progress as a ratio that the map passes on to the walls. Data has to be set before
 * initialization, which builds the walls from it and starts the swipe detection; the floor tiles
 * are already built when the data is set.
 */
#include "screens/levelselect/FloorList.hpp"

#include <algorithm>
#include <cmath>

#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "progress/floors/Floor.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/levelselect/LevelSelectRenderer.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GesturesConfig.hpp"
#include "toolkit/touch/SchemeDataType.hpp"
#include "toolkit/touch/SwipeGestureDetector.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"

namespace quorvale {

namespace {

double assetScale() { return CommonConstants::ASSETS_SCALE_FACTOR; }

int tileWidth() { return static_cast<int>(FloorList::RENDERER_WIDTH * assetScale()); }
int tileHeight() { return static_cast<int>(FloorList::RENDERER_HEIGHT * assetScale()); }

int levelCount(const FloorDescriptor& floor) { return static_cast<int>(floor.levelIds.size()); }

}  // namespace

// ---- walls

void BackGroundRenderer::setData(const std::any& data) {
    // Clears the previous images first, so the same wall can be given new data.
    destroy();
    data_ = data;
    const int* number = std::any_cast<int>(&data_);
    // An item that is not an int leaves the wall empty.
    if (number == nullptr) return;
    const double s = assetScale();
    // The extra unit makes a wall overlap the floor area and the wall below it, so that rounding
    // leaves no seam. The right wall starts one unit earlier to match and still ends at the tile's
    // full width.
    const double width = FloorList::BORDER * s + 1;
    const double height = FloorList::RENDERER_HEIGHT * s + 1;
    auto place = [&](const std::string& name, double x) {
        auto image = namedImage(name + std::to_string(*number));
        if (!image) return image;
        image->setPosition(x, 0);
        image->setWidth(width);
        image->setHeight(height);
        image->setTouchable(true);
        addChild(image);
        return image;
    };
    left_ = place(LEFT, 0);
    right_ = place(RIGHT, (FloorList::RENDERER_WIDTH - FloorList::BORDER) * s - 1);
}

void BackGroundRenderer::destroy() {
    for (auto* image : {&left_, &right_}) {
        if (*image) (*image)->removeFromParent(true);
        image->reset();
    }
    data_.reset();
}

BackGroundList::BackGroundList(int width, int height) : KivTileList(nullptr, 1, 1, width, height) {}

void BackGroundList::setDataProvider(std::vector<std::any> items) {
    dropWalls();
    dataProvider_ = std::move(items);
    // The last wall can be scrolled to the top of the view: three walls 1000 high give -2000. An
    // empty list would give +1000, which the next line brings back to 0.
    minPos_ = -static_cast<double>(static_cast<int>(dataProvider_.size()) - 1) * tileHeight_;
    if (minPos_ > 0) minPos_ = 0;
    maxPos_ = 0;
}

void BackGroundList::initialize() {
    dropWalls();
    auto tiles = tilesLayer();
    for (std::size_t r = 0; r < dataProvider_.size(); ++r) {
        auto wall = std::make_shared<BackGroundRenderer>();
        wall->setPosition(0, static_cast<double>(r) * tileHeight_);
        wall->setData(dataProvider_[r]);
        if (tiles) tiles->addChild(wall);
        walls_.push_back(wall);
    }
}

void BackGroundList::dropWalls() {
    for (auto& wall : walls_) {
        wall->destroy();
        wall->removeFromParent(true);
    }
    walls_.clear();
}

void BackGroundList::destroy() {
    dropWalls();
    KivTileList::destroy();
}

// ---- floors

LevelNodesList::LevelNodesList(int width, int height) : KivTileList(nullptr, 1, 1, width, height) {}

LevelNodesList::~LevelNodesList() { dropTiles(); }

void LevelNodesList::init() {
    LAYERS_NAME = {TILES_LAYER, LAYER_CHAIN, LAYER_NODES, LAYER_ARROWS, LAYER_ANIMATIONS};
    KivTileList::init();
}

// Finds the lowest scroll position, counting five rows of two levels as one tile height and an
// empty floor as ten levels. Counts of 0, 10 and 7 total 27: two full tiles and four rows, or 2.8,
// so a height of 1000 gives -1800. Less than one tile of levels gives 0, which means no scrolling.
double LevelNodesList::minPosFor(const std::vector<int>& levelCounts, double height) {
    int total = 0;
    for (int n : levelCounts) total += n > 0 ? n : 10;
    const double filled = std::floor(total / 10) + std::ceil((total % 10) / 2.0) / 5.0;
    return std::min(0.0, -(filled - 1) * height);
}

void LevelNodesList::setDataProvider(std::vector<std::any> items) {
    // A running fling would go on moving the list towards a target worked out for the old floors.
    stopFling();
    dropTiles();
    removeLayers();
    drawLayers();
    dataProvider_ = std::move(items);

    std::vector<const FloorDescriptor*> floors;
    std::vector<int> counts;
    for (const auto& item : dataProvider_) {
        // The cast gives a pointer into the stored items, null for an item of another type, so the
        // items must not change while these pointers are in use.
        const auto* floor = std::any_cast<FloorDescriptor>(&item);
        floors.push_back(floor);
        counts.push_back(floor != nullptr ? levelCount(*floor) : 0);
    }
    minPos_ = minPosFor(counts, tileHeight_);
    maxPos_ = 0;

    // A floor is pushed down by its own rows, not by those of the floor above. With a tile height
    // of 1000, counts of 0, 10 and 7 give 0, 1000 and 1800.
    double y = 0;
    for (std::size_t r = 0; r < floors.size(); ++r) {
        const int n = counts[r];
        if (r > 0) {
            // Each floor's stairs start right below those of the floor above. An empty floor is only
            // expected at the top (content checks keep it there); anywhere else it sits at the top.
            y = n > 0 ? y + tileHeight_ * (std::ceil(n / 2.0) / 5.0) : 0;
        }
        // Filled for a null record too, so that offsets and tiles share the same indexes when
        // scrolling.
        tileY_.push_back(y);
        auto tile = std::make_shared<LevelSelectRenderer>();
        tile->setPosition(0, y);
        if (auto layer = tilesLayer()) layer->addChild(tile);
        floorTiles_.push_back(tile);
        if (floors[r] == nullptr) continue;
        // The layers and place go into a copy, and the stored item stays as it was given.
        FloorDescriptor record = *floors[r];
        record.chainContainer = layer(LAYER_CHAIN);
        record.nodesContainer = layer(LAYER_NODES);
        record.arrowsContainer = layer(LAYER_ARROWS);
        record.animationsContainer = layer(LAYER_ANIMATIONS);
        record.coords = platform::Point(0, y);
        tile->setData(record);
        tile->updatePosition(position_);
    }
    for (const auto& [name, container] : layers_) container->setY(position_);
}

// Clamps the position to the list's range, then moves the layers and updates the tiles in view.
// With a range of -1800 to 0, a value of -2000 becomes -1800 and reports 1, while -900 reports
// 0.5. The callback runs even when the position is unchanged, and a list that cannot scroll
// reports 0, which avoids dividing by zero.
void LevelNodesList::internalPosition(double value) {
    if (value != position_) {
        position_ = std::min(maxPos_, std::max(minPos_, value));
        for (const auto& [name, container] : layers_) container->setY(position_);
        for (std::size_t r = 0; r < floorTiles_.size(); ++r) {
            const double top = position_ + tileY_[r];
            // Only tiles overlapping the view are updated: with a height of 1000, a tile at 1800
            // joins in once the position is below -800.
            if (top < tileHeight_ && top + tileHeight_ > 0) floorTiles_[r]->updatePosition(position_);
        }
    }
    if (changePositionCallBack) changePositionCallBack(minPos_ != 0 ? position_ / minPos_ : 0.0);
}

void LevelNodesList::initialize() {
    setClipRect(platform::Rectangle(0, 0, 2.0 * tileWidth_, tileHeight_));
    // A repeated call replaces the old controller, so swipes are not handled twice.
    if (gesture_) {
        gesture_->removeAllListeners(this);
        gesture_->destroy();
    }
    // Gestures are watched on the parent when there is one, so the list should be added to it
    // first. The list must already be owned by a shared pointer here, which rules out calling this
    // from its constructor.
    std::shared_ptr<platform::DisplayObject> watched = shared_from_this();
    if (parent() != nullptr) watched = parent()->shared_from_this();
    gesture_ = std::make_unique<GestureController>();
    gesture_->deserialize(GesturesConfig::fromAssets());
    auto swipe = std::make_shared<SwipeGestureDetector>();
    gesture_->addDetector(swipe);
    gesture_->initialize(watched);
    swipe->applyScheme(SchemeDataType::RAGE_LIST);
    gesture_->addEventListener(GestureControllerEvent::SWIPE, this, [this](platform::Event& e) { onSwipe(e); });
}

void LevelNodesList::onSwipe(platform::Event& e) {
    const auto* swipe = e.dataAs<SwipeGestureEventData>();
    if (swipe == nullptr) return;
    // A new touch takes over from a fling still under way.
    stopFling();
    if (swipe->touchPhase != "ended") {
        setPosition(position() - DRAG_FACTOR * swipe->velocity.y);
        return;
    }
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    // On release the list glides on from where it is, slowing down, by a distance proportional to
    // the swipe's vertical speed.
    fling_ = runtime->juggler().tween(platform::TweenTarget(static_cast<const platform::DisplayObject*>(this)),
                                      FLING_SECONDS, platform::Transitions::EASE_OUT_QUAD);
    fling_->animate([this] { return position(); }, [this](double v) { setPosition(v); },
                    position() - FLING_FACTOR * swipe->velocity.y);
}

void LevelNodesList::stopFling() {
    if (fling_) fling_->stop();
    fling_.reset();
}

// Counts up from the bottom, half a row per level, and keeps the first five levels at the lowest
// position. With a tile height of 1000 the step is 100, so level 12 is seven steps up: -1100 when
// the lowest position is -1800.
void LevelNodesList::scrollToLevel(int n) {
    const double step = std::trunc(FloorList::RENDERER_HEIGHT * assetScale() * 0.1);
    setPosition(minPos_ + std::max(n - 5, 0) * step);
}

void LevelNodesList::dropTiles() {
    for (auto& tile : floorTiles_) {
        tile->destroy();
        tile->removeFromParent(true);
    }
    floorTiles_.clear();
    tileY_.clear();
}

void LevelNodesList::destroy() {
    stopFling();
    // The callback captures the map that owns this list, so it is cut before anything else is
    // taken down.
    changePositionCallBack = nullptr;
    dropTiles();
    KivTileList::destroy();
}

// ---- the map

FloorList::FloorList() {
    background_ = KivTileList::create<BackGroundList>(tileWidth(), tileHeight());
    nodes_ = KivTileList::create<LevelNodesList>(tileWidth(), tileHeight());
    addChild(background_);
    addChild(nodes_);
    // A ratio is passed instead of an offset because the two lists differ in length.
    nodes_->changePositionCallBack = [this](double ratio) { background_->changePosition(ratio); };
}

FloorList::~FloorList() { destroy(); }

void FloorList::setDataProvider(std::vector<FloorDescriptor> floors) {
    // The walls are a fixed set, whatever floors are given.
    std::vector<std::any> walls(WALLS.begin(), WALLS.end());
    background_->setDataProvider(std::move(walls));
    std::vector<std::any> items;
    for (auto& floor : floors) items.emplace_back(std::move(floor));
    nodes_->setDataProvider(std::move(items));
}

void FloorList::initialize() {
    background_->initialize();
    nodes_->initialize();
}

void FloorList::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // The floors go first, because their callback reaches into the background.
    nodes_->destroy();
    background_->destroy();
}

}  // namespace quorvale
