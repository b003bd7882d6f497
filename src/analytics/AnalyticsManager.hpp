#pragma once

#include <memory>

#include "analytics/AnalyticsCollector.hpp"
#include "analytics/IMobileAnalyticsSession.hpp"
#include "analytics/ITelemetryClient.hpp"
#include "analytics/PlatformAnalyticsManager.hpp"
#include "analytics/TagSink.hpp"
#include "app/api/IAnalyticsManager.hpp"

namespace quorvale {

// The analytics facade. Tag events go to the tag sink with the installed data-update version added;
// game events go to the telemetry event builder; screen facts to the collector's summaries.
// While it is built it starts the mobile analytics service's session with the key of the setting
// "mobile_analytics_app_key"; without a key it starts none and says so in the diagnostic log.
class AnalyticsManager : public IAnalyticsManager {
public:
    static inline const std::string MOBILE_ANALYTICS_KEY_SETTING = "mobile_analytics_app_key";

    // client: the telemetry client the builder reports to; none means the game's own.
    // mobileAnalytics: the mobile analytics service; none means there is no such service at all.
    explicit AnalyticsManager(std::unique_ptr<ITelemetryClient> client = nullptr,
                              std::unique_ptr<IMobileAnalyticsSession> mobileAnalytics = nullptr);
    ~AnalyticsManager() override;

    void initialize() override;
    using IAnalyticsManager::onTagEvent;
    void onTagEvent(const std::string& tagName, nlohmann::json associatedData) override;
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
    IMobileAnalyticsSession* mobileAnalytics() const { return mobileAnalytics_.get(); }

private:
    static std::unique_ptr<IMobileAnalyticsSession> started(std::unique_ptr<IMobileAnalyticsSession> session);

    TagSink sink_;
    std::unique_ptr<ITelemetryClient> client_;
    // Declared before the collector and the builder: the session starts before they are made.
    std::unique_ptr<IMobileAnalyticsSession> mobileAnalytics_;
    AnalyticsCollector collector_;
    PlatformAnalyticsManager builder_;
    bool initialized_ = false;
    bool activated_ = true;
};

}  // namespace quorvale
