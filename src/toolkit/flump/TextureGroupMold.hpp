#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "toolkit/flump/AtlasMold.hpp"

namespace quorvale::flump {

// The atlases of one art scale.
struct TextureGroupMold {
    int scaleFactor = 1;
    std::vector<AtlasMold> atlases;

    static TextureGroupMold fromJSON(const nlohmann::json& object);
};

}  // namespace quorvale::flump
