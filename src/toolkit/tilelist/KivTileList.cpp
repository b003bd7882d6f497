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

KivTileList::KivTileList(RendererFactory rendererClass, int rows, int columns, int tileWidth, int tileHeight)
    : _rendererClass(std::move(rendererClass)),
      _rows(rows),
      _columns(std::max(1, columns)),
      _tileWidth(tileWidth),
      _tileHeight(tileHeight),
      _orientaion(KivTileListOrientationType::HORIZONTAL) {}

KivTileList::~KivTileList() {
    if (_destroyed) return;
    // The object is going, its layers with it: the renderers are only reset, then let go.
    for (auto& row : _tiles) {
        for (auto& renderer : row) {
            if (renderer) renderer->destroy();
        }
    }
    for (auto& renderer : _tilesPool) renderer->destroy();
    if (_gesture) _gesture->destroy();
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().removeTweens(platform::TweenTarget(static_cast<const platform::DisplayObject*>(this)));
    }
}

void KivTileList::init() {
    _vieportRows = _rows + 1;
    _viewPort =
        platform::Rectangle(0, 0, static_cast<double>(_tileWidth) * _columns, static_cast<double>(_tileHeight) * _rows);
    _tileViewPort = platform::Rectangle(0, 0, _tileWidth, _tileHeight);
    _tiles.clear();
    _layers.clear();
    drawLayers();
}

void KivTileList::drawLayers() {
    for (const std::string& name : LAYERS_NAME) {
        auto container = std::make_shared<platform::Sprite>();
        container->setName(name);
        _layers[name] = container;
        addChild(container);
    }
}

std::shared_ptr<platform::Sprite> KivTileList::layer(const std::string& name) const {
    auto it = _layers.find(name);
    return it == _layers.end() ? nullptr : it->second;
}

void KivTileList::setGesturesConfig(const pugi::xml_node& gestures) { _gesturesConfig = gestures; }

void KivTileList::initialize() {
    setClipRect(platform::Rectangle(0, 0, 2.0 * _tileWidth * _columns, static_cast<double>(_tileHeight) * _rows));

    if (_gesture) {
        _gesture->removeAllListeners(this);
        _gesture->destroy();
    }
    _gesture = std::make_unique<GestureController>();
    _gesture->deserialize(_gesturesConfig ? _gesturesConfig : GesturesConfig::fromAssets());
    auto swipe = std::make_shared<SwipeGestureDetector>();
    _gesture->addDetector(swipe);
    _gesture->addDetector(std::make_shared<TapGestureDetector>());
    _gesture->initialize(shared_from_this());
    swipe->applyScheme(SchemeDataType::RAGE_LIST);

    _gesture->addEventListener(GestureControllerEvent::SWIPE, this, [this](platform::Event& e) { onSwipe(e); });
    _gesture->addEventListener(GestureControllerEvent::TAP, this, [this](platform::Event& e) { onTap(e); });
}

int KivTileList::itemRows() const { return (itemCount() + _columns - 1) / _columns; }

void KivTileList::setDataProvider(std::vector<std::any> items) {
    clear();
    _tiles.clear();
    _lastSelectedPos = platform::Point(-1, -1);
    _dataProvider = std::move(items);
    fillPool();
    _minPos = -static_cast<double>(itemRows() - _rows) * _tileHeight;
    _maxPos = 0.0;
    draw();
}

void KivTileList::fillPool() {
    _tilesPool.clear();
    if (!_rendererClass) return;
    const int count = _columns * (_vieportRows + 1);
    for (int i = 0; i < count; ++i) {
        if (auto renderer = _rendererClass()) _tilesPool.push_back(std::move(renderer));
    }
}

void KivTileList::destroyRenderers() {
    for (auto& row : _tiles) {
        for (auto& renderer : row) {
            if (!renderer) continue;
            renderer->destroy();
            if (auto view = renderer->displayObject()) view->removeFromParent();
            renderer.reset();
        }
    }
    _tiles.clear();
    for (auto& renderer : _tilesPool) renderer->destroy();
    _tilesPool.clear();
}

void KivTileList::clear() { destroyRenderers(); }

void KivTileList::draw() {
    const int count = std::min(_vieportRows * _columns, itemCount());
    for (int i = 0; i < count; ++i) addTile(i / _columns, i % _columns);
}

void KivTileList::scrollToIndex(int index) { setPosition(-static_cast<double>(index - _rows + 1) * _tileHeight); }

KivTileList::RendererPtr KivTileList::getTile(int x, int y) const {
    if (y < 0 || x < 0 || y >= static_cast<int>(_tiles.size())) return nullptr;
    const auto& row = _tiles[static_cast<std::size_t>(y)];
    if (x >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(x)];
}

void KivTileList::internalPosition(double value) {
    if (value == _position) return;
    _position = value;
    if (_position < _minPos) _position = _minPos;
    if (_position > _maxPos) _position = _maxPos;
    if (auto tiles = tilesLayer()) tiles->setY(_position);
    updateViewPort();
}

void KivTileList::updateViewPort() {
    if (_tileHeight <= 0) return;
    const int first = -static_cast<int>(std::trunc(_position / _tileHeight));
    const int last = first + _vieportRows;

    for (int row = 0; row < static_cast<int>(_tiles.size()); ++row) {
        if (row >= first && row <= last) continue;
        for (int column = 0; column < static_cast<int>(_tiles[static_cast<std::size_t>(row)].size()); ++column) {
            if (getTile(column, row)) removeTile(row, column, true);
        }
    }
    const int rowsWithItems = itemRows();
    for (int row = std::max(first, 0); row < last && row < rowsWithItems; ++row) {
        for (int column = 0; column < _columns && row * _columns + column < itemCount(); ++column) {
            addTile(row, column);
        }
    }
}

KivTileList::RendererPtr KivTileList::takeFromPool() {
    if (_tilesPool.empty()) {
        // The pool is sized for every row that can be in view; a subclass that places more still
        // gets a renderer.
        return _rendererClass ? _rendererClass() : nullptr;
    }
    RendererPtr renderer = _tilesPool.front();
    _tilesPool.erase(_tilesPool.begin());
    return renderer;
}

void KivTileList::addTile(int row, int column, bool above) {
    if (row < 0 || column < 0 || itemCount() == 0) return;
    if (getTile(column, row)) return;
    RendererPtr renderer = takeFromPool();
    if (!renderer) return;
    renderer->destroy();
    if (static_cast<int>(_tiles.size()) <= row) _tiles.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = _tiles[static_cast<std::size_t>(row)];
    if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = renderer;

    if (auto view = renderer->displayObject()) {
        view->setPosition(static_cast<double>(column) * _tileWidth, static_cast<double>(row) * _tileHeight);
        if (auto tiles = tilesLayer()) {
            if (above) {
                tiles->addChild(view);
            } else {
                tiles->addChildAt(view, 0);
            }
        }
    }
    const int index = std::min(row * _columns + column, itemCount() - 1);
    renderer->setData(_dataProvider[static_cast<std::size_t>(index)]);
    // A selected row that scrolls back into view shows as selected again.
    if (_lastSelectedPos == platform::Point(column, row)) renderer->setSelect(true);
}

void KivTileList::removeTile(int row, int column, bool toPool) {
    if (row < 0 || row >= static_cast<int>(_tiles.size())) return;
    auto& cells = _tiles[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return;
    RendererPtr renderer = std::move(cells[static_cast<std::size_t>(column)]);
    cells[static_cast<std::size_t>(column)].reset();
    if (!renderer) return;
    renderer->destroy();
    if (auto view = renderer->displayObject()) view->removeFromParent();
    if (toPool) _tilesPool.push_back(std::move(renderer));
}

void KivTileList::onSwipe(platform::Event& e) {
    const auto* swipe = e.dataAs<SwipeGestureEventData>();
    if (swipe == nullptr) return;
    setPosition(position() - swipe->velocity.y);
}

void KivTileList::onTap(platform::Event& e) {
    const auto* tap = e.dataAs<TapGestureEventData>();
    if (tap == nullptr || tap->phase != platform::TouchPhase::ENDED) return;
    if (_tileWidth <= 0 || _tileHeight <= 0) return;
    const int column = static_cast<int>(std::trunc(tap->position.x / _tileWidth));
    const int row = static_cast<int>(std::trunc((tap->position.y - _position) / _tileHeight));

    // A tap on an empty cell changes nothing: the selected tile keeps its look and stays selected.
    RendererPtr tile = getTile(column, row);
    if (!tile) return;
    const platform::Point cell(column, row);
    if (_lastSelectedPos.x >= 0 && _lastSelectedPos != cell) {
        if (auto previous = getTile(static_cast<int>(_lastSelectedPos.x), static_cast<int>(_lastSelectedPos.y))) {
            previous->setSelect(false);
        }
    }
    tile->setSelect(true);
    _lastSelectedPos = cell;
}

void KivTileList::removeLayers() {
    for (auto& [name, container] : _layers) {
        if (container->parent() == this) removeChild(container.get());
    }
    _layers.clear();
}

void KivTileList::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    _dataProvider.clear();
    destroyRenderers();
    _rendererClass = nullptr;
    removeLayers();
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().removeTweens(platform::TweenTarget(static_cast<const platform::DisplayObject*>(this)));
    }
    _viewPort = {};
    _tileViewPort = {};
    if (_gesture) {
        _gesture->removeAllListeners(this);
        _gesture->destroy();
        _gesture.reset();
    }
}

bool KivTileList::getTweenProperty(const std::string& name, double& value) const {
    if (name == "position") {
        value = _position;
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
