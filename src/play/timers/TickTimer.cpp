/*
 * Adds each interval to the running time and sends the reports between two hooks, so a subclass
 * can change its state before listeners read it and act on it afterwards.
 */
#include "play/timers/TickTimer.hpp"

#include <cmath>

#include "play/timers/TickTimerEvent.hpp"

namespace quorvale {

TickTimer::TickTimer(bool startsPaused)
    : stopped_(startsPaused), updateEvent_(TickTimerEvent::UPDATE), tickEvent_(TickTimerEvent::TICK) {}

void TickTimer::update(double dT) {
    if (!running()) return;
    if (!std::isfinite(dT) || dT < 0) dT = 0;
    const double before = std::floor(elapsed_ / 1000);
    elapsed_ += dT;
    const double after = std::floor(elapsed_ / 1000);
    preUpdate(dT);
    updateEvent_.rearm();
    dispatchEvent(updateEvent_);
    // From 900 ms, an interval of 2300 moves the whole seconds from 0 to 3 and sends one tick.
    if (before != after) {
        tickEvent_.rearm();
        dispatchEvent(tickEvent_);
    }
    postUpdate(dT);
}

}  // namespace quorvale
