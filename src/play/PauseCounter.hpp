#pragma once

#include <functional>

namespace quorvale {

// The reasons a running level is halted: every screen over the level holds one from its opening to its
// close, and the application's suspension holds one while it lasts. The level is paused while any is
// held; the listener hears every change of the count.
class PauseCounter {
public:
    using Listener = std::function<void(bool paused)>;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // One more reason to halt.
    void add();
    // One reason less; false (and nothing changes) when none is held.
    bool remove();
    // The suspension's own reason: false when the application is suspended already (or not, for
    // resume), since a platform may report either twice.
    bool suspend();
    bool resume();

    // A level starts with no reason held but the suspension's; anything more was lost on the way and
    // is dropped (false). The listener is not told: a new level is told at the next change.
    bool settleForLevelStart();

    int count() const { return count_; }
    bool paused() const { return count_ > 0; }
    bool suspended() const { return suspended_; }

private:
    void changed();

    int count_ = 0;
    bool suspended_ = false;
    Listener listener_;
};

}  // namespace quorvale
