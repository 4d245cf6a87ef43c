// A node that holds filled polygons, rectangles, dots and segments in its own space (stencils, debug art).
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace eng {

// The shapes are kept in the order drawn and painted by the renderer in that order, filled even-odd,
// with their border (if any) as a band of the border width centred on each edge. Colours are straight
// alpha; the node's opacity multiplies them when drawn.
class DrawNode : public Node {
public:
    // Bounds on what one node keeps, so that a runaway caller cannot exhaust memory.
    static constexpr std::size_t kMaxShapes = 100000;
    static constexpr std::size_t kMaxPoints = 4096;

    struct Shape {
        std::vector<Vec2> points;  // closed polygon, local coordinates
        Color4F fill;
        float borderWidth = 0;
        Color4F border;
    };

    static DrawNode* create();

    // A polygon needs at least 3 points; more than kMaxPoints are refused (logged).
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth = 0,
                     const Color4F& border = Color4F());
    // The rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A filled circle approximated by a 32-gon.
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    // A straight band `width` wide between the two points.
    void drawSegment(const Vec2& from, const Vec2& to, float width, const Color4F& color);
    void clear();

    const std::vector<Shape>& getShapes() const { return _shapes; }
    // The box around every point drawn (Rect::ZERO when empty).
    Rect getShapesBounds() const;

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }

protected:
    DrawNode() = default;

private:
    void addShape(Shape shape);
    std::vector<Shape> _shapes;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
