#pragma once

#include <string>

namespace quorvale {

// States of a gesture detector. Only the swipe detectors act on one ("end" stops their per-frame
// recognition); for the others the state is bookkeeping. "none" is never assigned.
class GestureStateType {
public:
    static inline const std::string BEGAN = "began";
    static inline const std::string RECOGNIZED = "recognized";
    static inline const std::string FAIL = "fail";
    static inline const std::string NONE = "none";
    static inline const std::string END = "end";
};

}  // namespace quorvale
