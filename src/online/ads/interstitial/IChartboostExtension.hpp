#pragma once

#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale::interstitial {

// The interstitial network's native extension, one per application. It sends its five events on
// itself, on the loop thread. The desktop's null extension is not supported; the fake one is scripted.
class IChartboostExtension : public platform::EventDispatcher {
public:
    static inline const std::string DID_CACHE_INTERSTITIAL = "DidCacheInterstitial";
    static inline const std::string DID_DISMISS_INTERSTITIAL = "DidDismissInterstitial";
    static inline const std::string DID_CLOSE_INTERSTITIAL = "DidCloseInterstitial";
    static inline const std::string DID_CLICK_INTERSTITIAL = "DidClickInterstitial";
    static inline const std::string DID_FAIL_TO_LOAD_INTERSTITIAL = "DidFailToLoadInterstitial";

    ~IChartboostExtension() override = default;
    virtual void startSession(const std::string& appId, const std::string& appSignature) = 0;
    virtual bool isChartboostSupported() const = 0;
    virtual bool hasCachedInterstitial() const = 0;
    virtual void cacheInterstitial() = 0;
    virtual void showInterstitial() = 0;
};

class NullChartboostExtension final : public IChartboostExtension {
public:
    void startSession(const std::string&, const std::string&) override {}
    bool isChartboostSupported() const override { return false; }
    bool hasCachedInterstitial() const override { return false; }
    void cacheInterstitial() override {}
    void showInterstitial() override {}
};

}  // namespace quorvale::interstitial
