#pragma once

#include <string>

namespace quorvale {

// The kinds of first-use hint, and the step ids of the level's hint boxes that show them.
struct GestureHintType {
    static inline const std::string LEFT = "left";
    static inline const std::string RIGHT = "right";
    static inline const std::string UP = "up";
    static inline const std::string DOWN = "down";
    static inline const std::string WALL_JUMP = "wall_jump";
    static inline const std::string WALL_CLIMB = "wall_climb";
    static inline const std::string TAP = "tap";
    static inline const std::string CLOSE = "close";
    static inline const std::string SHADOW = "shadow";

    // "fueStep1" right, "fueStep2" down, "fueStep3" left, "fueStep4" up, "fueStepWallJump" and
    // "fueStepWallJump2" wall_jump, "fueStepWallClimb" wall_climb, "fueStepTap" tap, "fueStepShadow"
    // shadow; any other id ("-1", "hideFUE", ...) close.
    static const std::string& fromStepId(const std::string& stepId);
};

}  // namespace quorvale
