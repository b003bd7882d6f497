#pragma once

#include <memory>

#include "analytics/AnalyticsCollector.hpp"
#include "analytics/PlatformAnalyticsManager.hpp"
#include "analytics/TagSink.hpp"
#include "analytics/TelemetryClient.hpp"
#include "app/api/IAnalyticsManager.hpp"

namespace quorvale {

// The analytics facade. Tag events go to the tag sink with the installed data-update version added;
// game events go to the telemetry event builder; screen facts to the collector's summaries.
class AnalyticsManager : public IAnalyticsManager {
public:
    // client: the telemetry client the builder reports to; none means the game's own.
    explicit AnalyticsManager(std::unique_ptr<ITelemetryClient> client = nullptr);
    ~AnalyticsManager() override;

    void initialize() override;
    void onTagEvent(const std::string& tagName, nlohmann::json associatedData = nullptr) override;
    void onActivate() override { activated_ = true; }
    void onDeactivate() override { activated_ = false; }
    void onExiting() override;
    IPlatformAnalyticsManager& platform() override { return builder_; }
    void tagEventFromSummary(const std::string& tag) override;
    IAnalyticsCollector* collector() override { return &collector_; }

    bool isInitialized() const { return initialized_; }
    bool isActivated() const { return activated_; }
    TagSink& tagSink() { return sink_; }
    PlatformAnalyticsManager& builder() { return builder_; }
    AnalyticsCollector& records() { return collector_; }

private:
    TagSink sink_;
    std::unique_ptr<ITelemetryClient> client_;
    AnalyticsCollector collector_;
    PlatformAnalyticsManager builder_;
    bool initialized_ = false;
    bool activated_ = true;
};

}  // namespace quorvale
