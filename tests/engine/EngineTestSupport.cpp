/*
 * Defines the telemetry recorder's members where TelemetryCall.hpp completes Call, since its
 * vector of calls needs the full type.
 */
#include "EngineTestSupport.hpp"

#include "TelemetryCall.hpp"

namespace engine_test {

RecordingTelemetry::RecordingTelemetry() = default;

RecordingTelemetry::~RecordingTelemetry() = default;

void RecordingTelemetry::trackCustomEvent(const std::string& type, const nlohmann::json& payload, bool addGamePlayId) {
    calls.push_back({type, payload, addGamePlayId});
}

}  // namespace engine_test
