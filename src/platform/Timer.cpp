#include "platform/Timer.hpp"

#include <algorithm>

namespace quorvale::platform {

Timer::Timer(std::uint64_t delayMs, int repeatCount, Runtime* runtime)
    : runtime_(runtime != nullptr ? *runtime : Runtime::get()),
      delayMs_(std::max<std::uint64_t>(1, delayMs)),
      repeatCount_(repeatCount) {}

Timer::~Timer() {
    *alive_ = false;
    stop();
}

void Timer::setDelay(std::uint64_t delayMs) { delayMs_ = std::max<std::uint64_t>(1, delayMs); }

void Timer::start() {
    if (running()) return;
    scheduleNext(runtime_.nowMs());
}

void Timer::stop() {
    if (scheduled_ == 0) return;
    runtime_.cancel(scheduled_);
    scheduled_ = 0;
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::scheduleNext(std::uint64_t from) {
    std::uint64_t due = from + delayMs_;
    // After a stall the timer ticks once and carries on from now, instead of firing a burst.
    if (due <= runtime_.nowMs()) due = runtime_.nowMs() + delayMs_;
    scheduled_ = runtime_.schedule(due, [this, due] { fire(due); });
}

void Timer::fire(std::uint64_t due) {
    scheduled_ = 0;
    ++currentCount_;
    const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    // Keep ticking unless a listener stops the timer (or destroys it).
    if (!last) scheduleNext(due);
    auto alive = alive_;
    dispatchEventWith(TIMER);
    if (!*alive) return;
    if (last) dispatchEventWith(TIMER_COMPLETE);
}

}  // namespace quorvale::platform
