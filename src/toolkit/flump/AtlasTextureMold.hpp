#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace quorvale::flump {

// One image symbol of an atlas: its region and registration point, in atlas pixels.
struct AtlasTextureMold {
    std::string symbol;
    platform::Rectangle bounds;  // from "rect"
    platform::Point origin;      // from the region's top-left corner

    static AtlasTextureMold fromJSON(const nlohmann::json& object);
};

}  // namespace quorvale::flump
