#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/EventDispatcher.hpp"
#include "platform/Runtime.hpp"

namespace quorvale::platform {

// A repeating timer on the runtime's clock. Sends "timer" after each delay and, when a repeat count
// is set, "timerComplete" after the last one. repeatCount 0 repeats without end.
class Timer : public EventDispatcher {
public:
    static inline const std::string TIMER = "timer";
    static inline const std::string TIMER_COMPLETE = "timerComplete";

    explicit Timer(std::uint64_t delayMs, int repeatCount = 0, Runtime* runtime = nullptr);
    ~Timer() override;

    void start();
    void stop();
    // Stops the timer and sets the count back to 0.
    void reset();

    bool running() const { return scheduled_ != 0; }
    int currentCount() const { return currentCount_; }
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int count) { repeatCount_ = count; }
    std::uint64_t delay() const { return delayMs_; }
    // Takes effect from the next tick.
    void setDelay(std::uint64_t delayMs);

private:
    void scheduleNext(std::uint64_t from);
    void fire(std::uint64_t due);

    Runtime& runtime_;
    std::uint64_t delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    Runtime::TimerId scheduled_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale::platform
