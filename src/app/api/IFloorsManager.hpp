#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Floors and levels with their unlock rules and level preparation.
class IFloorsManager : public platform::EventDispatcher {
public:
    ~IFloorsManager() override = default;
    // The 0-based global index of the level being played.
    virtual int currentLevelPlay() const = 0;
};

}  // namespace quorvale
