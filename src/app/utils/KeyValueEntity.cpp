/*
 * Holds a key and an int read from an XML node, with each number going through one setter that
 * rounds and clamps.
 */
#include "app/utils/KeyValueEntity.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <pugixml.hpp>

#include "app/utils/Utils.hpp"

namespace quorvale {

void KeyValueEntity::setValue(double value) {
    if (std::isnan(value)) {
        value_ = 0;
        return;
    }
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // The clamp must come before the cast, since casting a double outside the int range is
    // undefined; 3.9 becomes 3 and -3.9 becomes -3.
    value_ = static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

void KeyValueEntity::deserializeXML(const pugi::xml_node& xml) {
    if (!xml) return;
    key_ = xml.attribute("key").value();
    setValue(Utils::textToNumber(xml.attribute("value").value()));
}

}  // namespace quorvale
