#pragma once

#include <memory>

#include "toolkit/tilelist/KivTileList.hpp"

namespace quorvale {

// The story strip: one column of stage-wide rows, three of them in the window. It moves only when the
// screen tells it to (scrollToIndex, with a short overshooting glide) until initSwipe() gives it the
// list's own swipe and tap.
class CutscenesList : public KivTileList {
public:
    static constexpr int ROWS = 3;
    static constexpr double SCROLL_TIME = 0.3;

    CutscenesList();

    // Only the clip; no gestures yet.
    void initialize() override;
    // The list's swipe and tap, as any tile list has them.
    void initSwipe();
    // Puts that row at the top of the window: the position jumps to the target at once (the rows are
    // brought in line for it) and the tiles layer glides there.
    void scrollToIndex(int index) override;
    void destroy() override;

    int tileHeight() const { return tileHeight_; }
    int tileWidth() const { return tileWidth_; }
    // Rows that hold a renderer now.
    int tilesInUse() const;

protected:
    // Rows outside the window give their renderer back; rows first..first+2 are filled.
    void updateViewPort() override;
};

}  // namespace quorvale
