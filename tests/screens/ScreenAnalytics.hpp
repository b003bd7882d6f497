// The game's own analytics facade for the screens' tests: the real event builder, collector and tag
// sink on a recording telemetry client, so a test sees the event names and payloads the game sends.
// Every telemetry event and tag also goes into one log, in the order sent: "PageView:<page>" for page
// views, "tag:<name>" for tags, the event name for everything else. Tests may add lines of their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsManager.hpp"
#include "analytics/RecordingTelemetryClient.hpp"
#include "app/core/CommonManager.hpp"

namespace quorvale::testing {

class ScreenAnalytics;

class LoggingTelemetryClient : public RecordingTelemetryClient {
public:
    explicit LoggingTelemetryClient(ScreenAnalytics& owner) : owner_(owner) {}
    bool customEvent(const std::string& name, nlohmann::json payload) override;

private:
    ScreenAnalytics& owner_;
};

class ScreenAnalytics : public AnalyticsManager {
public:
    std::vector<std::string> log;
    // Each log line's event or tag with its payload or map; "TagScreen" entries carry {"Screen"}.
    std::vector<std::pair<std::string, nlohmann::json>> events;

    ScreenAnalytics();
    ~ScreenAnalytics() override;

    using AnalyticsManager::onTagEvent;
    // Logged as the sink received it, with the facade's own additions.
    void onTagEvent(const std::string& name, nlohmann::json data) override;
    void onTagScreen(const std::string& screen) override;

    void record(const std::string& entry, const nlohmann::json& payload);
    IAnalyticsCollector& summaries() { return *collector(); }
    std::size_t count(const std::string& entry) const;
    // The position of an entry in the log, or -1.
    int indexOf(const std::string& entry) const;
    // The payload of the latest entry of that name, or nullptr.
    const nlohmann::json* last(const std::string& entry) const;
    // The log lines that are among the given ones, in order: what a test looks at, without the rest.
    std::vector<std::string> only(const std::vector<std::string>& wanted) const;
    void clear();
};

// Puts a started ScreenAnalytics into the registry for its own life, then gives the fixture's back.
struct ScopedScreenAnalytics : ScreenAnalytics {
    IAnalyticsManager* previous = CommonManager::instance().analyticsManager();
    ScopedScreenAnalytics();
    ~ScopedScreenAnalytics() override;
};

}  // namespace quorvale::testing
