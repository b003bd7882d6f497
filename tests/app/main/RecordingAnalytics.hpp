#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/api/IAnalyticsManager.hpp"

namespace quorvale::testing {

// An analytics facade that keeps every tag it is sent.
class RecordingAnalytics : public IAnalyticsManager, public IPlatformAnalyticsManager {
public:
    struct Tag {
        std::string name;
        nlohmann::json data;
    };
    std::vector<Tag> tags;
    int initialized = 0, activated = 0, deactivated = 0, exited = 0;
    void initialize() override { ++initialized; }
    void onTagEvent(const std::string& name, nlohmann::json data) override { tags.push_back({name, data}); }
    void onActivate() override { ++activated; }
    void onDeactivate() override { ++deactivated; }
    void onExiting() override { ++exited; }
    IPlatformAnalyticsManager& platform() override { return *this; }
    void trackCustomEvent(const std::string&, const nlohmann::json&, bool) override {}
    void trackFueEvent(const FUEAnalyticsData& data, bool) override { fueSteps.push_back(data.step); }
    void trackPageView(const std::string& page, bool) override { pages.push_back(page); }
    std::vector<std::string> loadingKeys() const {
        std::vector<std::string> keys;
        for (const auto& t : tags) {
            if (t.name == "loading") keys.push_back(t.data.begin().key());
        }
        return keys;
    }
    const Tag* last(const std::string& name) const {
        for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }
    std::vector<int> fueSteps;
    std::vector<std::string> pages;  // page views
};

}  // namespace quorvale::testing
