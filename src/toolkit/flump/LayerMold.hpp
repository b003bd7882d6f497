#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "toolkit/flump/KeyframeMold.hpp"

namespace quorvale::flump {

// One layer of a movie: its keyframes in frame order. The "flipbook" key, whatever its value, makes a
// flipbook layer (each keyframe shows its own display object).
struct LayerMold {
    std::string name;
    std::vector<KeyframeMold> keyframes;
    bool flipbook = false;

    // index + duration of the last keyframe, cut to a whole number; 0 without keyframes.
    int frames() const;

    static LayerMold fromJSON(const nlohmann::json& object);
    // The keyframes begin at 0, each at least one frame long and starting where the previous one ends,
    // and the layer stays within maxFrames. Throws FlumpError naming the layer otherwise.
    void validate(const std::string& movieId, int maxFrames) const;
};

}  // namespace quorvale::flump
