/*
 * Reads a texture group from JSON: a whole-number scale factor within the int range, and its
 * atlases. A missing key is an error, while null atlases give an empty group.
 */
#include "toolkit/flump/TextureGroupMold.hpp"

#include <climits>
#include <nlohmann/json.hpp>

#include "toolkit/flump/MoldJson.hpp"

namespace quorvale::flump {

TextureGroupMold TextureGroupMold::fromJSON(const nlohmann::json& o) {
    TextureGroupMold group;
    group.scaleFactor = MoldJson::integer(MoldJson::require(o, "scaleFactor"), "scaleFactor", o, INT_MIN, INT_MAX);
    for (const auto* a : MoldJson::array(MoldJson::require(o, "atlases"), "atlases", o)) {
        group.atlases.push_back(AtlasMold::fromJSON(MoldJson::object(*a, "an atlas")));
    }
    return group;
}

}  // namespace quorvale::flump
