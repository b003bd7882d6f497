/*
 * Counts the reasons to pause and reports the paused state to one listener after a change, with
 * the suspension's share kept in a flag so that a repeated suspend or resume leaves the count
 * alone.
 */
#include "play/PauseCounter.hpp"

#include <string>

#include "app/core/Trace.hpp"

namespace quorvale {

void PauseCounter::add() {
    ++count_;
    changed();
}

bool PauseCounter::remove() {
    if (count_ == 0) {
        Trace::warning("PauseCounter: a pause was ended that never began");
        return false;
    }
    --count_;
    changed();
    return true;
}

bool PauseCounter::suspend() {
    if (suspended_) return false;
    suspended_ = true;
    add();
    return true;
}

bool PauseCounter::resume() {
    if (!suspended_) return false;
    suspended_ = false;
    remove();
    return true;
}

bool PauseCounter::settleForLevelStart() {
    // While suspended, suspend() has already added one, so a count of 3 falls back to 1, not 0.
    const int expected = suspended_ ? 1 : 0;
    if (count_ == expected) return true;
    Trace::warning("PauseCounter: the count was " + std::to_string(count_) + " at a level's start");
    count_ = expected;
    return false;
}

void PauseCounter::changed() {
    if (listener_) listener_(paused());
}

}  // namespace quorvale
