#pragma once

#include <string>

namespace quorvale {

// Swipe directions: the keys that swipe schemes give their sectors.
class GestureDirection {
public:
    static inline const std::string LEFT = "left";
    static inline const std::string RIGHT = "right";
    static inline const std::string TOP = "top";
    static inline const std::string BOTTOM = "bottom";
    static inline const std::string BOTTOM_LEFT = "bottom_left";
    static inline const std::string BOTTOM_RIGHT = "bottom_right";
    static inline const std::string TOP_RIGHT = "top_right";
    static inline const std::string TOP_LEFT = "top_left";
};

}  // namespace quorvale
