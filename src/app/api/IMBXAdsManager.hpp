#pragma once

#include "app/api/IRewardedVideo.hpp"

namespace quorvale {

// Rewarded-video advertising in three zones: rescue ("view", the in-level store's free weapon),
// encourage ("flex", the rage screen's video before a level) and rewards. A zone is loaded once its
// preload has reported ready and until it is shown. The defaults are those of a service without a
// provider: nothing is ever loaded and every request does nothing.
class IMBXAdsManager : public IRewardedVideo {
public:
    ~IMBXAdsManager() override = default;
    // Starts the ad provider; returns normally also when no provider exists on this device.
    virtual void init() = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;

    bool isViewAdLoaded() const override { return false; }
    virtual bool isFlexAdLoaded() const { return false; }
    virtual bool isRewardAdLoaded() const { return false; }
    virtual void loadViews() {}
    virtual void loadFlex() {}
    virtual void loadRewards() {}
    void showViewAd() override {}
    virtual void showFlexAd() {}
    virtual void showRewardAd() {}
};

}  // namespace quorvale
