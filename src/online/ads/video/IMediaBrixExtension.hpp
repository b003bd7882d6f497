#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvale {

// The video network's callbacks, each with one text, delivered on the loop thread.
class IMediaBrixListener {
public:
    virtual ~IMediaBrixListener() = default;
    virtual void onAdReady(const std::string& zone) = 0;
    virtual void onAdClosed(const std::string& zone) = 0;
    virtual void onAdRewardConfirmation(const std::string& zone) = 0;
    virtual void onAdUnavailable(const std::string& zone) = 0;
    virtual void onStarted(const std::string& message) = 0;
};

// The named texts of one preload, in the order they are sent.
using MediaBrixVars = std::vector<std::pair<std::string, std::string>>;

// The rewarded-video network's native extension, one per application. The desktop has none (the null
// extension never has a video); the fake one plays scripted videos.
class IMediaBrixExtension {
public:
    virtual ~IMediaBrixExtension() = default;
    virtual void initialize(const std::string& baseURL, const std::string& appID, IMediaBrixListener* listener) = 0;
    virtual void load(const std::string& zone, const MediaBrixVars& variables) = 0;
    virtual void show(const std::string& zone) = 0;
    virtual void onPause() = 0;
    virtual void onResume() = 0;
    virtual void onDestroy() = 0;
    // The listener hears nothing more (a listener going away calls this).
    virtual void removeListener(IMediaBrixListener* listener) = 0;
};

// Obtains the extension's instance: nullptr, or an exception, where the extension is missing.
using MediaBrixObtainer = std::function<IMediaBrixExtension*()>;

// The desktop's extension: it accepts every call and never has a video.
class NullMediaBrixExtension final : public IMediaBrixExtension {
public:
    void initialize(const std::string&, const std::string&, IMediaBrixListener*) override {}
    void load(const std::string&, const MediaBrixVars&) override {}
    void show(const std::string&) override {}
    void onPause() override {}
    void onResume() override {}
    void onDestroy() override {}
    void removeListener(IMediaBrixListener*) override {}
};

}  // namespace quorvale
