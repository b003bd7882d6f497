#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// Rewarded-video advertising.
class IMBXAdsManager : public platform::EventDispatcher {
public:
    ~IMBXAdsManager() override = default;
    // Starts the ad provider; returns normally also when no provider exists on this device.
    virtual void init() = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
};

}  // namespace quorvale
