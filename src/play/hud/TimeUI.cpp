#include "play/hud/TimeUI.hpp"

#include <string>
#include <vector>

#include "app/utils/Utils.hpp"

namespace quorvale {

namespace {

std::vector<std::string> characters() {
    std::vector<std::string> out;
    for (char d = '0'; d <= '9'; ++d) out.emplace_back(1, d);
    out.emplace_back(":");
    return out;
}

std::vector<std::string> textures() {
    std::vector<std::string> out;
    for (char d = '0'; d <= '9'; ++d) out.push_back(TimeUI::DIGITS + d);
    out.push_back(TimeUI::DIGITS + "two_points");
    return out;
}

}  // namespace

TimeUI::TimeUI() : IconCounterUI(ICON, characters(), textures(), "00") {}

void TimeUI::setTime(int seconds) {
    time_ = seconds;
    showText(Utils::secondsToTime(seconds, false));
}

}  // namespace quorvale
