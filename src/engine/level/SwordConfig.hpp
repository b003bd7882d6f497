#pragma once

#include <pugixml.hpp>
#include <string>

namespace quorvale::engine {

// One weapon kind of the game configuration's `swords` element.
class SwordConfig {
public:
    // key and texture from their attributes; a `time` attribute makes a timed weapon (seconds) that keeps
    // 1 strike; otherwise `hit` strikes, 1 when the attribute is missing.
    void deserialize(const pugi::xml_node& sword);

    std::string key;
    std::string texture;
    bool isTimed = false;
    int time = -1;
    int hits = 1;
};

}  // namespace quorvale::engine
