/*
 * Plain 2D vector arithmetic on doubles; each operator returns a new value and leaves its operands
 * alone.
 */
#pragma once

#include <cmath>

namespace quorvale::platform {

// A position or offset in some display object's coordinate space.
struct Point {
    double x = 0.0;
    double y = 0.0;

    constexpr Point() = default;
    constexpr Point(double px, double py) : x(px), y(py) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double s) const { return {x * s, y * s}; }
    // Compares exactly, so coordinates that differ by a rounding error are unequal.
    constexpr bool operator==(const Point& o) const = default;
    // std::hypot avoids overflow in the intermediate squares.
    double length() const { return std::hypot(x, y); }
    static double distance(const Point& a, const Point& b) { return (a - b).length(); }
};

}  // namespace quorvale::platform
