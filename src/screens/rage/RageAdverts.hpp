#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The two advert services as the rage screen uses them after Play: the interstitial network and the
// rewarded video. The events are the services' own types.
class IRageAdverts : public platform::EventDispatcher {
public:
    static inline const std::string INTERSTITIAL_NETWORK = "ChartBoost";
    // Interstitial events; each ends the screen's wait.
    static inline const std::string LOADING_FAIL = "AdsEvent.loadingFail";
    static inline const std::string DISMISS_AD = "AdsEvent.dismissAd";
    static inline const std::string CLOSE_AD = "AdsEvent.closeAd";
    static inline const std::string CLICK_AD = "AdsEvent.clickAd";
    // Video events; all but STARTED end the screen's wait.
    static inline const std::string AD_CLICKED = "event.ad.clicked";
    static inline const std::string AD_FAILED = "event.ad.failed";
    static inline const std::string AD_ERROR = "event.error";
    static inline const std::string AD_STARTED = "event.ad.started";
    static inline const std::string AD_STOPPED = "event.ad.stopped";

    ~IRageAdverts() override = default;
    virtual bool isSupported(const std::string& network) const = 0;
    // Shows a cached interstitial and answers true, or answers false when none is cached.
    virtual bool preloadInterstitialAd(const std::string& network, bool show) = 0;
    virtual bool isFlexAdLoaded() const = 0;
    virtual void showFlexAd() = 0;
};

// The registry's advert services: the interstitials manager (`chartboostManager`) and the rewarded
// video (`adsManager`), looked up at each call, so either may come and go. Their end events are sent
// again on this object.
class RegistryAdverts final : public IRageAdverts {
public:
    bool isSupported(const std::string& network) const override;
    bool preloadInterstitialAd(const std::string& network, bool show) override;
    bool isFlexAdLoaded() const override;
    void showFlexAd() override;

private:
    void relay(platform::EventDispatcher& service, const std::vector<std::string>& types);

    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quorvale
