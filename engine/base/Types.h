// Points, sizes, rectangles, colours and blend functions.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// Small value types for 2D geometry, colours and blending, which own no resources and can be
// copied freely. A Rect combines a Vec2 origin with a Size, and its edge getters feed the
// containment, intersection and union tests. Comparison is exact, floats included, so results of
// different calculations may differ by rounding. Nothing here checks or clamps values on
// construction.
struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: the components then become infinite or NaN.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing: (3, 4) gives 25, to be held against a squared
    // limit, where length gives 5.
    float lengthSquared() const { return x * x + y * y; }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    Vec2 getNormalized() const {
        float n = length();
        // The zero vector has no direction and comes back as (0, 0) instead of NaN; (3, 4) becomes
        // (0.6, 0.8).
        return n == 0 ? Vec2() : Vec2(x / n, y / n);
    }

    // Declared only, because the type is still incomplete inside its own body; the definitions are
    // in Types.cpp.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
using Point = Vec2;

// Width and height may be negative here; Rect treats such a size as empty.
struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};

// An axis-aligned rectangle whose origin is the corner with the smallest x and y as long as the
// size is not negative. For example, (10, 20, 30, 40) spans x 10 to 40 and y 20 to 60, with its
// middle at (25, 40).
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    // One side of zero or less is enough, so a 5 by 0 line counts as empty.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        // Does not ask isEmpty: a zero-sized rectangle still contains its origin, while a negative
        // width or height contains nothing. Two rectangles sharing an edge both contain the points
        // on it.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges meet; an empty rectangle meets nothing.
    bool intersectsRect(const Rect& o) const {
        if (isEmpty() || o.isEmpty()) return false;
        // Looks for a gap on either axis and negates the answer. With (0, 0, 10, 10), a rectangle
        // starting at x = 10 still meets it since 10 < 10 is false; one starting at x = 11 does
        // not.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both; an empty operand is ignored.
    Rect unionWithRect(const Rect& o) const;

    static const Rect ZERO;
};

// An opaque colour in bytes; the default is black.
struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Color3B() = default;
    // Arguments are narrowed to 8 bits, so a variable holding 256 arrives as 0 rather than 255;
    // clamp before calling.
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

// A byte colour with alpha. The default is all zero and so equals TRANSPARENT, not BLACK, whose
// alpha is 255.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, BLACK, TRANSPARENT;
};

// Float components are stored as given, with no clamping and no conversion to or from the byte
// colours.
struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Source and destination factors with the usual GL constant values.
struct BlendFunc {
    // A default-made BlendFunc is (1, 0) and compares equal to DISABLE.
    unsigned int src = 1;
    unsigned int dst = 0;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc DISABLE;                  // (1, 0)
    static const BlendFunc ADDITIVE;                 // (0x302, 1)
    static const BlendFunc ALPHA_PREMULTIPLIED;      // (1, 0x303)
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // (0x302, 0x303)
};

}  // namespace eng
