#pragma once

namespace pugi {
class xml_node;
}

namespace quorvale {

// The daily reward cycle and its pop-up.
class IDailyRewardsManager {
public:
    virtual ~IDailyRewardsManager() = default;

    // Reads the days of the game configuration's dailyRewards element, drawing this start's picks.
    virtual void deserialize(const pugi::xml_node& xml) = 0;
    // The start-up check: decides whether a reward is due in this run.
    virtual void initialize() = 0;
    // Grants a due reward and shows it; otherwise nothing. At most one grant per run.
    virtual void showPopUp() = 0;
};

}  // namespace quorvale
