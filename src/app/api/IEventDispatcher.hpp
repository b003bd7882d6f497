#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The listener contract the service interfaces extend: listeners by type and owner (or token), run
// in the order they were added, each delivery over the listeners present when it began.
using IEventDispatcher = platform::EventDispatcher;

}  // namespace quorvale
