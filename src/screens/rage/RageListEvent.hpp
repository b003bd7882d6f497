#pragma once

#include <memory>
#include <string>

namespace quorvale {

class RageItem;

// The event types the rage meter's rows, the meter and the rage screen exchange on the
// RageListDispatcher. The start types are prefixes: the event sent is the type followed directly by
// the power key.
struct RageListEvent {
    static inline const std::string START_RENDERER_RECIEVE_RAGE_ANIMATION = "start_renderer_recieve_rage_animation";
    static inline const std::string COMPLETE_RENDERER_RECIEVE_RAGE_ANIMATION =
        "complete_renderer_recieve_rage_animation";
    static inline const std::string START_RENDERER_UNLOCK_ANIMATION = "start_renderer_unlock_animation";
    static inline const std::string COMPLETE_RENDERER_UNLOCK_ANIMATION = "complete_renderer_unlock_animation";
    static inline const std::string COMPLETE_RAGE_LIST_ANIMATION = "complete_rage_list_animation";
    static inline const std::string PRESS_BUY_RAGE = "press_buy_rage";
    static inline const std::string PRESS_BUY_UNLOCK = "press_buy_unlock";
    static inline const std::string PRESS_FOR_REVIEW = "press_for_review";
    // Sent on the meter itself, with the store's PurchaseCompleteData.
    static inline const std::string PURCHASE_INFINITY_COMPLETE = "purchaseInfinityComplete";
};

// Sent by a row on itself, bubbling, as its fill starts.
struct RageListRendererEvent {
    static inline const std::string ANIMATION_RECIEVE_RAGE_STARTED =
        "ragelistrendererevent.animation_recieve_rage_started";
};

// The data of the press events: the unit to buy, or the power to show.
struct RageKeyData {
    std::string key;
};

// The data of a fill's start: its time in seconds and whether it ends with the back ease.
struct RageFillData {
    double time = 0.0;
    bool backEase = false;
};

// The data of a row's completed fill or unlock effect.
struct RageRowAnimationData {
    std::string key;
    bool raged = false;
    bool locked = true;
    double x = 0.0;
    double y = 0.0;
    std::string fue;
};

}  // namespace quorvale
