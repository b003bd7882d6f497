#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace quorvale::flump {

// One keyframe of a layer: from frame index for duration frames, the symbol shown and its placement.
struct KeyframeMold {
    int index = 0;
    double duration = 0.0;
    std::optional<std::string> ref;    // none: an empty layer during this keyframe
    std::optional<std::string> label;  // a frame label at index
    double x = 0.0, y = 0.0;
    double scaleX = 1.0, scaleY = 1.0;
    double skewX = 0.0, skewY = 0.0;  // radians
    double pivotX = 0.0, pivotY = 0.0;
    double alpha = 1.0;
    double ease = 0.0;  // -1..1, toward the next keyframe
    bool visible = true;
    bool tweened = true;

    static KeyframeMold fromJSON(const nlohmann::json& object);
};

}  // namespace quorvale::flump
