#pragma once

#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

namespace platform {
class DisplayObjectContainer;
}

// Interstitial advertising, by network key ("ChartBoost"). The manager sends "AdsEvent.loadingFail",
// "AdsEvent.clickAd", "AdsEvent.closeAd", "AdsEvent.dismissAd" and "AdsEvent.cashAd" on itself. The
// defaults are those of a manager without networks: every answer is false.
class IAdsManager : public platform::EventDispatcher {
public:
    ~IAdsManager() override = default;
    // Takes the stage, where the shield goes while an interstitial shows.
    virtual void initialize(platform::DisplayObjectContainer* container) = 0;

    virtual bool isSupported(const std::string& /*adType*/) const { return false; }
    // True when an interstitial is being shown now.
    virtual bool preloadInterstitialAd(const std::string& /*adType*/, bool /*showInstantly*/ = false) { return false; }
    virtual bool showInterstitialAd(const std::string& /*adType*/) { return false; }
    // Asks the network to cache an interstitial; the answer is always false.
    virtual bool cacheInterstitial(const std::string& /*adType*/) { return false; }
};

}  // namespace quorvale
