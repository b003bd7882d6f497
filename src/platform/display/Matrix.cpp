/*
 * Builds, chains and inverts affine transforms, and carries rectangles through them. compose()
 * makes a matrix from an object's position, pivot, scale, skew and rotation; concat() chains
 * matrices, and invert() gives the way back. scale() and rotate() go through concat(), so they
 * also act on the translation already present.
 */
#include "platform/display/Matrix.hpp"

#include <cmath>

namespace quorvale::platform {

Matrix Matrix::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY, double skewX,
                       double skewY, double rotation) {
    Matrix m;
    if (skewX == 0.0 && skewY == 0.0) {
        if (rotation == 0.0) {
            m = Matrix(scaleX, 0, 0, scaleY, 0, 0);
        } else {
            double cs = std::cos(rotation), sn = std::sin(rotation);
            m = Matrix(scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, 0, 0);
        }
    } else {
        m = Matrix(scaleX * std::cos(skewY + rotation), scaleX * std::sin(skewY + rotation),
                   -scaleY * std::sin(skewX + rotation), scaleY * std::cos(skewX + rotation), 0, 0);
    }
    // Solved so that the pivot lands exactly on (x, y): with x 100, pivotX 10 and scaleX 2, tx is
    // 80, and 2 * 10 + 80 gives 100.
    m.tx = x - pivotX * m.a - pivotY * m.c;
    m.ty = y - pivotX * m.b - pivotY * m.d;
    return m;
}

Matrix& Matrix::concat(const Matrix& m) {
    // All six results are computed before any is stored, since later ones still need the old
    // values and m may be this same matrix.
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = c * m.b + d * m.d;
    double ntx = tx * m.a + ty * m.c + m.tx;
    double nty = tx * m.b + ty * m.d + m.ty;
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
    return *this;
}

void Matrix::scale(double sx, double sy) { concat(scaling(sx, sy)); }

void Matrix::rotate(double radians) { concat(rotation(radians)); }

Matrix& Matrix::invert() {
    double det = determinant();
    if (det == 0.0 || !std::isfinite(det)) {
        *this = Matrix(0, 0, 0, 0, -tx, -ty);
        return *this;
    }
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The old translation has to pass through the inverted linear part: for scale 2 and tx 10, itx
    // is -5, so 16 maps back to 3.
    double itx = -(ia * tx + ic * ty);
    double ity = -(ib * tx + id * ty);
    *this = Matrix(ia, ib, ic, id, itx, ity);
    return *this;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    Point pts[4] = {transformPoint(r.left(), r.top()), transformPoint(r.right(), r.top()),
                    transformPoint(r.left(), r.bottom()), transformPoint(r.right(), r.bottom())};
    return Rectangle::bounding(pts, 4);
}

}  // namespace quorvale::platform
