#include "analytics/AnalyticsManager.hpp"

#include <cmath>

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/GameVersion.hpp"

namespace quorvale {

// The telemetry event builder. Until the telemetry client is built it accepts every report and sends
// nothing, as it does before it is initialised.
class AnalyticsManager::Builder : public IPlatformAnalyticsManager {
public:
    void trackCustomEvent(const std::string&, const nlohmann::json&, bool) override {}
    void trackFueEvent(const FUEAnalyticsData&, bool) override {}
};

AnalyticsManager::AnalyticsManager() : builder_(std::make_unique<Builder>()) {}
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::initialize() {
    initialized_ = true;
    // The session starts and ends the telemetry client, which sends only when a server is set.
    telemetry_.begin(GameVersion::version(3));
}

void AnalyticsManager::onTagEvent(const std::string& tagName, nlohmann::json associatedData) {
    if (associatedData.is_object()) {
        double version = 0.0;
        if (auto* storage = CommonManager::instance().localStorage()) {
            version = storage->getValue("assetsUpdateVersion").toNumber();
        }
        associatedData["Version"] = std::isnan(version) ? 0.0 : version;
    }
    sink_.send(tagName, associatedData);
}

void AnalyticsManager::onExiting() { telemetry_.end(); }

IPlatformAnalyticsManager& AnalyticsManager::platform() { return *builder_; }

}  // namespace quorvale
