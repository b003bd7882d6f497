#pragma once

#include "progress/daily/IWallClock.hpp"

namespace quorvale {

// A wall clock and a fixed time zone that move only when told to (tests, the headless simulator).
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(std::int64_t epochMs = 0, int offsetMinutes = 0) : now_(epochMs), offset_(offsetMinutes) {}
    std::int64_t epochMs() const override { return now_; }
    int localOffsetMinutes(std::int64_t) const override { return offset_; }
    void set(std::int64_t epochMs) { now_ = epochMs; }
    void advance(std::int64_t ms) { now_ += ms; }
    void setOffsetMinutes(int minutes) { offset_ = minutes; }

private:
    std::int64_t now_;
    int offset_;
};

}  // namespace quorvale
