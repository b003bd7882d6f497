#pragma once

#include <string>

namespace quorvale {

// Ids of the swipe schemes the in-level controls apply. The lists use "rageList" besides these.
class SchemeDataType {
public:
    static inline const std::string DEFAULT = "default";
    static inline const std::string SLIDE_ON_LEFT_WALL = "slideOnLeftWall";
    static inline const std::string SLIDE_ON_RIGHT_WALL = "slideOnRightWall";
    static inline const std::string HANGING_LANTERN = "hanging";
    static inline const std::string MID_AIR = "midAir";  // never applied
    static inline const std::string RAGE_LIST = "rageList";
};

}  // namespace quorvale
