/*
 * Routes analytics to three places: tag events to the sink, game events to the builder and its
 * telemetry client, and screen facts to the collector's summaries. A summary tag runs a full cycle
 * here: the summary is turned into JSON, sent as a tag event and then reset for the next round.
 * Initializing loads the stored records before the builder starts the client.
 */
#include "analytics/AnalyticsManager.hpp"

#include <cmath>

#include "analytics/TelemetryClient.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalValue.hpp"
#include "app/utils/Log.hpp"
#include "platform/Settings.hpp"

namespace quorvale {

// The builder keeps a reference to the client, so client_ has to be declared before builder_ and
// outlive it.
AnalyticsManager::AnalyticsManager(std::unique_ptr<ITelemetryClient> client,
                                   std::unique_ptr<IMobileAnalyticsSession> mobileAnalytics)
    : client_(client ? std::move(client) : std::make_unique<TelemetryClient>()),
      mobileAnalytics_(started(std::move(mobileAnalytics))),
      builder_(*client_, [this]() -> IAnalyticsCollector* { return &collector_; }) {}

std::unique_ptr<IMobileAnalyticsSession> AnalyticsManager::started(std::unique_ptr<IMobileAnalyticsSession> session) {
    // Without a service the null pointer is passed on, and mobileAnalytics() then returns null.
    if (!session) return session;
    const std::string key = platform::Settings::get(MOBILE_ANALYTICS_KEY_SETTING, "");
    if (key.empty()) {
        Log::add("AnalyticsManager: no mobile analytics key (setting " + MOBILE_ANALYTICS_KEY_SETTING +
                 "); no session started");
    } else {
        session->startSession(key);
    }
    return session;
}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::initialize() {
    if (initialized_) return;
    initialized_ = true;
    collector_.initialize();
    builder_.initialize();
}

void AnalyticsManager::onTagEvent(const std::string& tagName, nlohmann::json associatedData) {
    if (associatedData.is_object()) {
        double version = 0.0;
        if (auto* storage = CommonManager::instance().localStorage()) {
            version = storage->getValue("assetsUpdateVersion").toNumber();
        }
        // JSON has no NaN, so a stored version that is not a number is sent as 0.
        associatedData["Version"] = std::isnan(version) ? 0.0 : version;
    }
    sink_.send(tagName, associatedData);
}

void AnalyticsManager::tagEventFromSummary(const std::string& tag) {
    // The cast gives the branches a common type, as the summary interfaces differ. An unknown tag
    // ends in null and does nothing.
    IBaseSummary* summary = tag == "Level - Summary"          ? &collector_.levelCompleteSummury()
                            : tag == "Level Select - Summary" ? &collector_.levelSelectPanelSummary()
                            : tag == "Rage Panel - Summary"   ? &collector_.ragePanelSummary()
                            : tag == "Item Store - Summary"   ? &collector_.inGameStorePanelSummary()
                            : tag == "Coins Store - Summary"
                                ? static_cast<IBaseSummary*>(&collector_.inAppStorePanelSummary())
                                : nullptr;
    if (summary == nullptr) return;
    nlohmann::json map = summary->summarize();
    // Saving follows summarizing because the level summary holds a reference to the collector, so
    // whatever it writes there is stored too.
    if (tag == "Level - Summary") collector_.save();
    if (map.is_object()) onTagEvent(tag, std::move(map));
    summary->reset();
}

void AnalyticsManager::onExiting() { builder_.trackEnsSession(); }

}  // namespace quorvale
