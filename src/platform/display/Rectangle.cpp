/*
 * Combines rectangles by their edges, then turns the edges back into a corner and a size.
 */
#include "platform/display/Rectangle.hpp"

#include <algorithm>

namespace quorvale::platform {

Rectangle Rectangle::intersection(const Rectangle& other) const {
    double l = std::max(left(), other.left());
    double t = std::max(top(), other.top());
    double r = std::min(right(), other.right());
    double b = std::min(bottom(), other.bottom());
    // Rectangles that merely touch count as apart, and the size is set to zero so it never goes
    // negative. (0, 0, 10, 10) with (6, 4, 10, 10) goes on to give (6, 4, 4, 6).
    if (r <= l || b <= t) return Rectangle(l, t, 0.0, 0.0);
    return Rectangle(l, t, r - l, b - t);
}

Rectangle Rectangle::united(const Rectangle& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    double l = std::min(left(), other.left());
    double t = std::min(top(), other.top());
    double r = std::max(right(), other.right());
    double b = std::max(bottom(), other.bottom());
    return Rectangle(l, t, r - l, b - t);
}

Rectangle Rectangle::bounding(const Point* points, int count) {
    // Without points there is nothing to start the minimum and maximum from.
    if (count <= 0) return {};
    double l = points[0].x, r = points[0].x, t = points[0].y, b = points[0].y;
    for (int i = 1; i < count; ++i) {
        l = std::min(l, points[i].x);
        r = std::max(r, points[i].x);
        t = std::min(t, points[i].y);
        b = std::max(b, points[i].y);
    }
    return Rectangle(l, t, r - l, b - t);
}

}  // namespace quorvale::platform
