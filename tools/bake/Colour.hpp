#pragma once

#include <string>

namespace quorvale::bake {

// A straight (not premultiplied) RGBA colour with components from 0 to 1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa" (hexadecimal, either case); throws BakeError naming where otherwise.
    static Colour parse(const std::string& text, const std::string& where);
};

}  // namespace quorvale::bake
