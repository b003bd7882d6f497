/*
 * Checks that a session start reaches the mobile analytics extension only when that extension is
 * open, and that the key is handed over without being traced. Each test takes a raw pointer to the
 * fake before its owner is moved into the wrapper, so the recorded calls can be read while the
 * wrapper lives. The second test follows the same path through the analytics facade, with the key
 * in the environment and stderr captured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.hpp"
#include "analytics/RecordingTelemetryClient.hpp"
#include "app/core/Trace.hpp"
#include "online/mobileanalytics/FakeMobileAnalyticsExtension.hpp"
#include "online/mobileanalytics/MobileAnalytics.hpp"

namespace quorvale {
namespace {

constexpr const char* kKey = "3f9a1c07b2e54d8a6f1e0c9-5b2d7e41-9c3a-4f86-b0d2-7a1e6c9f3b58";

TEST(MobileAnalytics, ForwardsTheSessionStartOnlyThroughAnOpenedExtension) {
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "opened" : "not opened");
        auto extension = std::make_unique<FakeMobileAnalyticsExtension>();
        extension->open = opened;
        FakeMobileAnalyticsExtension* fake = extension.get();
        MobileAnalytics mobile(std::move(extension));
        EXPECT_EQ(mobile.isSupported(), opened);
        mobile.startSession(kKey);
        EXPECT_EQ(fake->calls, opened ? std::vector<std::string>{std::string("startSession(") + kKey + ")"}
                                      : std::vector<std::string>{});
    }
    MobileAnalytics desktop(std::make_unique<NullMobileAnalyticsExtension>());
    EXPECT_FALSE(desktop.isSupported());
}

// The facade starts its session through the wrapper once, as it is built; the fake traces the start
// but not the key.
TEST(MobileAnalytics, TheFacadeStartsOneSessionWithTheKeyAndNothingTracesTheKey) {
    // Set before the facade is built, because the session starts during construction.
    setenv("QUORVALE_MOBILE_ANALYTICS_APP_KEY", kKey, 1);
    // The trace switch outlives this test, so its earlier value is kept and put back after the
    // capture.
    const bool tracing = Trace::enabled();
    Trace::setEnabled(true);
    auto extension = std::make_unique<FakeMobileAnalyticsExtension>();
    FakeMobileAnalyticsExtension* fake = extension.get();
    ::testing::internal::CaptureStderr();
    AnalyticsManager analytics(std::make_unique<testing::RecordingTelemetryClient>(),
                               std::make_unique<MobileAnalytics>(std::move(extension)));
    // An event and a deactivate and activate round must not add a second startSession.
    analytics.onTagEvent("App - Launched", {{"State", "Launched"}});
    analytics.onDeactivate();
    analytics.onActivate();
    const std::string traced = ::testing::internal::GetCapturedStderr();
    Trace::setEnabled(tracing);
    unsetenv("QUORVALE_MOBILE_ANALYTICS_APP_KEY");

    EXPECT_EQ(fake->calls, std::vector<std::string>{std::string("startSession(") + kKey + ")"});
    // Proves that trace output was captured at all; without it the next check would pass on an
    // empty string.
    EXPECT_NE(traced.find("session started"), std::string::npos) << traced;
    EXPECT_EQ(traced.find(kKey), std::string::npos) << traced;
}

}  // namespace
}  // namespace quorvale
