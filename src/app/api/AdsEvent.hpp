#pragma once

#include <string>

namespace quorvale {

// The interstitial events. All but LOCK_GAME carry no data; the interstitials manager passes them on
// from its networks. LOCK_GAME (AdsLockData) goes from a network to the manager only.
struct AdsEvent {
    static inline const std::string LOADING_FAIL = "AdsEvent.loadingFail";
    static inline const std::string CLICK_AD = "AdsEvent.clickAd";
    static inline const std::string CLOSE_AD = "AdsEvent.closeAd";
    static inline const std::string DISMISS_AD = "AdsEvent.dismissAd";
    static inline const std::string CACHE_AD = "AdsEvent.cashAd";
    static inline const std::string LOCK_GAME = "AdsEvent.lockGame";
};

struct AdsLockData {
    bool lock = false;
};

}  // namespace quorvale
