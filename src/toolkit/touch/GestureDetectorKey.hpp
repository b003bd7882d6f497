#pragma once

#include <string>

namespace quorvale {

// The keys under which a GestureController enters its detectors.
class GestureDetectorKey {
public:
    static inline const std::string BASE = "gesture.base";  // carried by no detector
    static inline const std::string SWIPE = "gesture.swipe";
    static inline const std::string TAP = "gesture.tap";
    static inline const std::string PRESS = "gesture.press";
    static inline const std::string LIFT = "gesture.lift";
};

}  // namespace quorvale
