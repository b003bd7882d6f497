#pragma once

#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The rewarded-video events a store tile follows. Each carries AdEventData with the zone it concerns.
struct AdEvent {
    static inline const std::string EVENT_AD_STARTED = "event.ad.started";
    static inline const std::string EVENT_AD_STOPPED = "event.ad.stopped";
    static inline const std::string EVENT_REWARD_CONFIRM = "event.reward.confirm";
    static inline const std::string EVENT_AD_FAILED = "event.ad.failed";
    static inline const std::string EVENT_AD_CLICKED = "event.ad.clicked";
    static inline const std::string EVENT_ERROR = "event.error";
};

struct AdEventData {
    std::string message;  // the zone
};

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
