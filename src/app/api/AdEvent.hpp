#pragma once

#include <string>

namespace quorvale {

// The rewarded-video events. Each carries AdEventData: the zone concerned, or for the start event the
// text the ad network gives. Only the first seven types have a sender.
struct AdEvent {
    static inline const std::string EVENT_READY = "event.ready";
    static inline const std::string EVENT_AD_STARTED = "event.ad.started";
    static inline const std::string EVENT_AD_STOPPED = "event.ad.stopped";
    static inline const std::string EVENT_REWARD_CONFIRM = "event.reward.confirm";
    static inline const std::string EVENT_AD_FAILED = "event.ad.failed";
    static inline const std::string EVENT_AD_CLICKED = "event.ad.clicked";
    static inline const std::string EVENT_ERROR = "event.error";
    static inline const std::string EVENT_BREAK_STARTED = "event.break.started";
    static inline const std::string EVENT_BREAK_ENDED = "event.break.ended";
    static inline const std::string EVENT_CUSTOM = "event.custom";
    static inline const std::string EVENT_CLICK_THRU = "event.click.thru";
    static inline const std::string EVENT_LINEAR_CHANGED = "event.linear.changed";
    static inline const std::string EVENT_COMPANION = "event.companion";
    static inline const std::string EVENT_OVERLAY_STARTED = "event.overlay.started";
    static inline const std::string EVENT_OVERLAY_STOPPED = "event.overlay.stopped";
    static inline const std::string EVENT_OVERLAY_EXPANDED = "event.overlay.expanded";
    static inline const std::string EVENT_OVERLAY_COLLAPSED = "event.overlay.collapsed";
};

struct AdEventData {
    std::string message;
};

}  // namespace quorvale
