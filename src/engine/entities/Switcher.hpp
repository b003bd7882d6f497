#pragma once

#include "engine/entities/WorldEntity.hpp"

namespace quorvale::engine {

// A switch that opens every door of its colour. A pulled switch stays in the world and keeps its view.
class Switcher : public StaticEntity {
public:
    static inline const std::string PLAY_PULL_SWITCH_ANIMATION = "PLAY_PULL_SWITCH_ANIMATION";

    bool pulled() const { return pulled_; }
    void pullSwitch() {
        pulled_ = true;
        pullEvent_.rearm();
        dispatchEvent(pullEvent_);
    }

    std::string color;

private:
    bool pulled_ = false;
    platform::Event pullEvent_{PLAY_PULL_SWITCH_ANIMATION};  // made with the level, not in its play
};

}  // namespace quorvale::engine
