#pragma once

#include <cstdint>
#include <string>

#include "platform/Runtime.hpp"
#include "screens/rage/RageAdverts.hpp"

namespace quorvale {

// The rage screen's adverts for tests, with scripted availability. A shown advert covers the game as
// a real one does: the application is suspended (the runtime's "deactivate") while it shows and
// resumed when it ends, so a level under it is paused. An interstitial ends with "AdsEvent.dismissAd"
// then "AdsEvent.closeAd", a video with "event.ad.started" at once and "event.ad.stopped" at its end.
class RageAdvertsStandIn : public IRageAdverts {
public:
    static constexpr std::uint64_t DEFAULT_SHOW_MS = 3000;

    bool interstitialSupported = false;
    bool interstitialCached = false;
    bool videoLoaded = false;
    std::uint64_t showMs = DEFAULT_SHOW_MS;

    ~RageAdvertsStandIn() override {
        if (timer_ == 0) return;
        if (platform::Runtime* runtime = platform::Runtime::current()) {
            runtime->cancel(timer_);
            runtime->activate();
        }
    }

    bool isSupported(const std::string& network) const override {
        return network == INTERSTITIAL_NETWORK && interstitialSupported;
    }
    bool preloadInterstitialAd(const std::string& network, bool show) override {
        if (!isSupported(network) || !interstitialCached || timer_ != 0) return false;
        interstitialCached = false;
        if (show) cover(false);
        return true;
    }
    bool isFlexAdLoaded() const override { return videoLoaded; }
    void showFlexAd() override {
        if (!videoLoaded || timer_ != 0) {
            dispatchEventWith(AD_FAILED);
            return;
        }
        videoLoaded = false;
        dispatchEventWith(AD_STARTED);
        cover(true);
    }

    bool showing() const { return timer_ != 0; }
    int shown() const { return shown_; }

private:
    void cover(bool video) {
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
    void uncover(bool video) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->activate();
        if (video) {
            dispatchEventWith(AD_STOPPED);
        } else {
            dispatchEventWith(DISMISS_AD);
            dispatchEventWith(CLOSE_AD);
        }
    }

    platform::Runtime::TimerId timer_ = 0;
    int shown_ = 0;
};

}  // namespace quorvale
