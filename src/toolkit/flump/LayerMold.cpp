/*
 * Reads a layer with its keyframes from JSON, reports its length and checks that its keyframes
 * join without gaps. Reading does not check the sequence; validate does that as a separate step.
 */
#include "toolkit/flump/LayerMold.hpp"

#include <nlohmann/json.hpp>

#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/MoldJson.hpp"

namespace quorvale::flump {

int LayerMold::frames() const {
    if (keyframes.empty()) return 0;
    // The last keyframe alone gives the length, which relies on frame order: index 10 with
    // duration 5 makes 15.
    const KeyframeMold& last = keyframes.back();
    return static_cast<int>(last.index + last.duration);
}

LayerMold LayerMold::fromJSON(const nlohmann::json& o) {
    LayerMold layer;
    layer.name = MoldJson::text(MoldJson::require(o, "name"), "name", o);
    for (const auto* k : MoldJson::array(MoldJson::require(o, "keyframes"), "keyframes", o)) {
        layer.keyframes.push_back(KeyframeMold::fromJSON(MoldJson::object(*k, "a keyframe")));
    }
    layer.flipbook = o.contains("flipbook");
    return layer;
}

void LayerMold::validate(const std::string& movieId, int maxFrames) const {
    const std::string where = "layer '" + name + "' of movie '" + movieId + "'";
    // Kept as a double because durations may be fractional. Only the last one can be: after 0 +
    // 1.5 no whole index matches, so a following keyframe is rejected.
    double expected = 0.0;
    for (const KeyframeMold& k : keyframes) {
        if (k.index != expected) {
            throw FlumpError("Keyframe at " + std::to_string(k.index) + " of " + where + " should begin at frame " +
                             std::to_string(static_cast<long long>(expected)));
        }
        // Written as a negation so that NaN is rejected too.
        if (!(k.duration >= 1.0)) {
            throw FlumpError("Keyframe at " + std::to_string(k.index) + " of " + where +
                             " must last at least one frame");
        }
        expected = k.index + k.duration;
        // This limit also keeps the cast in frames() within the range of int.
        if (expected > maxFrames) {
            throw FlumpError(where + " is longer than " + std::to_string(maxFrames) + " frames");
        }
    }
}

}  // namespace quorvale::flump
