/*
 * Puts the game's events behind one telemetry session. start opens it, the identity and custom
 * events pass through one guard, and endSession closes it with a bounded drain. The returned bool
 * tells the caller whether the request was accepted for handling, not whether a server received
 * it.
 */
#include "analytics/TelemetryClient.hpp"

#include "analytics/telemetry/Diagnostics.hpp"
#include "analytics/telemetry/Events.hpp"

namespace quorvale {
namespace {

// Runs the call at most once, which is why the callers' lambdas may move their payload out. A
// std::exception ends here as a diagnostic line and false, so a telemetry failure does not unwind
// into the game.
template <class F>
bool guarded(const telemetry::TelemetrySession& session, const char* operation, F&& call) {
    if (!session.isRunning()) return false;
    try {
        call(telemetry::Events::track());
        return true;
    } catch (const std::exception& e) {
        telemetry::Diagnostics::write(std::string("TelemetryClient => ") + operation + " :: " + e.what());
        return false;
    }
}

}  // namespace

bool TelemetryClient::start(const std::string& appVersion, nlohmann::json beginSessionPayload) {
    return session_.begin(appVersion, std::move(beginSessionPayload));
}

bool TelemetryClient::userIdentity(const std::string& identity, const std::string& provider, nlohmann::json payload) {
    return guarded(session_, "userIdentity", [&](auto& t) { t.userIdentity(identity, provider, std::move(payload)); });
}

bool TelemetryClient::endSession(nlohmann::json payload) {
    if (!session_.isRunning()) return false;
    // EndSession is queued, then what the server takes within the exit drain is sent.
    session_.end(telemetry::TelemetrySession::kExitDrain, std::move(payload));
    return true;
}

bool TelemetryClient::customEvent(const std::string& eventName, nlohmann::json payload) {
    return guarded(session_, "customEvent", [&](auto& t) { t.customEvent(eventName, std::move(payload)); });
}

}  // namespace quorvale
