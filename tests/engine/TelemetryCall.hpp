// The fields of a custom event the engine tests' telemetry recorder keeps.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "EngineTestSupport.hpp"

namespace engine_test {

struct RecordingTelemetry::Call {
    std::string type;
    nlohmann::json payload;
    bool addGamePlayId;
};

}  // namespace engine_test
