#pragma once

#include "progress/daily/IWallClock.hpp"

namespace quorvale {

// The system's clock and time zone.
class SystemWallClock final : public IWallClock {
public:
    std::int64_t epochMs() const override;
    int localOffsetMinutes(std::int64_t epochMs) const override;
};

}  // namespace quorvale
