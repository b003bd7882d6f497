#pragma once

#include <string>

namespace quorvale {

// One row of the story strip: a spacer (empty) or a page (the texture name in screen).
struct CutscenesItem {
    bool empty = false;
    bool play = false;
    std::string screen;
};

// Sizes of the story strip.
struct CutscenesData {
    // A page row's height at asset scale 1.
    static constexpr int IMAGE_HEIGHT_1X = 193;
};

}  // namespace quorvale
