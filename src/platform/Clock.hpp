#pragma once

#include <cstdint>

namespace quorvale::platform {

// Milliseconds since the application started.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t nowMs() const = 0;
};

// SDL's millisecond counter.
class RealClock final : public Clock {
public:
    std::uint64_t nowMs() const override;
};

// A clock that moves only when told to: tests step the runtime with it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t startMs = 0) : now_(startMs) {}
    std::uint64_t nowMs() const override { return now_; }
    void set(std::uint64_t ms) { now_ = ms; }
    void advance(std::uint64_t ms) { now_ += ms; }

private:
    std::uint64_t now_;
};

}  // namespace quorvale::platform
