#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Named sounds of three types (effect, music, voice-over): play, stop, pause, per-type mute and volume.
class ISoundManager : public platform::EventDispatcher {
public:
    ~ISoundManager() override = default;
};

}  // namespace quorvale
