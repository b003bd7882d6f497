/*
 * Stateless helpers for analytics callers: one turns a failure code and monster type into report
 * text, the other supplies ids, and both only forward to shared code.
 */
#include "analytics/PlatformAnalyticsUtils.hpp"

#include "analytics/telemetry/EventMessage.hpp"
#include "app/api/IAnalyticsManager.hpp"

namespace quorvale {

std::string PlatformAnalyticsUtils::getAnalyticsLevelFailTypeFrom(const std::string& failType,
                                                                  const std::string& monsterType) {
    return EndGamePlayAnalyticsData::failTextOf(failType, monsterType);
}

std::string PlatformAnalyticsUtils::generateGUID() { return telemetry::newUid(); }

}  // namespace quorvale
