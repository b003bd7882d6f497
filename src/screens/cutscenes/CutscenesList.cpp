#include "screens/cutscenes/CutscenesList.hpp"

#include <cmath>

#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "screens/cutscenes/CutscenesData.hpp"
#include "screens/cutscenes/CutscenesRenderer.hpp"

namespace quorvale {

CutscenesList::CutscenesList()
    : KivTileList([] { return std::make_shared<CutscenesRenderer>(); }, ROWS, 1,
                  static_cast<int>(CommonConstants::STAGE_WIDTH),
                  static_cast<int>(CutscenesData::IMAGE_HEIGHT_1X * CommonConstants::ASSETS_SCALE_FACTOR)) {}

void CutscenesList::initialize() {
    setClipRect(platform::Rectangle(0, 0, 2.0 * _tileWidth, static_cast<double>(_tileHeight) * _rows));
}

void CutscenesList::initSwipe() { KivTileList::initialize(); }

void CutscenesList::scrollToIndex(int index) {
    double target = -static_cast<double>(index) * _tileHeight;
    if (target == _position) return;
    target = std::clamp(target, _minPos, _maxPos);
    _position = target;
    updateViewPort();
    auto tiles = tilesLayer();
    platform::Runtime* runtime = platform::Runtime::current();
    if (!tiles || runtime == nullptr) return;
    runtime->juggler().removeTweens(tiles);
    runtime->juggler().tween(tiles, SCROLL_TIME, platform::Transitions::EASE_OUT_BACK)->animate("y", target);
}

void CutscenesList::updateViewPort() {
    if (_tileHeight <= 0) return;
    const platform::Rectangle window(0, 0, _tileWidth, static_cast<double>(_tileHeight) * _rows);
    for (int row = 0; row < static_cast<int>(_tiles.size()); ++row) {
        if (!getTile(0, row)) continue;
        const platform::Rectangle rect(0, _position + static_cast<double>(row) * _tileHeight, _tileWidth, _tileHeight);
        if (!rect.intersects(window)) removeTile(row, 0, true);
    }
    const int first = -static_cast<int>(std::trunc(_position / _tileHeight));
    for (int row = std::max(first, 0); row <= first + _rows - 1 && row < itemCount(); ++row) addTile(row, 0);
}

int CutscenesList::tilesInUse() const {
    int n = 0;
    for (int row = 0; row < static_cast<int>(_tiles.size()); ++row) n += getTile(0, row) ? 1 : 0;
    return n;
}

void CutscenesList::destroy() {
    if (auto tiles = tilesLayer()) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().removeTweens(tiles);
    }
    KivTileList::destroy();
}

}  // namespace quorvale
