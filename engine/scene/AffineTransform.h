// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
#pragma once

#include "engine/base/Types.h"

namespace eng {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float aa, float ab, float ac, float ad, float atx, float aty)
        : a(aa), b(ab), c(ac), d(ad), tx(atx), ty(aty) {}

    static const AffineTransform IDENTITY;

    static AffineTransform translation(float x, float y);
    static AffineTransform scaling(float sx, float sy);
    // Clockwise by the given degrees, as seen with y pointing up.
    static AffineTransform rotation(float degreesClockwise);

    Vec2 apply(const Vec2& p) const;
    // The axis-aligned box around the four transformed corners.
    Rect apply(const Rect& r) const;

    // Matrix product: (m * n).apply(p) == m.apply(n.apply(p)), so n acts first.
    AffineTransform operator*(const AffineTransform& n) const;
    // The identity when the transform cannot be inverted (a zero scale).
    AffineTransform inverse() const;
    bool isInvertible() const;
    bool operator==(const AffineTransform& o) const;
};

}  // namespace eng
