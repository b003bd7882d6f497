/*
 * Formats whole seconds as clock text for the shared counter, which redraws only on a change.
 */
#include "play/hud/TimeUI.hpp"

#include <string>

#include "app/utils/Utils.hpp"

namespace quorvale {

TimeUI::TimeUI() : IconCounterUI(ICON, DIGITS, ":", "two_points") {}

void TimeUI::setTime(int seconds) {
    time_ = seconds;
    showText(Utils::secondsToTime(seconds, false));
}

}  // namespace quorvale
