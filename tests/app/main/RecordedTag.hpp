// The fields of a tag the recording analytics facade keeps.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/main/RecordingAnalytics.hpp"

namespace quorvale::testing {

struct RecordingAnalytics::Tag {
    std::string name;
    nlohmann::json data;
};

}  // namespace quorvale::testing
