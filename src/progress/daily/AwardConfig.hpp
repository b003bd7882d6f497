#pragma once

#include <functional>
#include <pugixml.hpp>
#include <vector>

#include "progress/daily/AwardItem.hpp"

namespace quorvale {

// One day of the reward cycle: its fixed items in file order, then one weighted pick per option group
// ("currency-soft" and "rage-level"; other groups are ignored), drawn when the day is read.
class AwardConfig {
public:
    // random: uniform in [0, 1); rageRoom: how many rage levels may still be granted (below 0 counts as 0).
    void deserialize(const pugi::xml_node& xml, const std::function<double()>& random, int rageRoom);

    // A pick from a uniform x in [0, 1): 100 x cut to a whole number within 1..99.
    static int drawPercent(double x);
    // The value of the first option at which the running sum of probabilities reaches pick; none when
    // the sum never does.
    static bool pickOption(const pugi::xml_node& group, int pick, std::int32_t& value);

    int day = 0;
    std::vector<AwardItem> itemsList;
};

}  // namespace quorvale
