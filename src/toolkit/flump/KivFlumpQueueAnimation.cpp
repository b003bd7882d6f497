/*
 * Shows movies of one library in sequence inside a sprite. Taking a name off the queue requests
 * its movie from the service; when it arrives it replaces the one shown, plays once, and its
 * completion event takes the next name. An empty queue clears the display. This object is the
 * owner key of its requests, so it can withdraw them whenever the display changes.
 */
#include "toolkit/flump/KivFlumpQueueAnimation.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

KivFlumpQueueAnimation::KivFlumpQueueAnimation(std::string libraryId, IKivFlumpAnimationMaster* service)
    : libraryId_(std::move(libraryId)), service_(service) {}

KivFlumpQueueAnimation::~KivFlumpQueueAnimation() {
    // Requests are keyed by this object's address, so they are withdrawn before that address
    // becomes invalid.
    if (auto* s = service()) s->removeCallBack(libraryId_, this);
}

IKivFlumpAnimationMaster* KivFlumpQueueAnimation::service() const {
    return service_ != nullptr ? service_ : CommonManager::instance().flumpAnimation();
}

void KivFlumpQueueAnimation::init() { queue_.clear(); }

void KivFlumpQueueAnimation::showByType(const std::string& type) {
    // Also withdraws a request still waiting, so an earlier type cannot appear after the new one.
    removeAnimation();
    queue_.assign(1, type);
    processQueue();
}

void KivFlumpQueueAnimation::processQueue() {
    if (queue_.empty()) {
        removeAnimation();
        return;
    }
    // Copied, because pop_front destroys the element that front() refers to.
    const std::string next = queue_.front();
    queue_.pop_front();
    internalShowByType(next);
}

void KivFlumpQueueAnimation::internalShowByType(const std::string& type) {
    type_ = type;
    auto* s = service();
    if (s == nullptr) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The answer can come later or inside this very call, when the library is already loaded. The
    // weak pointer covers the later case, where this container may be gone.
    s->loadAnimation(libraryId_, type, this, [weak](std::shared_ptr<flump::Movie> movie) {
        if (auto self = std::static_pointer_cast<KivFlumpQueueAnimation>(weak.lock())) {
            self->onAnimationReady(std::move(movie));
        }
    });
}

void KivFlumpQueueAnimation::onAnimationReady(std::shared_ptr<flump::Movie> movie) {
    if (auto* s = service()) s->removeCallBack(libraryId_, this);
    // The previous movie is removed only now, so between two queued names the finished one stays
    // visible until its successor is ready.
    removeAnimation();
    if (!movie) return;
    animation_ = movie;
    // Connected before playback starts, so the completion that drives the queue is not missed.
    movie->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event& e) { onMovieComplete(e); });
    movie->goTo(0);
    movie->playOnce();
    addChild(movie);
    platform::Runtime::get().juggler().add(movie);
}

void KivFlumpQueueAnimation::onMovieComplete(platform::Event&) { processQueue(); }

void KivFlumpQueueAnimation::removeAnimation() {
    if (auto* s = service()) s->removeCallBack(libraryId_, this);
    if (!animation_) return;
    // The member is emptied before the calls below, so a nested removeAnimation finds nothing left
    // to remove.
    auto movie = std::move(animation_);
    animation_.reset();
    movie->removeEventListener(flump::Movie::COMPLETE, this);
    if (auto* runtime = platform::Runtime::current()) runtime->juggler().remove(movie.get());
    removeChild(movie.get());
    // It may be inside its own "complete": it goes at the end of the loop turn.
    if (auto* runtime = platform::Runtime::current()) {
        runtime->disposeLater(movie, [movie] { movie->dispose(); });
    } else {
        movie->dispose();
    }
}

// The movie and any waiting request go first, then the names not yet played.
void KivFlumpQueueAnimation::destroy() {
    removeAnimation();
    queue_.clear();
}

}  // namespace quorvale
