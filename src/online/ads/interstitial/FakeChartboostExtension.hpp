#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/ads/interstitial/IChartboostExtension.hpp"
#include "platform/Runtime.hpp"

namespace quorvale::interstitial {

// An interstitial network to script: for tests, and for trying the interstitial flows on the desktop
// (the "ad_extensions" setting "fake"). It records every call. With `automatic` on it answers on the
// runtime's timers: a cache request caches one after cacheMs (or fails to load with noFill); a shown
// interstitial ends after showMs as `ending` says. With it off, the test sends the events.
class FakeChartboostExtension final : public IChartboostExtension {
public:
    enum class Ending {
        Close,   // dismissed, then closed
        Click,   // dismissed, then clicked
        Fail,    // failed to load
        Silent,  // never heard of again
    };

    bool supported = true;
    bool cached = false;
    bool automatic = true;
    bool noFill = false;
    std::uint64_t cacheMs = 500;
    std::uint64_t showMs = 3000;
    Ending ending = Ending::Close;

    std::vector<std::pair<std::string, std::string>> sessions;
    int cacheRequests = 0;
    int shows = 0;

    ~FakeChartboostExtension() override;

    void startSession(const std::string& appId, const std::string& appSignature) override {
        sessions.emplace_back(appId, appSignature);
    }
    bool isChartboostSupported() const override { return supported; }
    bool hasCachedInterstitial() const override { return cached; }
    void cacheInterstitial() override;
    void showInterstitial() override;

    void send(const std::string& type) { dispatchEventWith(type); }

private:
    platform::Runtime::TimerId later(std::uint64_t ms, std::function<void()> call);

    std::vector<platform::Runtime::TimerId> timers_;
    platform::Runtime::TimerId caching_ = 0;
};

}  // namespace quorvale::interstitial
