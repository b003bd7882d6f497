/*
 * Plays a requested monk movie and then settles into the looping idle one, using the base class's
 * queue for the first and its own handling for the second.
 */
#include "screens/store/MonkAnimation.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

void MonkAnimation::showByType(const std::string& type) {
    removeAnimation();
    // showByType(TALK) queues "talk_monk", then "normal_monk".
    queue_.assign({type, IDLE});
    processQueue();
}

void MonkAnimation::onAnimationReady(std::shared_ptr<flump::Movie> movie) {
    if (type_ != IDLE) {
        // A movie the library cannot give is skipped: the idle one may still come.
        if (!movie) {
            processQueue();
            return;
        }
        KivFlumpQueueAnimation::onAnimationReady(std::move(movie));
        return;
    }
    // Idle is the last queue entry, so the library callback is dropped before the loop starts.
    if (auto* s = service()) s->removeCallBack(libraryId_, this);
    removeAnimation();
    if (!movie) return;
    animation_ = movie;
    movie->goTo(0);
    movie->loop();
    addChild(movie);
    if (auto* runtime = platform::Runtime::current()) runtime->juggler().add(movie);
}

}  // namespace quorvale
