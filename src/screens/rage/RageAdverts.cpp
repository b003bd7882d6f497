#include "screens/rage/RageAdverts.hpp"

#include "platform/Runtime.hpp"

namespace quorvale {

RageAdvertsStandIn::~RageAdvertsStandIn() {
    if (timer_ == 0) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->cancel(timer_);
        runtime->activate();
    }
}

bool RageAdvertsStandIn::isSupported(const std::string& network) const {
    return network == INTERSTITIAL_NETWORK && interstitialSupported;
}

bool RageAdvertsStandIn::preloadInterstitialAd(const std::string& network, bool show) {
    if (!isSupported(network) || !interstitialCached || timer_ != 0) return false;
    interstitialCached = false;
    if (show) cover(false);
    return true;
}

void RageAdvertsStandIn::showFlexAd() {
    if (!videoLoaded || timer_ != 0) {
        dispatchEventWith(AD_FAILED);
        return;
    }
    videoLoaded = false;
    dispatchEventWith(AD_STARTED);
    cover(true);
}

void RageAdvertsStandIn::cover(bool video) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) {
        uncover(video);
        return;
    }
    ++shown_;
    runtime->deactivate();
    timer_ = runtime->callLater(showMs, [this, video] {
        timer_ = 0;
        uncover(video);
    });
}

void RageAdvertsStandIn::uncover(bool video) {
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->activate();
    if (video) {
        dispatchEventWith(AD_STOPPED);
    } else {
        dispatchEventWith(DISMISS_AD);
        dispatchEventWith(CLOSE_AD);
    }
}

}  // namespace quorvale
