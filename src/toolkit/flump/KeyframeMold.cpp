/*
 * Builds one keyframe record from a JSON object, leaving lookup and conversion of each value to
 * the MoldJson helpers. The frame position and length are fetched as required keys, the rest as
 * optional ones, so an absent key leaves the struct's default in place.
 */
#include "toolkit/flump/KeyframeMold.hpp"

#include <nlohmann/json.hpp>

#include "toolkit/flump/MoldJson.hpp"

namespace quorvale::flump {

namespace {

// No layer of ours comes near this; it keeps frame arithmetic far from overflow.
constexpr int kMaxFrameIndex = 1000000;

}  // namespace

KeyframeMold KeyframeMold::fromJSON(const nlohmann::json& o) {
    KeyframeMold k;
    // Only the index is given a range here; LayerMold::validate later holds the duration to at
    // least one frame.
    k.index = MoldJson::integer(MoldJson::require(o, "index"), "index", o, 0, kMaxFrameIndex);
    k.duration = MoldJson::number(MoldJson::require(o, "duration"), "duration", o);
    if (auto* v = MoldJson::optional(o, "ref")) k.ref = MoldJson::text(*v, "ref", o);
    // Pairs are read as two numbers, horizontal first: a loc of [10, 20] gives x = 10 and y = 20.
    if (auto* v = MoldJson::optional(o, "loc")) {
        auto p = MoldJson::numbers(*v, 2, "loc", o);
        k.x = p[0];
        k.y = p[1];
    }
    // Without this key both factors stay 1, so the symbol keeps its own size.
    if (auto* v = MoldJson::optional(o, "scale")) {
        auto p = MoldJson::numbers(*v, 2, "scale", o);
        k.scaleX = p[0];
        k.scaleY = p[1];
    }
    if (auto* v = MoldJson::optional(o, "skew")) {
        auto p = MoldJson::numbers(*v, 2, "skew", o);
        k.skewX = p[0];
        k.skewY = p[1];
    }
    if (auto* v = MoldJson::optional(o, "pivot")) {
        auto p = MoldJson::numbers(*v, 2, "pivot", o);
        k.pivotX = p[0];
        k.pivotY = p[1];
    }
    if (auto* v = MoldJson::optional(o, "alpha")) k.alpha = MoldJson::number(*v, "alpha", o);
    if (auto* v = MoldJson::optional(o, "visible")) k.visible = MoldJson::boolean(*v, "visible", o);
    if (auto* v = MoldJson::optional(o, "ease")) k.ease = MoldJson::number(*v, "ease", o);
    if (auto* v = MoldJson::optional(o, "tweened")) k.tweened = MoldJson::boolean(*v, "tweened", o);
    if (auto* v = MoldJson::optional(o, "label")) k.label = MoldJson::text(*v, "label", o);
    return k;
}

}  // namespace quorvale::flump
