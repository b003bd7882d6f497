/*
 * Supplies the string constant that stands for a horizontal list orientation.
 */
#pragma once

#include <string>

namespace quorvale {

class KivTileListOrientationType {
public:
    static inline const std::string HORIZONTAL = "kivtilelistorientationtype.horizontal";
};

}  // namespace quorvale
