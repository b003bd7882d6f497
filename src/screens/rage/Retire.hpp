#pragma once

#include <memory>

#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

// Takes a button off the display at once and destroys it at the end of the loop turn: the button may
// be the one whose "triggered" is being delivered.
template <class T>
void retireButtonLater(std::shared_ptr<T> button) {
    if (!button) return;
    button->removeFromParent();
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) {
        button->destroy();
        button->dispose();
        return;
    }
    runtime->disposeLater(button, [button] {
        button->destroy();
        button->dispose();
    });
}

// Ends a movie on show: the owner stops hearing its "complete", and it leaves the animation clock, its
// parent and memory. A movie may be retired from its own "complete".
inline void retireMovie(const std::shared_ptr<flump::Movie>& movie, const void* owner) {
    if (!movie) return;
    movie->removeEventListener(flump::Movie::COMPLETE, owner);
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(movie.get());
    movie->removeFromParent();
    movie->dispose();
}

}  // namespace quorvale
