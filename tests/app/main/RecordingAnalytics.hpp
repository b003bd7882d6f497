#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/api/IAnalyticsManager.hpp"

namespace quorvale::testing {

// An analytics facade that keeps every tag it is sent.
class RecordingAnalytics : public IAnalyticsManager, public IPlatformAnalyticsManager {
public:
    // One tag as it was sent; RecordedTag.hpp has its fields, for the tests that read them.
    struct Tag;
    RecordingAnalytics();
    ~RecordingAnalytics() override;
    std::vector<Tag> tags;
    int initialized = 0, activated = 0, deactivated = 0, exited = 0;
    void initialize() override;
    using IAnalyticsManager::onTagEvent;
    void onTagEvent(const std::string& name, nlohmann::json data) override;
    void onActivate() override { ++activated; }
    void onDeactivate() override { ++deactivated; }
    void onExiting() override { ++exited; }
    IPlatformAnalyticsManager& platform() override { return *this; }
    using IPlatformAnalyticsManager::trackCustomEvent;
    void trackCustomEvent(const std::string&, const nlohmann::json&, bool) override;
    void trackFueEvent(const FUEAnalyticsData& data, bool) override;
    void trackPageView(const std::string& page, bool) override;
    std::vector<std::string> loadingKeys() const;
    const Tag* last(const std::string& name) const;
    std::vector<int> fueSteps;
    std::vector<std::string> pages;  // page views
};

}  // namespace quorvale::testing
