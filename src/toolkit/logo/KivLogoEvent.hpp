#pragma once

#include <string>

#include "platform/Event.hpp"

namespace quorvale {

// Events of the start-up logo, sent on the logo without bubbling and without data.
class KivLogoEvent : public platform::Event {
public:
    static inline const std::string ANIMATION_END = "KivLogo.animationEnd";
    static inline const std::string ANIMATION_LOADED = "KivLogo.animationLoaded";

    explicit KivLogoEvent(const std::string& type, bool bubbles = false) : platform::Event(type, bubbles) {}
};

}  // namespace quorvale
