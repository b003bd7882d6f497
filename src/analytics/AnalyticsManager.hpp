#pragma once

#include "analytics/TagSink.hpp"
#include "analytics/telemetry/TelemetrySession.hpp"
#include "app/api/IAnalyticsManager.hpp"

namespace quorvale {

// The analytics facade. Tag events go to the tag sink with the installed data-update version added;
// the telemetry event builder is reached through platform().
class AnalyticsManager : public IAnalyticsManager {
public:
    AnalyticsManager();
    ~AnalyticsManager() override;

    void initialize() override;
    void onTagEvent(const std::string& tagName, nlohmann::json associatedData = nullptr) override;
    void onActivate() override { activated_ = true; }
    void onDeactivate() override { activated_ = false; }
    void onExiting() override;
    IPlatformAnalyticsManager& platform() override;

    bool isInitialized() const { return initialized_; }
    bool isActivated() const { return activated_; }
    TagSink& tagSink() { return sink_; }
    telemetry::TelemetrySession& telemetry() { return telemetry_; }

private:
    class Builder;
    TagSink sink_;
    telemetry::TelemetrySession telemetry_;
    std::unique_ptr<Builder> builder_;
    bool initialized_ = false;
    bool activated_ = true;
};

}  // namespace quorvale
