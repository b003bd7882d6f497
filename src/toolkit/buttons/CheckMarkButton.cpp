/*
 * Makes a completed tap a toggle; the flag flips before "triggered" is sent, so listeners read the
 * new state.
 */
#include "toolkit/buttons/CheckMarkButton.hpp"

#include "platform/display/TouchPhase.hpp"

namespace quorvale {

void CheckMarkButton::simulateTap() {
    isActivate_ = !isActivate_;
    changeState(isActivate_);
    sendTriggered();
}

void CheckMarkButton::onTap(const TapGestureEventData& data) {
    if (data.phase != platform::TouchPhase::ENDED) return;
    simulateTap();
}

}  // namespace quorvale
