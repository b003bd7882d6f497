// The game's own analytics facade for the screens' tests: the real event builder, collector and tag
// sink on a recording telemetry client, so a test sees the event names and payloads the game sends.
// Every telemetry event and tag also goes into one log, in the order sent: "PageView:<page>" for page
// views, "tag:<name>" for tags, the event name for everything else. Tests may add lines of their own.
#pragma once

#include <algorithm>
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

    ScreenAnalytics() : AnalyticsManager(std::make_unique<LoggingTelemetryClient>(*this)) {}

    // Logged as the sink received it, with the facade's own additions.
    void onTagEvent(const std::string& name, nlohmann::json data) override {
        AnalyticsManager::onTagEvent(name, data);
        record("tag:" + name, tagSink().recent().back().data);
    }
    void onTagScreen(const std::string& screen) override {
        events.emplace_back("TagScreen", nlohmann::json{{"Screen", screen}});
    }

    void record(const std::string& entry, const nlohmann::json& payload) {
        log.push_back(entry);
        events.emplace_back(entry, payload);
    }
    IAnalyticsCollector& summaries() { return *collector(); }
    std::size_t count(const std::string& entry) const {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
    }
    // The position of an entry in the log, or -1.
    int indexOf(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : static_cast<int>(it - log.begin());
    }
    // The payload of the latest entry of that name, or nullptr.
    const nlohmann::json* last(const std::string& entry) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->first == entry) return &it->second;
        }
        return nullptr;
    }
    // The log lines that are among the given ones, in order: what a test looks at, without the rest.
    std::vector<std::string> only(const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const auto& line : log) {
            if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) out.push_back(line);
        }
        return out;
    }
    void clear() {
        log.clear();
        events.clear();
    }
};

inline bool LoggingTelemetryClient::customEvent(const std::string& name, nlohmann::json payload) {
    const bool page = name == "Pageview" && payload.contains("PageName");
    owner_.record(page ? "PageView:" + payload["PageName"].get<std::string>() : name, payload);
    return RecordingTelemetryClient::customEvent(name, std::move(payload));
}

// Puts a started ScreenAnalytics into the registry for its own life, then gives the fixture's back.
struct ScopedScreenAnalytics : ScreenAnalytics {
    IAnalyticsManager* previous = CommonManager::instance().analyticsManager();
    ScopedScreenAnalytics() {
        CommonManager::instance().setAnalyticsManager(this);
        initialize();
        clear();
    }
    ~ScopedScreenAnalytics() override { CommonManager::instance().setAnalyticsManager(previous); }
};

}  // namespace quorvale::testing
