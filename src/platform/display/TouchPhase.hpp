#pragma once

#include <string>

namespace quorvale::platform {

// The phases a touch goes through: began → moved/stationary … → ended. A mouse over the window with
// no button held is a "hover" touch.
class TouchPhase {
public:
    static inline const std::string BEGAN = "began";
    static inline const std::string MOVED = "moved";
    static inline const std::string STATIONARY = "stationary";
    static inline const std::string ENDED = "ended";
    static inline const std::string HOVER = "hover";
};

}  // namespace quorvale::platform
