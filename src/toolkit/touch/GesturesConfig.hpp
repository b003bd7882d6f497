#pragma once

#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace quorvale {

// Where the gestures configuration comes from: the `gestures` element of the game configuration
// "gameConfig". load() is the start-up check: called once when the configuration has been read, it
// installs the swipe schemes and reports every fault then (see SwipeSchemesStorage), so a bad value
// shows at once as a clear message instead of as swipes that never fire. It never throws.
class GesturesConfig {
public:
    static inline const std::string GAME_CONFIG = "gameConfig";
    static inline const std::string GESTURES = "gestures";

    // Checks and installs the element's swipe schemes; answers the faults (empty when none).
    static std::vector<std::string> load(const pugi::xml_node& gestures);
    // The `gestures` child of a game configuration document's root, or an empty node.
    static pugi::xml_node gesturesOf(const pugi::xml_document* gameConfig);
    // The `gestures` element of "gameConfig" as the registry's asset manager holds it, or an empty
    // node when there is no asset manager or no such document.
    static pugi::xml_node fromAssets();
};

}  // namespace quorvale
