/*
 * Scrolls a grid of items with a small set of recycled renderers. init() sets the geometry and
 * layers, initialize() connects the gestures, and setDataProvider() fills the pool, sets the
 * scroll limits and draws the first rows. internalPosition() clamps a scroll value, moves the
 * tiles layer and calls updateViewPort(), which returns rows that left the view to the pool before
 * it places new ones. tiles_ is indexed by row, then column, with empty pointers for cells not
 * shown. The selection is kept as a cell, since renderers move between cells.
 */
#include "toolkit/tilelist/KivTileList.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/tilelist/KivTileListOrientationType.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GesturesConfig.hpp"
#include "toolkit/touch/SchemeDataType.hpp"
#include "toolkit/touch/SwipeGestureDetector.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"
#include "toolkit/touch/TapGestureDetector.hpp"
#include "toolkit/touch/TapGestureEventData.hpp"

namespace quorvale {

// At least one column, because itemRows() divides by columns_.
KivTileList::KivTileList(RendererFactory rendererClass, int rows, int columns, int tileWidth, int tileHeight)
    : rendererClass_(std::move(rendererClass)),
      rows_(rows),
      columns_(std::max(1, columns)),
      tileWidth_(tileWidth),
      tileHeight_(tileHeight),
      orientaion_(KivTileListOrientationType::HORIZONTAL) {}

KivTileList::~KivTileList() {
    if (destroyed_) return;
    // The object is going, its layers with it: the renderers are only reset, then let go.
    for (auto& row : tiles_) {
        for (auto& renderer : row) {
            if (renderer) renderer->destroy();
        }
    }
    for (auto& renderer : tilesPool_) renderer->destroy();
    if (gesture_) gesture_->destroy();
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().removeTweens(platform::TweenTarget(static_cast<const platform::DisplayObject*>(this)));
    }
}

// Must run before setDataProvider(): fillPool() and draw() count with vieportRows_, and addTile()
// hangs the views on a layer made here. A list stopped between two rows shows parts of rows_ + 1
// rows, hence the extra one.
void KivTileList::init() {
    vieportRows_ = rows_ + 1;
    viewPort_ =
        platform::Rectangle(0, 0, static_cast<double>(tileWidth_) * columns_, static_cast<double>(tileHeight_) * rows_);
    tileViewPort_ = platform::Rectangle(0, 0, tileWidth_, tileHeight_);
    tiles_.clear();
    layers_.clear();
    drawLayers();
}

void KivTileList::drawLayers() {
    for (const std::string& name : LAYERS_NAME) {
        auto container = std::make_shared<platform::Sprite>();
        container->setName(name);
        layers_[name] = container;
        addChild(container);
    }
}

std::shared_ptr<platform::Sprite> KivTileList::layer(const std::string& name) const {
    auto it = layers_.find(name);
    return it == layers_.end() ? nullptr : it->second;
}

// Stores only a node handle, so the XML document behind it must stay loaded until initialize() has
// read it.
void KivTileList::setGesturesConfig(const pugi::xml_node& gestures) { gesturesConfig_ = gestures; }

void KivTileList::initialize() {
    // The clip is rows_ rows high, which hides the part of the extra row that lies outside the
    // view.
    setClipRect(platform::Rectangle(0, 0, 2.0 * tileWidth_ * columns_, static_cast<double>(tileHeight_) * rows_));

    // A repeated call replaces the controller; the old one loses its listeners first.
    if (gesture_) {
        gesture_->removeAllListeners(this);
        gesture_->destroy();
    }
    gesture_ = std::make_unique<GestureController>();
    gesture_->deserialize(gesturesConfig_ ? gesturesConfig_ : GesturesConfig::fromAssets());
    auto swipe = std::make_shared<SwipeGestureDetector>();
    gesture_->addDetector(swipe);
    gesture_->addDetector(std::make_shared<TapGestureDetector>());
    // shared_from_this() needs a shared_ptr that already owns the list, so initialize() cannot be
    // called from a constructor.
    gesture_->initialize(shared_from_this());
    swipe->applyScheme(SchemeDataType::RAGE_LIST);

    gesture_->addEventListener(GestureControllerEvent::SWIPE, this, [this](platform::Event& e) { onSwipe(e); });
    gesture_->addEventListener(GestureControllerEvent::TAP, this, [this](platform::Event& e) { onTap(e); });
}

// Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
// rows.
int KivTileList::itemRows() const { return (itemCount() + columns_ - 1) / columns_; }

void KivTileList::setDataProvider(std::vector<std::any> items) {
    clear();
    tiles_.clear();
    // No cell has negative coordinates, so (-1, -1) stands for no selection.
    lastSelectedPos_ = platform::Point(-1, -1);
    dataProvider_ = std::move(items);
    // The pool must be full before draw() takes renderers from it.
    fillPool();
    // With 10 rows of items, 4 in view and tiles 50 high, the lowest position is -300. Fewer rows
    // than rows_ make this limit positive, above maxPos_.
    minPos_ = -static_cast<double>(itemRows() - rows_) * tileHeight_;
    maxPos_ = 0.0;
    draw();
}

void KivTileList::fillPool() {
    tilesPool_.clear();
    if (!rendererClass_) return;
    // One row more than vieportRows_, because updateViewPort() can keep that many rows placed at
    // once.
    const int count = columns_ * (vieportRows_ + 1);
    for (int i = 0; i < count; ++i) {
        if (auto renderer = rendererClass_()) tilesPool_.push_back(std::move(renderer));
    }
}

void KivTileList::destroyRenderers() {
    for (auto& row : tiles_) {
        for (auto& renderer : row) {
            if (!renderer) continue;
            renderer->destroy();
            if (auto view = renderer->displayObject()) view->removeFromParent();
            renderer.reset();
        }
    }
    tiles_.clear();
    for (auto& renderer : tilesPool_) renderer->destroy();
    tilesPool_.clear();
}

void KivTileList::clear() { destroyRenderers(); }

void KivTileList::draw() {
    const int count = std::min(vieportRows_ * columns_, itemCount());
    // Items fill the grid row by row: in 4 columns item 7 goes to row 1, column 3.
    for (int i = 0; i < count; ++i) addTile(i / columns_, i % columns_);
}

// Here index counts rows, and the position puts that row last in the view: index 5 with 3 rows in
// view and tiles 40 high gives -120, which shows rows 3 to 5.
void KivTileList::scrollToIndex(int index) { setPosition(-static_cast<double>(index - rows_ + 1) * tileHeight_); }

// Takes the column first, then the row, the reverse of addTile() and removeTile(). The grid grows
// as tiles are placed, so a cell beyond its present size gives null.
KivTileList::RendererPtr KivTileList::getTile(int x, int y) const {
    if (y < 0 || x < 0 || y >= static_cast<int>(tiles_.size())) return nullptr;
    const auto& row = tiles_[static_cast<std::size_t>(y)];
    if (x >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(x)];
}

void KivTileList::internalPosition(double value) {
    if (value == position_) return;
    position_ = value;
    // The upper limit must be applied last: in a list shorter than the view minPos_ is positive,
    // say 100, and a value of -10 becomes 100 here and then 0, which keeps the list at the top.
    if (position_ < minPos_) position_ = minPos_;
    if (position_ > maxPos_) position_ = maxPos_;
    if (auto tiles = tilesLayer()) tiles->setY(position_);
    updateViewPort();
}

void KivTileList::updateViewPort() {
    if (tileHeight_ <= 0) return;
    // At position -120 with tiles 50 high the quotient is -2.4, cut to -2, so row 2 is the first
    // one partly in view.
    const int first = -static_cast<int>(std::trunc(position_ / tileHeight_));
    const int last = first + vieportRows_;

    for (int row = 0; row < static_cast<int>(tiles_.size()); ++row) {
        // Row last is kept if it is already there, though the loop below does not add it; this
        // saves a removal when the list moves back and forth by a little.
        if (row >= first && row <= last) continue;
        for (int column = 0; column < static_cast<int>(tiles_[static_cast<std::size_t>(row)].size()); ++column) {
            if (getTile(column, row)) removeTile(row, column, true);
        }
    }
    const int rowsWithItems = itemRows();
    for (int row = std::max(first, 0); row < last && row < rowsWithItems; ++row) {
        for (int column = 0; column < columns_ && row * columns_ + column < itemCount(); ++column) {
            addTile(row, column);
        }
    }
}

KivTileList::RendererPtr KivTileList::takeFromPool() {
    if (tilesPool_.empty()) {
        // The pool is sized for every row that can be in view; a subclass that places more still
        // gets a renderer.
        return rendererClass_ ? rendererClass_() : nullptr;
    }
    // Taken from the front while removeTile() returns renderers at the back, so they are used in
    // turn.
    RendererPtr renderer = tilesPool_.front();
    tilesPool_.erase(tilesPool_.begin());
    return renderer;
}

void KivTileList::addTile(int row, int column, bool above) {
    if (row < 0 || column < 0 || itemCount() == 0) return;
    // An occupied cell is left as it is, so updateViewPort() can ask for every cell in view after
    // each move.
    if (getTile(column, row)) return;
    RendererPtr renderer = takeFromPool();
    if (!renderer) return;
    renderer->destroy();
    if (static_cast<int>(tiles_.size()) <= row) tiles_.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = tiles_[static_cast<std::size_t>(row)];
    if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = renderer;

    if (auto view = renderer->displayObject()) {
        view->setPosition(static_cast<double>(column) * tileWidth_, static_cast<double>(row) * tileHeight_);
        if (auto tiles = tilesLayer()) {
            if (above) {
                tiles->addChild(view);
            } else {
                tiles->addChildAt(view, 0);
            }
        }
    }
    // The callers here pass cells that have an item; for a cell past the end the index is held at
    // the last item to stay inside dataProvider_.
    const int index = std::min(row * columns_ + column, itemCount() - 1);
    renderer->setData(dataProvider_[static_cast<std::size_t>(index)]);
    // A selected row that scrolls back into view shows as selected again.
    if (lastSelectedPos_ == platform::Point(column, row)) renderer->setSelect(true);
}

// Empties the cell without shrinking the grid. With toPool false the list drops its reference
// instead of keeping the renderer for reuse.
void KivTileList::removeTile(int row, int column, bool toPool) {
    if (row < 0 || row >= static_cast<int>(tiles_.size())) return;
    auto& cells = tiles_[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return;
    RendererPtr renderer = std::move(cells[static_cast<std::size_t>(column)]);
    cells[static_cast<std::size_t>(column)].reset();
    if (!renderer) return;
    renderer->destroy();
    if (auto view = renderer->displayObject()) view->removeFromParent();
    if (toPool) tilesPool_.push_back(std::move(renderer));
}

void KivTileList::onSwipe(platform::Event& e) {
    const auto* swipe = e.dataAs<SwipeGestureEventData>();
    if (swipe == nullptr) return;
    // A positive vertical velocity lowers the position and so moves the tiles up: 30 at position
    // -100 gives -130.
    setPosition(position() - swipe->velocity.y);
}

void KivTileList::onTap(platform::Event& e) {
    const auto* tap = e.dataAs<TapGestureEventData>();
    if (tap == nullptr || tap->phase != platform::TouchPhase::ENDED) return;
    if (tileWidth_ <= 0 || tileHeight_ <= 0) return;
    const int column = static_cast<int>(std::trunc(tap->position.x / tileWidth_));
    // Subtracting the scroll position turns the tap's place in the list into one in the tiles
    // layer: y = 70 at position -120 gives 190, which with tiles 50 high is row 3.
    const int row = static_cast<int>(std::trunc((tap->position.y - position_) / tileHeight_));

    // A tap on an empty cell changes nothing: the selected tile keeps its look and stays selected.
    RendererPtr tile = getTile(column, row);
    if (!tile) return;
    const platform::Point cell(column, row);
    if (lastSelectedPos_.x >= 0 && lastSelectedPos_ != cell) {
        // The earlier tile may have scrolled out of view, and then there is no renderer to change.
        if (auto previous = getTile(static_cast<int>(lastSelectedPos_.x), static_cast<int>(lastSelectedPos_.y))) {
            previous->setSelect(false);
        }
    }
    tile->setSelect(true);
    lastSelectedPos_ = cell;
}

void KivTileList::removeLayers() {
    for (auto& [name, container] : layers_) {
        // A layer that has been moved to another parent is left there.
        if (container->parent() == this) removeChild(container.get());
    }
    layers_.clear();
}

void KivTileList::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    dataProvider_.clear();
    destroyRenderers();
    // With no factory, fillPool() and takeFromPool() can make no more renderers.
    rendererClass_ = nullptr;
    removeLayers();
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().removeTweens(platform::TweenTarget(static_cast<const platform::DisplayObject*>(this)));
    }
    viewPort_ = {};
    tileViewPort_ = {};
    if (gesture_) {
        // The handlers capture this, so they are taken off before the controller is released.
        gesture_->removeAllListeners(this);
        gesture_->destroy();
        gesture_.reset();
    }
}

// Offers the scroll position to tweens under the name "position"; other names go to the base
// class. The destructor and destroy() remove such tweens, which would otherwise go on addressing
// this list.
bool KivTileList::getTweenProperty(const std::string& name, double& value) const {
    if (name == "position") {
        value = position_;
        return true;
    }
    return platform::Sprite::getTweenProperty(name, value);
}

bool KivTileList::setTweenProperty(const std::string& name, double value) {
    if (name == "position") {
        setPosition(value);
        return true;
    }
    return platform::Sprite::setTweenProperty(name, value);
}

}  // namespace quorvale
