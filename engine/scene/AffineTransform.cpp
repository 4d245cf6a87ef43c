// The 2D affine transform's products, inverse and application to points and boxes.
#include "engine/scene/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Does the arithmetic for 2x3 matrices that move, scale and rotate points. The factory functions
// build simple matrices, operator* chains them, and apply maps points or boxes through the result.
// Going back the other way uses inverse, which relies on isInvertible to avoid dividing by zero.
const AffineTransform AffineTransform::IDENTITY = AffineTransform();

AffineTransform AffineTransform::translation(float x, float y) {
    return {1, 0, 0, 1, x, y};
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}

AffineTransform AffineTransform::rotation(float degreesClockwise) {
    // The sign flips because sine and cosine count counter-clockwise: 90 degrees takes (1, 0) to
    // (0, -1).
    double r = -degreesClockwise * M_PI / 180.0;
    auto c = static_cast<float>(std::cos(r));
    auto s = static_cast<float>(std::sin(r));
    return {c, s, -s, c, 0, 0};
}

Vec2 AffineTransform::apply(const Vec2& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
    // After a rotation any corner can be the extreme one, so all four are mapped. A 10x4 box at
    // the origin turned by 90 degrees spans x 0 to 4 and y -10 to 0.
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::operator*(const AffineTransform& n) const {
    return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
            b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
}

bool AffineTransform::isInvertible() const {
    float det = a * d - b * c;
    // NaN also differs from 0, so the finite test is what rejects it.
    return det != 0 && std::isfinite(det);
}

AffineTransform AffineTransform::inverse() const {
    if (!isInvertible()) return IDENTITY;
    float det = a * d - b * c;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

bool AffineTransform::operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
}

}  // namespace eng
