#pragma once

#include <memory>

#include "platform/Runtime.hpp"

namespace quorvale {

// Takes a part off the display list now and destroys it at the end of the loop turn: the part may be
// the sender of the event being handled.
template <class T>
void destroyAtEndOfTurn(std::shared_ptr<T> part) {
    if (!part) return;
    part->removeFromParent();
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->disposeLater(part, [part] { part->destroy(); });
    } else {
        part->destroy();
    }
}

}  // namespace quorvale
