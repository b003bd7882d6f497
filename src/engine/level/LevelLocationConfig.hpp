#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/core/Geometry.hpp"

namespace quorvale::engine {

// One location of a level file: its id, its `physics` element and its camera size in world units.
class LevelLocationConfig {
public:
    // scale: the asset scale (level units to world units).
    void deserialize(const pugi::xml_node& location, double scale);

    const std::string& id() const { return id_; }
    // The location's `physics` element (a copy the record owns, so it outlives the level file);
    // empty when the location has none.
    pugi::xml_node physicsXML() const;
    const Rect& camera() const { return camera_; }
    // Whether the file gave both camera attributes.
    bool hasCamera() const { return hasCamera_; }

private:
    std::string id_;
    std::shared_ptr<pugi::xml_document> physics_;
    Rect camera_;
    bool hasCamera_ = false;
};

}  // namespace quorvale::engine
