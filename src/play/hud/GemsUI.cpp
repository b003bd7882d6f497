#include "play/hud/GemsUI.hpp"

#include <string>
#include <vector>

namespace quorvale {

namespace {

std::vector<std::string> characters() {
    std::vector<std::string> out;
    for (char d = '0'; d <= '9'; ++d) out.emplace_back(1, d);
    out.emplace_back("/");
    return out;
}

std::vector<std::string> textures() {
    std::vector<std::string> out;
    for (char d = '0'; d <= '9'; ++d) out.push_back(GemsUI::DIGITS + d);
    out.push_back(GemsUI::DIGITS + "slash");
    return out;
}

}  // namespace

GemsUI::GemsUI() : IconCounterUI(ICON, characters(), textures(), "00") {}

void GemsUI::setValue(int value) {
    value_ = value;
    if (total_ < 0) total_ = value;
    showText(std::to_string(total_ - value_) + "/" + std::to_string(total_));
}

}  // namespace quorvale
