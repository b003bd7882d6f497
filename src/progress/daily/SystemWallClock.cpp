/*
 * Reads the wall clock and the local zone's offset from the operating system.
 */
#include "progress/daily/SystemWallClock.hpp"

#include <chrono>
#include <ctime>

namespace quorvale {

std::int64_t SystemWallClock::epochMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::localOffsetMinutes(std::int64_t epochMs) const {
    std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    // tm_gmtoff is in seconds east of UTC: 10800 gives 180 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace quorvale
