#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "online/ads/video/IMediaBrixExtension.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

// A video network to script: for tests, and for trying the video flows on the desktop (the
// "ad_extensions" setting "fake"). It records every call. With `automatic` on it answers on the
// runtime's timers: a load reports ready after readyMs (unavailable for a zone in noFill); a show
// reports started at once and then plays out as `play` says after playMs. With it off, nothing
// happens until the test sends a callback.
class FakeMediaBrixExtension final : public IMediaBrixExtension {
public:
    enum class Play {
        Reward,             // confirmation, then close
        CloseBeforeReward,  // close, then the confirmation lateRewardMs later
        Skip,               // close without a confirmation
        Fail,               // unavailable, at once, without a start
    };
    struct Load {
        std::string zone;
        MediaBrixVars variables;
    };

    bool automatic = true;
    std::uint64_t readyMs = 500;
    std::uint64_t playMs = 3000;
    std::uint64_t lateRewardMs = 300;
    std::set<std::string> noFill;
    Play play = Play::Reward;

    std::string baseURL;
    std::string appId;
    std::vector<Load> loads;
    std::vector<std::string> shows;
    int pauses = 0;
    int resumes = 0;
    int destroys = 0;

    ~FakeMediaBrixExtension() override;

    void initialize(const std::string& baseURL, const std::string& appID, IMediaBrixListener* listener) override;
    void load(const std::string& zone, const MediaBrixVars& variables) override;
    void show(const std::string& zone) override;
    void onPause() override { ++pauses; }
    void onResume() override { ++resumes; }
    void onDestroy() override { ++destroys; }
    void removeListener(IMediaBrixListener* listener) override;

    bool hasListener() const { return listener_ != nullptr; }
    // The callbacks, as the network makes them.
    void sendReady(const std::string& zone);
    void sendClosed(const std::string& zone);
    void sendReward(const std::string& zone);
    void sendUnavailable(const std::string& zone);
    void sendStarted(const std::string& message);

private:
    void later(std::uint64_t ms, std::function<void()> call);

    IMediaBrixListener* listener_ = nullptr;
    std::vector<platform::Runtime::TimerId> timers_;
};

}  // namespace quorvale
