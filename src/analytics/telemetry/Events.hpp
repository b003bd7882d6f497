#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/telemetry/AppTrackingFactory.hpp"
#include "analytics/telemetry/Limits.hpp"
#include "analytics/telemetry/TrackingManager.hpp"

namespace quorvale::telemetry {

// Silent drops an invalid event with a diagnostic line; RaiseErrors lets the error reach the caller and
// builds every event inside its operation (debug mode). Any other value validates nothing.
enum ValidationOptions : int { Silent = 1, RaiseErrors = 2 };

// The client's process-wide state: set up once, then the tracking manager and the flush timer.
class EventsBase {
public:
    static void initialize(const std::string& appId, const std::string& hostId,
                           std::shared_ptr<ITrackingFactory> factory, int validationOptions = Silent,
                           std::optional<Limits> limits = {}, std::optional<std::string> appVersion = {},
                           TrackingClocks clocks = {});
    static TrackingManager& trackBase();
    static bool isInitialized();
    // Ends the client: timers stop, requests in flight are dropped (their events stay in their files).
    // The owner that set the client up calls it when it goes.
    static void reset();
};

class Events : public EventsBase {
public:
    // eventServer: the server's base address (http or https); empty sends nothing anywhere.
    static void initialize(const std::string& appId, const std::string& hostId, const std::string& eventServer = {},
                           int validationOptions = Silent, std::shared_ptr<IEnvironment> environment = nullptr,
                           std::optional<Limits> limits = {}, std::shared_ptr<ITrackingFactory> factory = nullptr,
                           std::optional<std::string> appVersion = {});
    static TrackingManager& track() { return trackBase(); }
};

}  // namespace quorvale::telemetry
