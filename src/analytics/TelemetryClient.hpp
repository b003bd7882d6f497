#pragma once

#include "analytics/ITelemetryClient.hpp"
#include "analytics/telemetry/TelemetrySession.hpp"

namespace quorvale {

// The game's telemetry client: the session (set up from the settings) and its tracking manager.
class TelemetryClient : public ITelemetryClient {
public:
    bool start(const std::string& appVersion, nlohmann::json beginSessionPayload) override;
    bool userIdentity(const std::string& identity, const std::string& identityProvider,
                      nlohmann::json payload) override;
    bool endSession(nlohmann::json payload) override;
    bool customEvent(const std::string& eventName, nlohmann::json payload) override;
    bool takesEvents() const override { return session_.isRunning(); }
    telemetry::TelemetrySession& session() { return session_; }

private:
    telemetry::TelemetrySession session_;
};

}  // namespace quorvale
