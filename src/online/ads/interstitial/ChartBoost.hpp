#pragma once

#include <string>

#include "online/ads/interstitial/IBaseAd.hpp"
#include "online/ads/interstitial/IChartboostExtension.hpp"

namespace quorvale::interstitial {

// The Chartboost network. Requests share one counter: every showInterstitialAd() and every
// preloadInterstitialAd(false) adds one; a show needs LIMIT_DISPLAY_INTERSTITIAL, a preload reaches
// the caching step from LIMIT_START_CASH_INTERSTITIAL on, and a preload with showInstantly reaches it
// at once without counting. The caching step shows a cached interstitial (true) or asks for one to be
// cached (false). A show sends "AdsEvent.lockGame" {lock: true}, resets the counter and shows; each
// end the extension reports sends "AdsEvent.lockGame" {lock: false} before the end event itself.
class ChartBoost final : public BaseAd {
public:
    static constexpr int LIMIT_DISPLAY_INTERSTITIAL = 3;
    static constexpr int LIMIT_START_CASH_INTERSTITIAL = 2;
    // Settings: the network's application id (24 hexadecimal digits) and signature (40).
    static inline const std::string APP_ID_SETTING = "interstitial_app_id";
    static inline const std::string APP_SIGNATURE_SETTING = "interstitial_app_signature";

    // With the ids from the settings. extension: nullptr where there is none.
    explicit ChartBoost(IChartboostExtension* extension);
    ChartBoost(IChartboostExtension* extension, std::string appId, std::string appSignature);
    ~ChartBoost() override;

    // Subscribes to the extension and starts its session (the constructor calls it).
    void initialize() override;
    bool showInterstitialAd() override;
    bool preloadInterstitialAd(bool showInstantly = false) override;
    bool isSupported() const override;
    void cacheInterstitial() override;
    // Unsubscribes and forgets the extension: from then on nothing is supported.
    void destroy() override;

    int requestCount() const { return counter_; }

private:
    bool cachingStep();
    void show();
    void onExtensionEvent(const std::string& type);

    IChartboostExtension* extension_;
    std::string appId_;
    std::string appSignature_;
    int counter_ = 0;
};

}  // namespace quorvale::interstitial
