#pragma once

#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale::interstitial {

// One interstitial network. It sends AdsEvent events on itself: "AdsEvent.lockGame" (AdsLockData)
// when a show starts and before each end, then the end itself.
class IBaseAd : public platform::EventDispatcher {
public:
    ~IBaseAd() override = default;
    virtual void initialize() = 0;
    virtual bool showInterstitialAd() = 0;
    // True when an interstitial is being shown now.
    virtual bool preloadInterstitialAd(bool showInstantly = false) = 0;
    virtual bool isSupported() const = 0;
    virtual void cacheInterstitial() = 0;
    virtual void destroy() = 0;
};

// A network that is never supported and never shows anything.
class BaseAd : public IBaseAd {
public:
    void initialize() override {}
    bool showInterstitialAd() override { return false; }
    bool preloadInterstitialAd(bool = false) override { return false; }
    bool isSupported() const override { return false; }
    void cacheInterstitial() override {}
    void destroy() override {}
};

}  // namespace quorvale::interstitial
