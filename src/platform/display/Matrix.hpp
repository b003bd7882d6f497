#pragma once

#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"

namespace quorvale::platform {

// A 2D affine transformation:
//   x' = a·x + c·y + tx
//   y' = b·x + d·y + ty
// concat(m) appends m: the result first applies this matrix, then m. A child's matrix concatenated
// with its parent's therefore maps child coordinates into the grandparent's space.
class Matrix {
public:
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    constexpr Matrix() = default;
    constexpr Matrix(double ma, double mb, double mc, double md, double mtx, double mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians);
    // The full transform of a display object: move the pivot to the origin, scale, skew, rotate and
    // move to (x, y). Skew follows the usual 2D convention: a = sx·cos(ky), b = sx·sin(ky),
    // c = −sy·sin(kx), d = sy·cos(kx), with the rotation added to both skew angles.
    static Matrix compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY, double skewX,
                          double skewY, double rotation);

    void identity() { *this = Matrix(); }
    bool isIdentity() const { return a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0 && tx == 0.0 && ty == 0.0; }

    // this := this followed by m.
    Matrix& concat(const Matrix& m);
    // this followed by m, as a new matrix.
    Matrix then(const Matrix& m) const { return Matrix(*this).concat(m); }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy);
    void rotate(double radians);

    double determinant() const { return a * d - b * c; }
    // Inverts in place. A singular matrix (zero scale) becomes one that maps everything to the origin
    // offset, so callers never divide by zero.
    Matrix& invert();
    Matrix inverted() const { return Matrix(*this).invert(); }

    Point transformPoint(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transformPoint(const Point& p) const { return transformPoint(p.x, p.y); }
    // The vector without the translation.
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;

    bool operator==(const Matrix& o) const = default;
};

}  // namespace quorvale::platform
