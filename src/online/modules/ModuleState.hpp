#pragma once

namespace quorvale {

// A module's place in its life: created, registered, its initialisation called, reported initialised,
// and unregistered when the container is destroyed. Any other code is refused and the old one stays.
class ModuleState {
public:
    static constexpr int STATE_CREATED = 0;
    static constexpr int STATE_REGISTRED = 1;
    static constexpr int STATE_INITIALIZING = 2;
    static constexpr int STATE_INITIALIZED = 3;
    static constexpr int STATE_UNREGISTRED = 4;

    int state() const { return state_; }
    void setState(int value) {
        if (value >= STATE_CREATED && value <= STATE_UNREGISTRED) state_ = value;
    }

private:
    int state_ = STATE_CREATED;
};

}  // namespace quorvale
