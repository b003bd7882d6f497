/*
 * Fills a weapon record from its XML element; the presence of a time attribute, whatever its
 * value, decides between a timed and a counted weapon.
 */
#include "engine/level/SwordConfig.hpp"

#include "engine/core/Numbers.hpp"

namespace quorvale::engine {

void SwordConfig::deserialize(const pugi::xml_node& sword) {
    if (!sword) return;
    key = sword.attribute("key").value();
    texture = sword.attribute("texture").value();
    if (sword.attribute("time")) {
        time = toInt(sword.attribute("time").value());
        isTimed = true;
        hits = 1;
    } else {
        isTimed = false;
        time = -1;
        hits = attrInt(sword, "hit", 1);
    }
}

}  // namespace quorvale::engine
