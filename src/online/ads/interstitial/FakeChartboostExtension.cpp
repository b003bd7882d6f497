/*
 * Plays the part of an ad network by sending its events from timers. Both requests count
 * themselves first, then schedule their answer through later(), which keeps the timer ids so that
 * the destructor can cancel them. The cached flag links the two: a finished cache request sets it
 * and a show uses it up.
 */
#include "online/ads/interstitial/FakeChartboostExtension.hpp"

namespace quorvale::interstitial {

FakeChartboostExtension::~FakeChartboostExtension() {
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        for (auto id : timers_) runtime->cancel(id);
    }
}

platform::Runtime::TimerId FakeChartboostExtension::later(std::uint64_t ms, std::function<void()> call) {
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr) return 0;
    // Ids of timers no longer scheduled are dropped here, so the list does not grow with each
    // request.
    std::erase_if(timers_, [runtime](platform::Runtime::TimerId id) { return !runtime->isScheduled(id); });
    timers_.push_back(runtime->callLater(ms, std::move(call)));
    return timers_.back();
}

void FakeChartboostExtension::cacheInterstitial() {
    ++cacheRequests;
    platform::Runtime* runtime = platform::Runtime::current();
    // A request made while another is pending is counted but starts no second timer.
    if (!automatic || (caching_ != 0 && runtime != nullptr && runtime->isScheduled(caching_))) return;
    caching_ = later(cacheMs, [this] {
        caching_ = 0;
        if (noFill) {
            send(DID_FAIL_TO_LOAD_INTERSTITIAL);
            return;
        }
        cached = true;
        send(DID_CACHE_INTERSTITIAL);
    });
}

void FakeChartboostExtension::showInterstitial() {
    ++shows;
    const bool had = cached;
    cached = false;
    if (!automatic) return;
    // With nothing cached the failure is sent at once, inside this call, not after showMs.
    if (!had) {
        send(DID_FAIL_TO_LOAD_INTERSTITIAL);
        return;
    }
    // The ending is copied when the show starts, so changing it later affects only the next show.
    later(showMs, [this, ending = ending] {
        switch (ending) {
            case Ending::Close:
                send(DID_DISMISS_INTERSTITIAL);
                send(DID_CLOSE_INTERSTITIAL);
                break;
            case Ending::Click:
                send(DID_DISMISS_INTERSTITIAL);
                send(DID_CLICK_INTERSTITIAL);
                break;
            case Ending::Fail:
                send(DID_FAIL_TO_LOAD_INTERSTITIAL);
                break;
            case Ending::Silent:
                break;
        }
    });
}

}  // namespace quorvale::interstitial
