#pragma once

#include <memory>
#include <string>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

// Cancels a waiting movie request of that owner (nothing when none is waiting).
inline void withdrawMovie(bool& waiting, const std::string& library, const std::string& movie, const void* owner) {
    if (!waiting) return;
    waiting = false;
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation())
        flump->removeCallBackByName(library, movie, owner);
}

// Stops a shown movie, takes it off the animation clock and the display list, and lets it go.
inline void dropMovie(std::shared_ptr<flump::Movie>& movie, const void* listenerOwner) {
    if (!movie) return;
    movie->removeAllListeners(listenerOwner);
    movie->stop();
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(movie.get());
    movie->removeFromParent(true);
    movie.reset();
}

}  // namespace quorvale
