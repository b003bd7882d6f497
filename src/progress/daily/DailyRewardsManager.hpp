#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/api/IDailyRewardsManager.hpp"
#include "progress/daily/AwardConfig.hpp"

namespace quorvale {

class IWallClock;

// The five-day login reward. At start it decides from the stored record "drmDateData"
// {time, day, tr} whether a new UTC day has begun since the last reward: the day right after continues
// the cycle (5 wraps to 1), a longer gap starts it again at day 1. The first screen that asks gets
// the reward: the day's items go to the inventory and the record is written in the same device write,
// so a reward that was due but not shown in a run is still due at the next start.
//
// Clock guard, with the device's time since boot stored at each write: while no reboot came between,
// the wall clock must have moved as far as the time since boot (within 15 s); across a reboot it must
// have moved at least as far as the time since that reboot. Otherwise nothing is due at this start.
// A record that is present but cannot be read earns nothing: a fresh record is written, from which the
// cycle starts again at day 1 on the next UTC day.
class DailyRewardsManager : public IDailyRewardsManager {
public:
    static constexpr std::int64_t DAY_MS = 86'400'000;
    static constexpr int CYCLE_DAYS = 5;
    static constexpr std::int64_t CLOCK_TOLERANCE_MS = 15'000;
    static constexpr int FIRST_RUN_LEVELS = 5;
    static inline const std::string RECORD_KEY = "drmDateData";

    // Shows the daily reward screen with the granted day (1 to 5) and every day's configuration.
    using ShowPanel = std::function<void(int day, const std::vector<AwardConfig>& days)>;

    // clock must outlive the manager; random is uniform in [0, 1).
    DailyRewardsManager(const IWallClock& clock, std::function<double()> random, ShowPanel showPanel);

    void deserialize(const pugi::xml_node& xml) override;
    void initialize() override;
    void showPopUp() override;

    // The reward is due now (on a first run only once enough levels are open).
    bool isRewardDue() const;
    int currentDay() const { return currentDay_; }
    const std::vector<AwardConfig>& days() const { return days_; }

private:
    void writeRecord(bool force);

    const IWallClock& clock_;
    std::function<double()> random_;
    ShowPanel showPanel_;
    std::vector<AwardConfig> days_;
    bool due_ = false;
    int currentDay_ = 1;
};

}  // namespace quorvale
