#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

namespace quorvale::telemetry {

// The game's telemetry session: the client is set up with the server, app id and host id from the
// settings and "BeginSession" is queued; at exit "EndSession" is queued, every pending event is built
// and stored, and what the server takes within a short drain is sent; the rest goes at the next start.
// With no server set (the default) nothing is set up, stored or sent.
class TelemetrySession {
public:
    static inline const std::string SERVER_SETTING = "telemetry_server";
    static inline const std::string APP_ID_SETTING = "telemetry_app_id";
    static inline const std::string HOST_ID_SETTING = "telemetry_host_id";
    static constexpr std::chrono::milliseconds kExitDrain{1500};

    TelemetrySession() = default;
    ~TelemetrySession();
    TelemetrySession(const TelemetrySession&) = delete;
    TelemetrySession& operator=(const TelemetrySession&) = delete;

    // True when the client was set up. A server address that is not http or https sets nothing up.
    bool begin(const std::string& appVersion, nlohmann::json beginSessionPayload = nullptr);
    // Safe to call more than once and without begin(); true when nothing is left unsent.
    bool end(std::chrono::milliseconds drain = kExitDrain, nlohmann::json endSessionPayload = nullptr);
    bool isRunning() const { return running_; }

private:
    bool running_ = false;
    bool ended_ = false;
};

}  // namespace quorvale::telemetry
