#pragma once

#include "engine/core/PlatfromerConstants.hpp"

namespace quorvale {
class ISoundManager;
class IPlatformAnalyticsManager;
namespace platform {
class Juggler;
}
}  // namespace quorvale

namespace quorvale::engine {

class IRandom;

// The seams one level's simulation is given. The clock and the random source are required; sound and
// telemetry may be missing (headless runs, tests), and then nothing is played or reported.
struct EngineContext {
    // Delayed calls, timers and tweens of the entities and the rules run on this clock.
    platform::Juggler* clock = nullptr;
    // The wait for the view's ready report runs on this one: it has to move before the level runs,
    // while a clock that moves only with the steps stands still. Without it, the clock above serves.
    platform::Juggler* waitClock = nullptr;
    IRandom* random = nullptr;
    ISoundManager* sound = nullptr;
    IPlatformAnalyticsManager* telemetry = nullptr;
    PlatfromerConstants constants;
    // The 0-based global index of the level being played (for telemetry).
    int currentLevelPlay = 0;
};

}  // namespace quorvale::engine
