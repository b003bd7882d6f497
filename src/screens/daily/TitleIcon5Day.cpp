/*
 * Runs the fifth day's tile as a chain of callbacks. Initialization requests a chest movie, whose
 * arrival places it in the row and, on the current day, starts the fill; the end of the fill plays
 * the movie, and the end of the movie pops the badge. On other days the chain stops with the movie
 * still on its first frame.
 */
#include "screens/daily/TitleIcon5Day.hpp"

#include <cmath>

#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"
#include "screens/common/NamedImage.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::daily {

void TitleIcon5Day::initialize() {
    buildBase();
    buildLabels();
    requestMovie(ANIMATION_LIBRARY_CHEST_ID, ANIMATION_FLUMP_CHEST_ID + std::to_string(rageCount()));
}

void TitleIcon5Day::onMovie(std::shared_ptr<flump::Movie> movie) {
    if (!movie) {
        Trace::line("error load");
        return;
    }
    animation_ = std::move(movie);
    animation_->setTouchable(false);
    // The height is three eighths of a tile width: a tile 160 wide puts the movie at (320, 60).
    animation_->setPosition(std::trunc(2.0 * TILE_WIDTH()), std::trunc(TILE_WIDTH() / 2.0 - TILE_WIDTH() / 8.0));
    if (row_ != nullptr) row_->addChild(animation_);
    if (isSelected()) {
        if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(SOUND);
        startFill();
    } else {
        animation_->goTo(0);
        animation_->stop();
    }
}

void TitleIcon5Day::onFillEnd() {
    playMovieOnTop();
    if (animation_) {
        if (platform::Runtime* runtime = platform::Runtime::current()) {
            runtime->juggler().tween(animation_, SLIDE_TIME)->animate("x", animation_->x() - animation_->width() / 6);
        }
    }
    // Sent as the slide begins, without waiting for it to end.
    platform::Event hide(HIDE);
    dispatchEvent(hide);
}

void TitleIcon5Day::onMovieComplete() { showBadge(x() - 2.0 * TILE_WIDTH(), y() + 0.6 * backHeight(), true); }

}  // namespace quorvale::daily
