#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.hpp"

namespace quorvale::platform {
class DisplayObjectContainer;
}

namespace quorvale::engine {

// The data of the engine's events that carry a world position (the event names are in
// EngineEvents.hpp).

// {position}: where a scroll was taken.
struct PositionData {
    Vec2 position;
};

// {type, position}: the killed monster's type id and position.
struct MonsterKilledData {
    std::string type;
    Vec2 position;
};

// {stepId, point} and, for a shadow hint with a target, {container, position}.
struct FueStepData {
    std::string stepId;
    Vec2 point{-1, -1};
    std::shared_ptr<platform::DisplayObjectContainer> container;
    std::optional<Vec2> position;
};

}  // namespace quorvale::engine
