#pragma once

namespace quorvale::engine {

// A point or a vector in world units (y grows downward).
struct Vec2 {
    double x = 0;
    double y = 0;

    bool operator==(const Vec2&) const = default;
};

// An axis-aligned box: left x, top y, width, height (y grows downward).
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }

    bool operator==(const Rect&) const = default;

    // Boxes intersect when they overlap with a positive width and a positive height: boxes that only
    // touch along an edge or at a corner do not.
    bool intersects(const Rect& other) const {
        const double l = x > other.x ? x : other.x;
        const double t = y > other.y ? y : other.y;
        const double r = right() < other.right() ? right() : other.right();
        const double b = bottom() < other.bottom() ? bottom() : other.bottom();
        return r > l && b > t;
    }
    // The overlap: the larger left and top, the smaller right and bottom (meaningful when they intersect).
    Rect intersection(const Rect& other) const {
        const double l = x > other.x ? x : other.x;
        const double t = y > other.y ? y : other.y;
        const double r = right() < other.right() ? right() : other.right();
        const double b = bottom() < other.bottom() ? bottom() : other.bottom();
        return {l, t, r - l, b - t};
    }
    // Other lies inside this box; edges may coincide.
    bool containsRect(const Rect& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }
    // Half-open: the left and top edges are inside, the right and bottom edges are not.
    bool containsPoint(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};

}  // namespace quorvale::engine
