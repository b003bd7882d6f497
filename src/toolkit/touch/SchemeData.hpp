#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace quorvale {

// One sector entry of a swipe scheme: the whole degrees from..to (both included, 0 to 360, counted
// counter-clockwise from the right with y up) stand for the direction key, and a movement must cover
// at least distance pixels (at the reference density and the target frame time) in one frame.
// velocity is read and has no effect.
struct SchemeSector {
    int from = 0;
    int to = 0;
    std::string key;
    double distance = 0.0;
    double velocity = 0.0;
};

// One swipe scheme, read from a `swipe` element: its id and the sector entries of the JSON text in its
// `scheme` attribute ({"json": [{"from", "to", "key", "distance", "velocity"}, ...]}).
class SchemeData {
public:
    // Reads the element; a null element is ignored. A scheme text that is not valid JSON, has no
    // "json" array, or holds an entry that is not an object with numeric from, to and distance (from
    // and to within 0..360 once cut to whole numbers) and a text key, is a configuration fault: the
    // answer describes it, the sectors stay empty, nothing is thrown.
    std::optional<std::string> deserialize(const pugi::xml_node& swipe);

    const std::string& id() const { return id_; }
    const std::vector<SchemeSector>& scheme() const { return scheme_; }

private:
    std::string id_;
    std::vector<SchemeSector> scheme_;
};

}  // namespace quorvale
