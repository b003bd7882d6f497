/*
 * Reads one location element and keeps its own copy of the physics part, with the camera size
 * scaled.
 */
#include "engine/level/LevelLocationConfig.hpp"

#include "engine/core/Numbers.hpp"

namespace quorvale::engine {

void LevelLocationConfig::deserialize(const pugi::xml_node& location, double scale) {
    if (!location) return;
    id_ = location.attribute("id").value();
    const pugi::xml_node physics = location.child("physics");
    physics_.reset();
    if (physics) {
        // Copies of this object share the document. Reading again makes a new one, leaving earlier
        // copies intact.
        physics_ = std::make_shared<pugi::xml_document>();
        physics_->append_copy(physics);
    }
    hasCamera_ = physics && physics.attribute("cameraW") && physics.attribute("cameraH");
    // For example, cameraW 400 at scale 2 gives a width of 800.
    camera_ = {0, 0, toInt(physics.attribute("cameraW").value()) * scale,
               toInt(physics.attribute("cameraH").value()) * scale};
}

pugi::xml_node LevelLocationConfig::physicsXML() const { return physics_ ? physics_->first_child() : pugi::xml_node(); }

}  // namespace quorvale::engine
