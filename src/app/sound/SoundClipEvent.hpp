#pragma once

#include <any>
#include <string>

#include "platform/Event.hpp"

namespace quorvale {

// Events of sounds: the manager sends VOLUME_CHANGED and MUTE_CHANGED once for each type whose state
// was set; a channel sends COMPLETE when it ends (by itself or stopped). LOADED, TYPE_OFF, TYPE_ON
// and LOOP are declared for listeners written against them but never sent.
class SoundClipEvent : public platform::Event {
public:
    static inline const std::string LOADED = "sce.loaded";
    static inline const std::string VOLUME_CHANGED = "sce.volchanged";
    static inline const std::string MUTE_CHANGED = "sce.mutechanged";
    static inline const std::string TYPE_OFF = "sce.typeoff";
    static inline const std::string TYPE_ON = "sce.typeon";
    static inline const std::string COMPLETE = "sce.complete";
    static inline const std::string LOOP = "sce.loop";

    explicit SoundClipEvent(std::string type, bool bubbles = false, std::any data = {})
        : Event(std::move(type), bubbles, std::move(data)) {}
};

}  // namespace quorvale
