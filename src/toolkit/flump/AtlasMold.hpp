#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "toolkit/flump/AtlasTextureMold.hpp"

namespace quorvale::flump {

// One atlas image of a texture group and the image symbols it holds.
struct AtlasMold {
    std::string file;  // the image's entry name in the archive
    std::vector<AtlasTextureMold> textures;

    // The scale written in the file name.
    int scaleFactor() const { return extractScaleFactor(file); }

    // The base name (no folders, no extension) ending in "@<digits>x" gives the digits; any other name
    // gives 1. Digits beyond what an int holds give a value above any valid scale (INT32_MAX).
    static int extractScaleFactor(const std::string& filename);

    static AtlasMold fromJSON(const nlohmann::json& object);
};

}  // namespace quorvale::flump
