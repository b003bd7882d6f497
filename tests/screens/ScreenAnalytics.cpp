/*
 * Captures analytics traffic in sending order so that tests can query it. Telemetry arrives
 * through the client, which records each event with its owner before passing it on; tags arrive
 * through onTagEvent() and are recorded after the base class has handled them. Both end in
 * record(), which fills log and events together.
 */
#include "ScreenAnalytics.hpp"

#include <algorithm>

namespace quorvale::testing {

bool LoggingTelemetryClient::customEvent(const std::string& name, nlohmann::json payload) {
    // A page view without a PageName is logged under its plain name.
    const bool page = name == "Pageview" && payload.contains("PageName");
    owner_.record(page ? "PageView:" + payload["PageName"].get<std::string>() : name, payload);
    return RecordingTelemetryClient::customEvent(name, std::move(payload));
}

// The client gets a reference to an object whose log and events are not built yet, so nothing may
// be recorded while the base constructor runs.
ScreenAnalytics::ScreenAnalytics() : AnalyticsManager(std::make_unique<LoggingTelemetryClient>(*this)) {}

ScreenAnalytics::~ScreenAnalytics() = default;

void ScreenAnalytics::onTagEvent(const std::string& name, nlohmann::json data) {
    // Must come first, because the next line reads back the entry this call leaves in the sink.
    AnalyticsManager::onTagEvent(name, data);
    record("tag:" + name, tagSink().recent().back().data);
}

void ScreenAnalytics::onTagScreen(const std::string& screen) {
    // Goes into events but not log, so last() finds it while count(), indexOf() and only() do not,
    // and positions in the two lists can differ.
    events.emplace_back("TagScreen", nlohmann::json{{"Screen", screen}});
}

void ScreenAnalytics::record(const std::string& entry, const nlohmann::json& payload) {
    log.push_back(entry);
    events.emplace_back(entry, payload);
}

std::size_t ScreenAnalytics::count(const std::string& entry) const {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
}

int ScreenAnalytics::indexOf(const std::string& entry) const {
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

const nlohmann::json* ScreenAnalytics::last(const std::string& entry) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        // The pointer leads into events, so use it before the next record or clear().
        if (it->first == entry) return &it->second;
    }
    return nullptr;
}

std::vector<std::string> ScreenAnalytics::only(const std::vector<std::string>& wanted) const {
    std::vector<std::string> out;
    for (const auto& line : log) {
        if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) out.push_back(line);
    }
    return out;
}

void ScreenAnalytics::clear() {
    log.clear();
    events.clear();
}

ScopedScreenAnalytics::ScopedScreenAnalytics() {
    CommonManager::instance().setAnalyticsManager(this);
    initialize();
    // Drops whatever starting up has logged, so a test begins with empty lists.
    clear();
}

ScopedScreenAnalytics::~ScopedScreenAnalytics() { CommonManager::instance().setAnalyticsManager(previous); }

}  // namespace quorvale::testing
