/*
 * Scrolls a strip of story pages row by row and keeps renderers only for the rows in the window.
 * position_ is the strip's logical offset, 0 or negative; scrollToIndex() sets it,
 * updateViewPort() fills rows from it, and a tween then moves the tiles layer to the same place.
 */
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
    // Twice the tile's width, so a page wider than its tile is not cut at the tile's edge; the
    // height is exactly the window's rows.
    setClipRect(platform::Rectangle(0, 0, 2.0 * tileWidth_, static_cast<double>(tileHeight_) * rows_));
}

void CutscenesList::initSwipe() { KivTileList::initialize(); }

void CutscenesList::scrollToIndex(int index) {
    double target = -static_cast<double>(index) * tileHeight_;
    if (target == position_) return;
    target = std::clamp(target, minPos_, maxPos_);
    position_ = target;
    // The rows must be filled from the new position before the glide, or it would run into empty
    // ones.
    updateViewPort();
    auto tiles = tilesLayer();
    platform::Runtime* runtime = platform::Runtime::current();
    if (!tiles || runtime == nullptr) return;
    runtime->juggler().removeTweens(tiles);
    runtime->juggler().tween(tiles, SCROLL_TIME, platform::Transitions::EASE_OUT_BACK)->animate("y", target);
}

void CutscenesList::updateViewPort() {
    if (tileHeight_ <= 0) return;
    const platform::Rectangle window(0, 0, tileWidth_, static_cast<double>(tileHeight_) * rows_);
    for (int row = 0; row < static_cast<int>(tiles_.size()); ++row) {
        if (!getTile(0, row)) continue;
        const platform::Rectangle rect(0, position_ + static_cast<double>(row) * tileHeight_, tileWidth_, tileHeight_);
        if (!rect.intersects(window)) removeTile(row, 0, true);
    }
    // With rows 386 high and position -772, first is 2 and rows 2 to 4 are filled.
    const int first = -static_cast<int>(std::trunc(position_ / tileHeight_));
    for (int row = std::max(first, 0); row <= first + rows_ - 1 && row < itemCount(); ++row) addTile(row, 0);
}

int CutscenesList::tilesInUse() const {
    int n = 0;
    for (int row = 0; row < static_cast<int>(tiles_.size()); ++row) n += getTile(0, row) ? 1 : 0;
    return n;
}

void CutscenesList::destroy() {
    if (auto tiles = tilesLayer()) {
        // The glide ends first, so the juggler does not go on moving a destroyed list's layer.
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().removeTweens(tiles);
    }
    KivTileList::destroy();
}

}  // namespace quorvale
