/*
 * Looks up the hint kind for a step id in a table built on the first call.
 */
#include "play/hints/GestureHintType.hpp"

#include <map>

namespace quorvale {

const std::string& GestureHintType::fromStepId(const std::string& stepId) {
    // The table points at the static strings, so the returned reference stays valid after the
    // call.
    static const std::map<std::string, const std::string*> kinds = {
        {"fueStep1", &RIGHT},
        {"fueStep2", &DOWN},
        {"fueStep3", &LEFT},
        {"fueStep4", &UP},
        {"fueStepWallJump", &WALL_JUMP},
        {"fueStepWallJump2", &WALL_JUMP},
        {"fueStepWallClimb", &WALL_CLIMB},
        {"fueStepTap", &TAP},
        {"fueStepShadow", &SHADOW},
    };
    const auto it = kinds.find(stepId);
    return it != kinds.end() ? *it->second : CLOSE;
}

}  // namespace quorvale
