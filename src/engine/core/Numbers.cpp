/*
 * Reads and writes the numbers of level texts through Utils, where NaN marks a text that isn't a
 * number. toNum turns that into 0 and the other readers build on it, while isNumber keeps the
 * difference visible.
 */
#include "engine/core/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/utils/Utils.hpp"

namespace quorvale::engine {

double toNum(std::string_view text) {
    const double value = Utils::textToNumber(std::string(text));
    return std::isnan(value) ? 0.0 : value;
}

int toInt(std::string_view text) {
    const double value = toNum(text);
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped before the cast, since casting a double outside the int range is undefined:
    // "3000000000" gives 2147483647, "-3.7" gives -3.
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

bool isNumber(std::string_view text) {
    const double value = Utils::textToNumber(std::string(text));
    return !std::isnan(value) && std::isfinite(value);
}

double attrNum(const pugi::xml_node& node, const char* name, double fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    // The fallback covers a missing attribute; one that is present but unreadable gives 0.
    return attribute ? toNum(attribute.value()) : fallback;
}

int attrInt(const pugi::xml_node& node, const char* name, int fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? toInt(attribute.value()) : fallback;
}

// The parts are views into text, which must outlive them. "a,,b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string formatNumber(double value) { return Utils::numberToText(value); }

}  // namespace quorvale::engine
