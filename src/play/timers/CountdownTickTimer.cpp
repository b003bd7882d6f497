/*
 * Runs a remaining time down beside the base timer's running time. The base update() calls
 * preUpdate() to take the interval off, sends its reports, then calls postUpdate(), which
 * completes or loops the countdown. Other changes go through setTime(), which keeps the value at 0
 * or above and reports it.
 */
#include "play/timers/CountdownTickTimer.hpp"

#include <algorithm>
#include <cmath>

#include "play/timers/TickTimerEvent.hpp"

namespace quorvale {

namespace {

// 1499 ms gives 1 and 1500 ms gives 2.
int roundedSeconds(double milliseconds) { return static_cast<int>(std::floor(milliseconds / 1000 + 0.5)); }

}  // namespace

CountdownTickTimer::CountdownTickTimer(double timeLeft, int numLoops, bool startsPaused)
    : TickTimer(startsPaused),
      startTime_(std::isfinite(timeLeft) ? std::max(0.0, timeLeft) : 0.0),
      timeLeft_(startTime_) {
    numLoops_ = numLoops;
}

void CountdownTickTimer::setTime(double t) {
    timeLeft_ = std::isfinite(t) ? std::max(0.0, t) : 0.0;
    dispatchEventWith(TickTimerEvent::SET);
}

void CountdownTickTimer::addTime(double t) {
    startTime_ += t;
    setTime(timeLeft_ + t);
}

void CountdownTickTimer::subtractTime(double t) { setTime(timeLeft_ - t); }

void CountdownTickTimer::restart(double t) {
    start();
    setTime(t);
}

int CountdownTickTimer::remainingSeconds() const { return roundedSeconds(timeLeft_); }

int CountdownTickTimer::spentSeconds() const { return roundedSeconds(elapsed()); }

// The cut at 0 gives the exact value postUpdate() compares with. Any overshoot is dropped: 20 ms
// less 50 leaves 0, and the next loop starts at the full time.
void CountdownTickTimer::preUpdate(double dT) { timeLeft_ = std::max(0.0, timeLeft_ - dT); }

void CountdownTickTimer::postUpdate(double) {
    // A listener of this update's reports may have halted the countdown: the update then completes
    // nothing, and a later update finds it at 0 again.
    if (!running() || timeLeft_ != 0) return;
    // Stopped before the report, so that a listener calling restart() during it is not undone.
    stop();
    dispatchEventWith(TickTimerEvent::COMPLETE);
    if (loop_ < numLoops_ || numLoops_ == -1) {
        ++loop_;
        restart(startTime_);
    }
}

}  // namespace quorvale
