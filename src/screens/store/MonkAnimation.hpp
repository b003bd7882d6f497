#pragma once

#include <string>

#include "toolkit/flump/KivFlumpQueueAnimation.hpp"

namespace quorvale {

// The monk standing on both store panels: showByType(type) plays that movie once and then loops the
// idle movie until the monk is destroyed. A library that gives no movie leaves the monk empty.
class MonkAnimation : public KivFlumpQueueAnimation {
public:
    static inline const std::string LIBRARY = "monk_store_panel";
    static inline const std::string FALL = "monk_fall";
    static inline const std::string IDLE = "normal_monk";
    static inline const std::string TALK = "talk_monk";
    static inline const std::string SHOW_BUBBLE = "show_bubble_monk";

    void showByType(const std::string& type);

protected:
    friend class KivFlumpQueueAnimation;
    explicit MonkAnimation(std::string library = LIBRARY, IKivFlumpAnimationMaster* service = nullptr)
        : KivFlumpQueueAnimation(std::move(library), service) {}

    void onAnimationReady(std::shared_ptr<flump::Movie> movie) override;
};

}  // namespace quorvale
