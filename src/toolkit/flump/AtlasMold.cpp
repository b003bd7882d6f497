/*
 * Reads one atlas from its JSON object, passing the texture entries on to AtlasTextureMold in
 * their order, and works out an atlas's scale from its file name.
 */
#include "toolkit/flump/AtlasMold.hpp"

#include <climits>
#include <nlohmann/json.hpp>

#include "toolkit/flump/Files.hpp"
#include "toolkit/flump/MoldJson.hpp"

namespace quorvale::flump {

int AtlasMold::extractScaleFactor(const std::string& filename) {
    const std::string base = Files::stripPathAndDotSuffix(filename);
    if (base.size() < 3 || base.back() != 'x') return 1;
    std::size_t begin = base.size() - 1;
    while (begin > 0 && base[begin - 1] >= '0' && base[begin - 1] <= '9') --begin;
    if (begin == base.size() - 1 || begin == 0 || base[begin - 1] != '@') return 1;
    long long value = 0;
    for (std::size_t i = begin; i < base.size() - 1; ++i) {
        value = value * 10 + (base[i] - '0');
        // Leaving here on the first value too big for an int also keeps the long long from
        // overflowing on a long run of digits.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

AtlasMold AtlasMold::fromJSON(const nlohmann::json& o) {
    AtlasMold atlas;
    atlas.file = MoldJson::text(MoldJson::require(o, "file"), "file", o);
    for (const auto* t : MoldJson::array(MoldJson::require(o, "textures"), "textures", o)) {
        atlas.textures.push_back(AtlasTextureMold::fromJSON(MoldJson::object(*t, "a texture")));
    }
    return atlas;
}

}  // namespace quorvale::flump
