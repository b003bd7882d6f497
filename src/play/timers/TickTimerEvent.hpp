#pragma once

#include <string>

namespace quorvale {

// The reports of the tick timers, sent on the timer itself, without data.
struct TickTimerEvent {
    // An update's running time passed a whole second (one report however many seconds it spans).
    static inline const std::string TICK = "tte.tick";
    // Every update while the timer runs.
    static inline const std::string UPDATE = "tte.update";
    // A countdown reached 0.
    static inline const std::string COMPLETE = "tte.complete";
    // A countdown's remaining time was set (also by adding, subtracting and restarting).
    static inline const std::string SET = "tte.set";
};

}  // namespace quorvale
