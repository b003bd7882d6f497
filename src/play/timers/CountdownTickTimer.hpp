#pragma once

#include "play/timers/TickTimer.hpp"

namespace quorvale {

// A tick timer with a remaining time that runs down to 0. When an update brings it to 0 the countdown
// stops itself and reports "tte.complete"; with restarts left (loop < numLoops, or numLoops -1) it
// then returns to its start time ("tte.set") and runs on within the same update. Without, it stays
// stopped at 0 until start() or restart(). Every change of the remaining time reports "tte.set",
// whether or not the countdown runs.
//
// The whole-second reports ("tte.tick") follow the running time, not the remaining time: they coincide
// with the remaining time's whole seconds only while the start time and everything added to it are
// whole seconds.
class CountdownTickTimer : public TickTimer {
public:
    // Start time and time left = timeLeft (milliseconds); a countdown runs unless asked otherwise.
    explicit CountdownTickTimer(double timeLeft, int numLoops = 0, bool startsPaused = false);

    // Time left = t (never below 0), then "tte.set". The running time is not touched.
    void setTime(double t) override;
    // Raises the start time and the time left by t (one "tte.set").
    void addTime(double t) override;
    // Lowers the time left by t, stopping at 0 (one "tte.set"); the start time is unchanged.
    void subtractTime(double t) override;
    // Time left = t ("tte.set") and the countdown runs again: clears the stop, leaves the owner's pause.
    void restart(double t);

    double timeLeft() const override { return timeLeft_; }
    double displayTime() const override { return timeLeft_; }
    int direction() const override { return -1; }
    // The time a restart returns to, raised by addTime.
    double startTime() const { return startTime_; }

    // The remaining time in whole seconds, rounded to the nearest (a half rounds up). Every figure
    // shown for the remaining time is taken from here, so that a set report and the per-second reports
    // never disagree by one.
    int remainingSeconds() const;
    // The time the countdown has run, in whole seconds rounded to the nearest: the running time, so it
    // is never negative and does not move with time added, taken away or restored by a restart.
    int spentSeconds() const;

protected:
    void preUpdate(double dT) override;
    void postUpdate(double dT) override;

private:
    double startTime_;
    double timeLeft_;
};

}  // namespace quorvale
