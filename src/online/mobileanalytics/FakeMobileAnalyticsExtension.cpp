/*
 * Keeps the whole key in calls, so a test can check which one arrived.
 */
#include "online/mobileanalytics/FakeMobileAnalyticsExtension.hpp"

#include "app/core/Trace.hpp"

namespace quorvale {

void FakeMobileAnalyticsExtension::startSession(const std::string& appKey) {
    calls.push_back("startSession(" + appKey + ")");
    Trace::line("FakeMobileAnalyticsExtension: session started");
}

}  // namespace quorvale
