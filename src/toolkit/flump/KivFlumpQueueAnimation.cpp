#include "toolkit/flump/KivFlumpQueueAnimation.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

KivFlumpQueueAnimation::KivFlumpQueueAnimation(std::string libraryId, IKivFlumpAnimationMaster* service)
    : _libraryId(std::move(libraryId)), _service(service) {}

KivFlumpQueueAnimation::~KivFlumpQueueAnimation() {
    if (auto* s = service()) s->removeCallBack(_libraryId, this);
}

IKivFlumpAnimationMaster* KivFlumpQueueAnimation::service() const {
    return _service != nullptr ? _service : CommonManager::instance().flumpAnimation();
}

void KivFlumpQueueAnimation::init() { _queue.clear(); }

void KivFlumpQueueAnimation::showByType(const std::string& type) {
    removeAnimation();
    _queue.assign(1, type);
    processQueue();
}

void KivFlumpQueueAnimation::processQueue() {
    if (_queue.empty()) {
        removeAnimation();
        return;
    }
    const std::string next = _queue.front();
    _queue.pop_front();
    internalShowByType(next);
}

void KivFlumpQueueAnimation::internalShowByType(const std::string& type) {
    _type = type;
    auto* s = service();
    if (s == nullptr) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    s->loadAnimation(_libraryId, type, this, [weak](std::shared_ptr<flump::Movie> movie) {
        if (auto self = std::static_pointer_cast<KivFlumpQueueAnimation>(weak.lock())) {
            self->onAnimationReady(std::move(movie));
        }
    });
}

void KivFlumpQueueAnimation::onAnimationReady(std::shared_ptr<flump::Movie> movie) {
    if (auto* s = service()) s->removeCallBack(_libraryId, this);
    removeAnimation();
    if (!movie) return;
    _animation = movie;
    movie->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event& e) { onMovieComplete(e); });
    movie->goTo(0);
    movie->playOnce();
    addChild(movie);
    platform::Runtime::get().juggler().add(movie);
}

void KivFlumpQueueAnimation::onMovieComplete(platform::Event&) { processQueue(); }

void KivFlumpQueueAnimation::removeAnimation() {
    if (auto* s = service()) s->removeCallBack(_libraryId, this);
    if (!_animation) return;
    auto movie = std::move(_animation);
    _animation.reset();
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

void KivFlumpQueueAnimation::destroy() {
    removeAnimation();
    _queue.clear();
}

}  // namespace quorvale
