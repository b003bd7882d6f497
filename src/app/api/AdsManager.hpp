#pragma once

#include "app/api/IAdsManager.hpp"

namespace quorvale {

// The interstitial ads manager. The registry's `chartboostManager` slot holds only this class (or a
// class derived from it). This base shows no interstitials: no ad network exists on the desktop. It
// reads "lastPurchasedTime" at initialisation, since a purchase switches interstitials off for good.
class AdsManager : public IAdsManager {
public:
    ~AdsManager() override = default;
    void initialize(platform::DisplayObjectContainer* container) override;
    bool interstitialsStopped() const { return interstitialsStopped_; }
    platform::DisplayObjectContainer* container() const { return container_; }

private:
    platform::DisplayObjectContainer* container_ = nullptr;
    bool interstitialsStopped_ = false;
};

}  // namespace quorvale
