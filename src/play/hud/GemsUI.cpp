/*
 * Shows gems collected as total less remaining: a first value of 10 gives 0/10, then 7 gives 3/10.
 */
#include "play/hud/GemsUI.hpp"

#include <string>

namespace quorvale {

GemsUI::GemsUI() : IconCounterUI(ICON, DIGITS, "/", "slash") {}

void GemsUI::setValue(int value) {
    value_ = value;
    if (total_ < 0) total_ = value;
    showText(std::to_string(total_ - value_) + "/" + std::to_string(total_));
}

}  // namespace quorvale
