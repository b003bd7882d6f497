#pragma once

#include <string>

namespace quorvale::view {

// The asset-name suffix of a switch or door colour: "Blue", "Red", "Yellow"; "" for any other.
inline std::string colourSuffix(const std::string& color) {
    if (color == "blue") return "Blue";
    if (color == "red") return "Red";
    if (color == "yellow") return "Yellow";
    return {};
}

}  // namespace quorvale::view
