// Constants of the geometry and colour types.
#include "engine/base/Types.h"

#include <algorithm>

namespace eng {

// Gives the shared geometry, colour and blend constants their definitions and computes rectangle
// unions. The constants are built from literal values, so they are ready before any dynamic
// initialisation of other globals runs.
const Vec2 Vec2::ZERO(0, 0);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0, 0);
const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);

Rect Rect::unionWithRect(const Rect& o) const {
    // Skipping empty operands lets a caller start from Rect::ZERO and add rectangles without
    // pulling the origin into the result. Two empty operands give o.
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    // The result also covers any gap: (0, 0, 10, 10) with (20, 5, 10, 10) reaches from (0, 0) to
    // (30, 15), giving (0, 0, 30, 15).
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GRAY(166, 166, 166);
const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::TRANSPARENT(0, 0, 0, 0);

const BlendFunc BlendFunc::DISABLE{1, 0};
const BlendFunc BlendFunc::ADDITIVE{0x302, 1};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x303};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x302, 0x303};

}  // namespace eng
