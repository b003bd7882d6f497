/*
 * Requests a looping movie, and once it arrives puts it on the display and on the runtime's
 * juggler, which advances it. The clip is idle, waiting or showing: init() starts the wait,
 * onMovie() ends it, and destroy() ends either state for good. The request is registered under
 * this object's address, so it must be withdrawn before the object goes.
 */
#include "screens/common/FUEFingerClip.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

FUEFingerClip::FUEFingerClip() { setTouchable(false); }

FUEFingerClip::~FUEFingerClip() { withdraw(); }

void FUEFingerClip::init() {
    if (destroyed_ || waiting_ || movie_) return;
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr) return;
    // Set before the request, because the answer may come from within loadAnimation; set
    // afterwards, it would overwrite the false left by onMovie.
    waiting_ = true;
    flump->loadAnimation(LIBRARY, MOVIE, this,
                         [this](std::shared_ptr<flump::Movie> movie) { onMovie(std::move(movie)); });
}

void FUEFingerClip::onMovie(std::shared_ptr<flump::Movie> movie) {
    withdraw();
    if (destroyed_ || movie_) {
        if (movie) movie->dispose();
        return;
    }
    if (!movie) {
        // Neither waiting_ nor movie_ is set at this point, so a later init() asks again.
        Trace::warning("finger clip: no movie " + MOVIE + " in " + LIBRARY);
        return;
    }
    movie_ = std::move(movie);
    movie_->setTouchable(false);
    movie_->loop();
    addChild(movie_);
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(movie_);
}

void FUEFingerClip::withdraw() {
    if (!waiting_) return;
    waiting_ = false;
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
        flump->removeCallBackByName(LIBRARY, MOVIE, this);
}

void FUEFingerClip::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    withdraw();
    if (movie_) {
        movie_->stop();
        // The juggler is told while movie_ still holds the pointer that identifies the entry.
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(movie_.get());
        movie_->removeFromParent(true);
        movie_.reset();
    }
}

void FUEFingerClip::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
