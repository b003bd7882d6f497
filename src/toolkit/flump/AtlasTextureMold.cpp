/*
 * Turns one texture's JSON object into a symbol name, a region and an origin.
 */
#include "toolkit/flump/AtlasTextureMold.hpp"

#include <nlohmann/json.hpp>

#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/MoldJson.hpp"

namespace quorvale::flump {

AtlasTextureMold AtlasTextureMold::fromJSON(const nlohmann::json& o) {
    AtlasTextureMold t;
    t.symbol = MoldJson::text(MoldJson::require(o, "symbol"), "symbol", o);
    auto rect = MoldJson::numbers(MoldJson::require(o, "rect"), 4, "rect", o);
    // The four numbers are x, y, width and height. Only the sizes are checked: a zero size and a
    // negative x or y pass. The symbol is read first so that this message can name it.
    if (rect[2] < 0 || rect[3] < 0) throw FlumpError("Texture '" + t.symbol + "' has a negative size");
    t.bounds = platform::Rectangle(rect[0], rect[1], rect[2], rect[3]);
    auto origin = MoldJson::numbers(MoldJson::require(o, "origin"), 2, "origin", o);
    t.origin = platform::Point{origin[0], origin[1]};
    return t;
}

}  // namespace quorvale::flump
