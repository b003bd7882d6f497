/*
 * Fetches a looping movie from the animation service and plays it as the hint. create() sends the
 * request and onMovie() takes the answer, which may come inside that call or later, so setPause()
 * and destroy() also cope with a movie that is not there yet. waiting_ marks an open request, and
 * withdraw() is the one place that closes it.
 */
#include "play/hints/GestureHintTapAnimation.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

GestureHintTapAnimation::~GestureHintTapAnimation() { withdraw(); }

void GestureHintTapAnimation::create() {
    setTouchable(false);
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr) return;
    // Both flags are set before the request, since an answer given inside the call clears waiting_
    // and reads creating_.
    waiting_ = true;
    creating_ = true;
    // The request is withdrawn by destroy() and by the destructor, so the answer never reaches a hint
    // that is gone; one that comes after destroy() is ignored.
    flump->loadAnimation(LIBRARY, MOVIE, this,
                         [this](std::shared_ptr<flump::Movie> movie) { onMovie(std::move(movie)); });
    creating_ = false;
}

void GestureHintTapAnimation::onMovie(std::shared_ptr<flump::Movie> movie) {
    withdraw();
    if (destroyed()) {
        if (movie) movie->dispose();
        return;
    }
    if (!movie) {
        Trace::warning("gesture hint: no movie " + MOVIE + " in " + LIBRARY);
        return;
    }
    if (movie_) return;
    movie_ = std::move(movie);
    movie_->setTouchable(false);
    movie_->loop();
    addChild(movie_);
    // While paused the movie is added but not advanced; setPause(false) puts it on the juggler
    // later.
    if (!paused_) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(movie_);
    }
    onMovieAdded();
    if (!creating_ && onLateMovie_) {
        // Copied because the callback may clear onLateMovie_ while it runs, for instance by
        // destroying this hint.
        auto call = onLateMovie_;
        call();
    }
}

void GestureHintTapAnimation::withdraw() {
    if (!waiting_) return;
    waiting_ = false;
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
        flump->removeCallBackByName(LIBRARY, MOVIE, this);
}

void GestureHintTapAnimation::setPause(bool paused) {
    // Kept even without a movie, so that onMovie() can honour it later.
    paused_ = paused;
    if (!movie_) return;
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return;
    if (paused) {
        runtime->juggler().remove(movie_.get());
    } else if (!runtime->juggler().contains(movie_.get())) {
        runtime->juggler().add(movie_);
    }
}

void GestureHintTapAnimation::destroy() {
    if (destroyed()) return;
    withdraw();
    onLateMovie_ = nullptr;
    if (movie_) {
        movie_->stop();
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(movie_.get());
        movie_->removeFromParent(true);
        movie_.reset();
    }
    GestureHintAnimation::destroy();
}

}  // namespace quorvale
