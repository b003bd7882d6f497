#pragma once

#include <cstdint>

namespace quorvale {

// The wall clock and the local time zone, for rules that follow the calendar.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    // Milliseconds since the Unix epoch.
    virtual std::int64_t epochMs() const = 0;
    // The local time zone's offset from UTC at that instant, in minutes (local minus UTC: +180 at UTC+3).
    virtual int localOffsetMinutes(std::int64_t epochMs) const = 0;
};

}  // namespace quorvale
