#pragma once

#include <string>
#include <string_view>

namespace quorvale::engine {

// The contact of a moving box with the level, seen from the box. The engine works with the enum; the
// strings are what the view, the telemetry and the level scripts read.
enum class Contact { None, Down, Up, Left, Right, Full, Lantern };

// The ninja's commanded direction and its facing (facing only takes Left and Right).
enum class Direction { None, Up, Down, Left, Right, LeftJump, RightJump };

const std::string& contactName(Contact contact);
// Contact::None for a text that names no contact.
Contact contactFromName(std::string_view name);

const std::string& directionName(Direction direction);
// Direction::None for a text that names no direction.
Direction directionFromName(std::string_view name);

// Whether the direction's text contains the other's: "direction_left" is contained in itself and in
// "direction_left_jump", "direction_right" likewise.
bool directionContains(Direction direction, Direction part);

// The string constants, for code that speaks in texts.
struct Directions {
    static inline const std::string DIRECTION_NONE = "direction_none";
    static inline const std::string DIRECTION_UP = "direction_up";
    static inline const std::string DIRECTION_DOWN = "direction_down";
    static inline const std::string DIRECTION_LEFT = "direction_left";
    static inline const std::string DIRECTION_RIGHT = "direction_right";
    static inline const std::string DIRECTION_LEFT_JUMP = "direction_left_jump";
    static inline const std::string DIRECTION_RIGHT_JUMP = "direction_right_jump";
};

struct ContactTypes {
    static inline const std::string TYPE_NONE = "collision_type_none";
    static inline const std::string TYPE_DOWN = "collision_type_down";
    static inline const std::string TYPE_UP = "collision_type_up";
    static inline const std::string TYPE_LEFT = "collision_type_left";
    static inline const std::string TYPE_RIGHT = "collision_type_right";
    static inline const std::string TYPE_FULL = "collision_type_full";
    static inline const std::string TYPE_LANTERN = "collision_type_lantern";
};

}  // namespace quorvale::engine
