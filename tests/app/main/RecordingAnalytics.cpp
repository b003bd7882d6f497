/*
 * Keeps what the analytics interface is sent in plain vectors, in order of arrival, so that tests
 * can search it afterwards.
 */
#include "RecordingAnalytics.hpp"

#include "RecordedTag.hpp"

namespace quorvale::testing {

RecordingAnalytics::RecordingAnalytics() = default;

// Defined here because the vector's element type is complete only where RecordedTag.hpp is
// included.
RecordingAnalytics::~RecordingAnalytics() = default;

void RecordingAnalytics::initialize() { ++initialized; }

void RecordingAnalytics::onTagEvent(const std::string& name, nlohmann::json data) { tags.push_back({name, data}); }

void RecordingAnalytics::trackCustomEvent(const std::string&, const nlohmann::json&, bool) {}

void RecordingAnalytics::trackFueEvent(const FUEAnalyticsData& data, bool) { fueSteps.push_back(data.step); }

void RecordingAnalytics::trackPageView(const std::string& page, bool) { pages.push_back(page); }

std::vector<std::string> RecordingAnalytics::loadingKeys() const {
    std::vector<std::string> keys;
    for (const auto& t : tags) {
        // Takes the first key of the data, which must therefore be an object with at least one
        // entry.
        if (t.name == "loading") keys.push_back(t.data.begin().key());
    }
    return keys;
}

// Searches from the newest tag back and returns null if none matches. The pointer may dangle once
// another tag is added.
const RecordingAnalytics::Tag* RecordingAnalytics::last(const std::string& name) const {
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

}  // namespace quorvale::testing
