#pragma once

#include "platform/display/Point.hpp"

namespace quorvale::platform {

// An axis-aligned rectangle: top-left corner and size. A rectangle with no positive area is empty.
struct Rectangle {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    constexpr Rectangle() = default;
    constexpr Rectangle(double rx, double ry, double w, double h) : x(rx), y(ry), width(w), height(h) {}

    constexpr double left() const { return x; }
    constexpr double top() const { return y; }
    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr bool isEmpty() const { return !(width > 0.0 && height > 0.0); }
    constexpr bool operator==(const Rectangle& o) const = default;

    // Left and top edges are inside, right and bottom edges are not.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool contains(const Point& p) const { return contains(p.x, p.y); }

    // The overlap of both; empty (zero size) when they do not overlap.
    Rectangle intersection(const Rectangle& other) const;
    bool intersects(const Rectangle& other) const { return !intersection(other).isEmpty(); }
    // The smallest rectangle holding both. An empty operand is ignored.
    Rectangle united(const Rectangle& other) const;
    // The rectangle spanned by a set of points.
    static Rectangle bounding(const Point* points, int count);
};

}  // namespace quorvale::platform
