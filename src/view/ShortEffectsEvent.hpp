#pragma once

#include <string>

namespace quorvale::view {

class BaseShortEffect;

// Sent by a short effect when it has played to its end; never bubbles.
struct ShortEffectsEvent {
    static inline const std::string ANIMATION_FINISHED = "ShortEffectsEvent.animationFinished";
};

struct ShortEffectFinishedData {
    BaseShortEffect* obj = nullptr;
};

}  // namespace quorvale::view
