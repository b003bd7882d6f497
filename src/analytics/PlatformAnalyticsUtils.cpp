#include "analytics/PlatformAnalyticsUtils.hpp"

#include "analytics/telemetry/EventMessage.hpp"

namespace quorvale {

std::string PlatformAnalyticsUtils::getAnalyticsLevelFailTypeFrom(const std::string& failType,
                                                                  const std::string& monsterType) {
    if (failType == "time_is_over") return "Out Of Time";
    if (failType == "killed_by_monster") return monsterType == "1" ? "Killed By Spikes" : "Killed By Enemy";
    if (failType == "killed_by_falling") return "Killed By Falling";
    return "Not Applicable";
}

std::string PlatformAnalyticsUtils::generateGUID() { return telemetry::newUid(); }

}  // namespace quorvale
