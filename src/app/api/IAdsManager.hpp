#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

namespace platform {
class DisplayObjectContainer;
}

// Interstitial advertising.
class IAdsManager : public platform::EventDispatcher {
public:
    ~IAdsManager() override = default;
    // Takes the stage, where the shield goes while an interstitial shows.
    virtual void initialize(platform::DisplayObjectContainer* container) = 0;
};

}  // namespace quorvale
