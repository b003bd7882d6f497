#pragma once

#include <string>

#include "app/api/AdEvent.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// What the in-level store needs of the rewarded-video service: whether a video of the rescue zone is
// ready, and playing it. The service sends AdEvent events on itself while it plays.
class IRewardedVideo : public platform::EventDispatcher {
public:
    static inline const std::string RESCUE_ZONE = "Android_Rescue";

    ~IRewardedVideo() override = default;
    virtual bool isViewAdLoaded() const = 0;
    virtual void showViewAd() = 0;
};

}  // namespace quorvale
