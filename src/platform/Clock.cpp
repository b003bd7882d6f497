/*
 * Supplies the real clock's time from SDL's 64-bit tick counter.
 */
#include "platform/Clock.hpp"

#include <SDL.h>

namespace quorvale::platform {

std::uint64_t RealClock::nowMs() const { return SDL_GetTicks64(); }

}  // namespace quorvale::platform
