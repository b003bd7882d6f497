#pragma once

#include "app/api/IMBXAdsManager.hpp"

namespace quorvale {

// The rewarded-video ads service. No video provider exists on the desktop: init() returns normally
// and the manager offers no video.
class ZIVAdsManager : public IMBXAdsManager {
public:
    void init() override { initialized_ = true; }
    void activate() override { active_ = true; }
    void deactivate() override { active_ = false; }
    bool isInitialized() const { return initialized_; }
    bool isActive() const { return active_; }

private:
    bool initialized_ = false;
    bool active_ = true;
};

}  // namespace quorvale
