#pragma once

#include <string>

#include "platform/Event.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// A timer that does not run on its own: its owner feeds it elapsed milliseconds through update(), so it
// follows whatever clock the owner measures and halts exactly when the owner stops feeding it. It counts
// running time and reports every update ("tte.update") and every whole second of running time
// ("tte.tick").
//
// Two independent flags halt it, and it runs only while neither is set:
// - paused: the owner's pause (pause()/resume(), setPaused()), for a level halted by a screen or a
//   suspension;
// - stopped: the timer was stopped (stop(), or a countdown reaching 0) and waits for start().
// Resuming never undoes a stop and starting never undoes a pause, so a timer stopped while its owner is
// paused stays stopped through any number of pauses and resumes.
//
// A listener may pause or stop the timer during the reports of an update; the rest of that update then
// treats the timer as halted (a countdown is then not completed by it).
class TickTimer : public platform::EventDispatcher {
public:
    // A plain tick timer starts stopped: it ignores updates until start().
    explicit TickTimer(bool startsPaused = true);
    ~TickTimer() override = default;

    // Feeds dT milliseconds of running time; ignored while halted. A negative or non-finite interval
    // counts as 0.
    void update(double dT);

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    void stop() { stopped_ = true; }
    void start() { stopped_ = false; }

    // The running time: set it, or move it by t. No report is sent. There is no reset: stopping keeps
    // every value.
    virtual void setTime(double t) { elapsed_ = t; }
    virtual void addTime(double t) { setTime(elapsed_ + t); }
    virtual void subtractTime(double t) { setTime(elapsed_ - t); }

    // Running time in milliseconds: the sum of every interval received while running.
    double elapsed() const { return elapsed_; }
    // What a clock shows: the running time here, the remaining time in a countdown.
    virtual double displayTime() const { return elapsed_; }
    virtual double timeLeft() const { return 0; }
    // 1 counting up, -1 counting down.
    virtual int direction() const { return 1; }

    bool paused() const { return paused_; }
    void setPaused(bool value) { paused_ = value; }
    bool stopped() const { return stopped_; }
    bool running() const { return !paused_ && !stopped_; }

    // Stored and readable; updates do not apply it.
    double speed() const { return speed_; }
    void setSpeed(double value) { speed_ = value; }
    bool autoRemove() const { return autoRemove_; }
    void setAutoRemove(bool value) { autoRemove_ = value; }
    const std::string& timerName() const { return timerName_; }
    void setTimerName(std::string value) { timerName_ = std::move(value); }
    // Restarts done so far, and restarts allowed (-1: no limit); used by the countdown.
    int loop() const { return loop_; }
    int numLoops() const { return numLoops_; }

protected:
    // Called by update() before its reports and after them.
    virtual void preUpdate(double /*dT*/) {}
    virtual void postUpdate(double /*dT*/) {}

    int loop_ = 0;
    int numLoops_ = 0;

private:
    bool paused_ = false;
    bool stopped_ = false;
    double elapsed_ = 0;
    double speed_ = 1;
    bool autoRemove_ = false;
    std::string timerName_;
    // Sent at every update: made once, sent again.
    platform::Event updateEvent_;
    platform::Event tickEvent_;
};

}  // namespace quorvale
