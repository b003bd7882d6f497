/*
 * Starts the shared telemetry client from the settings, queues the session's opening and closing
 * events and, at exit, gives the queue a limited time to empty.
 */
#include "analytics/telemetry/TelemetrySession.hpp"

#include "analytics/telemetry/Diagnostics.hpp"
#include "analytics/telemetry/Events.hpp"
#include "platform/Settings.hpp"
#include "platform/net/HttpClient.hpp"

namespace quorvale::telemetry {

TelemetrySession::~TelemetrySession() {
    // Only the session that set the client up resets it; one set up elsewhere is left alone.
    if (running_) EventsBase::reset();
}

bool TelemetrySession::begin(const std::string& appVersion, nlohmann::json beginSessionPayload) {
    if (running_ || EventsBase::isInitialized()) return false;
    const std::string server = platform::Settings::get(SERVER_SETTING, "");
    if (server.empty()) return false;
    if (!platform::HttpClient::isAllowedAddress(server)) {
        Diagnostics::write("TelemetrySession => begin :: the server setting is not an http or https address");
        return false;
    }
    try {
        // Limits lowers the requested value length of 255 to 100.
        Events::initialize(platform::Settings::get(APP_ID_SETTING, ""), platform::Settings::get(HOST_ID_SETTING, ""),
                           server, Silent, nullptr, Limits(200, 20, 1000, 50, 50, 255), nullptr, appVersion);
        Events::track().beginSession(std::move(beginSessionPayload));
    } catch (const std::exception& e) {
        Diagnostics::write(std::string("TelemetrySession => begin :: ") + e.what());
        return false;
    }
    running_ = true;
    ended_ = false;
    return true;
}

bool TelemetrySession::end(std::chrono::milliseconds drain, nlohmann::json endSessionPayload) {
    if (!running_) return true;
    try {
        // ended_ keeps a second call from queueing another EndSession; that call only drains
        // again. running_ stays true, so the destructor still resets the client.
        if (!ended_) Events::track().endSession(std::move(endSessionPayload));
        ended_ = true;
        return Events::track().drain(drain);
    } catch (const std::exception& e) {
        Diagnostics::write(std::string("TelemetrySession => end :: ") + e.what());
        return false;
    }
}

}  // namespace quorvale::telemetry
