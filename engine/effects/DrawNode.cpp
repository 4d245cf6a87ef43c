// Shapes of a draw node; the renderer paints them.
#include "engine/effects/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/io/Log.h"
#include "engine/scene/Creation.h"

namespace eng {

// Collects shapes as closed polygons for the renderer to read. Rectangles, dots and segments are
// first turned into corner points and then go through drawPolygon, which checks the point count,
// and addShape, which enforces the shape limit. Shapes accumulate until clear, so a caller that
// redraws each frame must clear first.
DrawNode* DrawNode::create() {
    return finishCreation(new (std::nothrow) DrawNode(), [](DrawNode* n) { return n->init(); });
}

void DrawNode::addShape(Shape shape) {
    if (_shapes.size() >= kMaxShapes) {
        log("DrawNode: more than %zu shapes, ignored", kMaxShapes);
        return;
    }
    _shapes.push_back(std::move(shape));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!points || count < 3) return;
    // The cast is sound because negative counts have already returned above.
    if (static_cast<std::size_t>(count) > kMaxPoints) {
        log("DrawNode: polygon of %d points refused", count);
        return;
    }
    // The points are copied, so the caller's array may go away after the call. A negative border
    // width becomes 0.
    Shape shape{std::vector<Vec2>(points, points + count), fill, std::max(0.0f, borderWidth), border};
    addShape(std::move(shape));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    drawPolygon(points.data(), static_cast<int>(points.size()), fill, borderWidth, border);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners run around the edge; listing them out of order would make the outline cross
    // itself.
    Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPolygon(corners, 4, color, 0, Color4F());
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    // The border is 1 wide and centred on the edge, so it reaches half a unit outside the
    // rectangle.
    drawPolygon(corners, 4, Color4F(), 1, color);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    constexpr int kSides = 32;
    std::vector<Vec2> points;
    points.reserve(kSides);
    for (int i = 0; i < kSides; ++i) {
        // Corner 0 lies to the right of the centre; corner 8 is at a quarter turn, 2 * pi * 8 /
        // 32, straight along +y.
        double angle = 2 * M_PI * i / kSides;
        points.emplace_back(centre.x + radius * static_cast<float>(std::cos(angle)),
                            centre.y + radius * static_cast<float>(std::sin(angle)));
    }
    drawPolygon(points, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float width, const Color4F& color) {
    Vec2 along = (to - from).getNormalized();
    // Half the width at right angles to the segment. From (0,0) to (10,0) with width 4, side is
    // (0,2) and the corners are (0,2), (10,2), (10,-2) and (0,-2).
    Vec2 side = Vec2(-along.y, along.x) * (width / 2);
    Vec2 corners[4] = {from + side, to + side, to - side, from - side};
    drawPolygon(corners, 4, color, 0, Color4F());
}

void DrawNode::clear() {
    _shapes.clear();
}

Rect DrawNode::getShapesBounds() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Shape& shape : _shapes) {
        for (const Vec2& p : shape.points) {
            // The first point seeds the box; starting from zero would pull the origin into it.
            // Points (2,3) and (-1,5) give origin (-1,3) and size 3 by 2. Border widths are not
            // counted.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect::ZERO;
}

}  // namespace eng
