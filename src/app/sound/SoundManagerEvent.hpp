#pragma once

#include <any>
#include <string>

#include "platform/Event.hpp"

namespace quorvale {

// Payload of "soundmanagerevent.loading_progress": 0..1, the last step with 1.
struct SoundLoadingProgressData {
    double ratio = 0.0;
};

// Payload of "soundPackLoaded".
struct SoundPackLoadedData {
    int packNumber = 0;
};

// Events of the sound manager.
class SoundManagerEvent : public platform::Event {
public:
    // After the last start-up progress step, once the stored mute state is applied.
    static inline const std::string INITIALIZED = "soundmanagerevent.initialized";
    // Each progress step of the start-up load, SoundLoadingProgressData.
    static inline const std::string LOADING_PROGRESS = "soundmanagerevent.loading_progress";
    // loadOtherSounds() has finished.
    static inline const std::string OTHER_SOUND_LOADED = "otherSoundLoaded";
    // A pack has loaded, or had nothing left to load, SoundPackLoadedData.
    static inline const std::string SOUNDS_PACK_LOADED = "soundPackLoaded";

    explicit SoundManagerEvent(std::string type, bool bubbles = false, std::any data = {})
        : Event(std::move(type), bubbles, std::move(data)) {}
};

}  // namespace quorvale
