// An RGBA8 drawing surface with the primitives of the software renderer: transformed textured and solid
// quads, filled polygons, 1-px lines, coverage masks (text) and a stack of clip masks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/AffineTransform.h"

namespace eng {

// Pixels of a texture: straight-alpha RGBA8, top row first (the layout of Texture2D and PNG files).
struct PixelSource {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    bool valid() const { return rgba && width > 0 && height > 0; }
};

// One byte of coverage per pixel, top row first (the layout of a Font's text mask).
struct CoverageSource {
    const uint8_t* coverage = nullptr;
    int width = 0;
    int height = 0;
};

// How a primitive is coloured: every texel or coverage value is multiplied by `modulate` (colour tint and
// opacity, 0..1), then blended with `blend`. Colours are kept premultiplied inside the canvas, so the
// source factors ONE and SRC_ALPHA both mean "the premultiplied source"; the destination factor
// ONE_MINUS_SRC_ALPHA gives ordinary source-over and ONE gives additive light.
struct Paint {
    Color4F modulate{1, 1, 1, 1};
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

// Coordinates are the scene's: x to the right, y up, pixel (0, 0) at the bottom left; a pixel is covered
// when its centre lies inside a primitive (half-open edges). Textures are sampled at the nearest texel.
class Canvas {
public:
    // Largest side accepted; bigger requests are clamped so that outside sizes cannot exhaust memory.
    static constexpr int kMaxSide = 8192;

    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }

    void clear(const Color4B& colour);
    // Straight-alpha colour of a pixel, y counted from the bottom; transparent outside the canvas.
    Color4B getPixel(int x, int y) const;
    // Straight-alpha RGBA8, top row first, ready for a PNG or a texture.
    std::vector<uint8_t> toRGBA() const;

    // Draws the texel rectangle `texels` (top-down texture coordinates, unrotated size) of `source` over
    // the local rectangle `local`. A rotated frame is stored turned 90° clockwise in its sheet.
    // With `shown`, only the part of the local rectangle inside it is drawn (a loading bar's share).
    void drawTexture(const AffineTransform& toCanvas, const Rect& local, const PixelSource& source,
                     const Rect& texels, bool rotated, const Paint& paint, const Rect* shown = nullptr);
    void fillRect(const AffineTransform& toCanvas, const Rect& local, const Paint& paint);
    // Even-odd fill of a closed polygon given in local coordinates.
    void fillPolygon(const AffineTransform& toCanvas, const std::vector<Vec2>& local, const Paint& paint);
    // Coverage drawn over the local rectangle from localOrigin, width × height local units, one value each.
    void drawCoverage(const AffineTransform& toCanvas, const Vec2& localOrigin, const CoverageSource& source,
                      const Paint& paint);
    // 1-px line between two canvas points (both ends drawn).
    void drawLine(const Vec2& from, const Vec2& to, const Paint& paint);
    // 1-px outline of a transformed local rectangle.
    void strokeRect(const AffineTransform& toCanvas, const Rect& local, const Paint& paint);

    // Stencil mode records where primitives land instead of colouring: a covered pixel whose source alpha
    // is above the threshold becomes opaque. A threshold of 1 or more tests no alpha, so even the clear
    // texels of a drawn quad count (as a stencil buffer without alpha test would).
    void setStencilMode(bool enabled, float alphaThreshold = 1);

    // Clip masks: 0 hides a pixel, anything else lets it through. coverageMask marks the pixels that hold
    // anything (or, inverted, those that hold nothing). A pushed mask is intersected with the one in
    // force; pop restores the previous one.
    std::vector<uint8_t> coverageMask(bool inverted) const;
    void pushClip(const std::vector<uint8_t>& mask);
    void popClip();
    std::size_t clipDepth() const { return _clips.size(); }

private:
    // Premultiplied colour of one pixel to blend, 0..255 each.
    struct Fragment {
        uint32_t r, g, b, a;
    };
    // A paint's modulation as 0..255 factors.
    struct Modulation {
        uint32_t r, g, b, a;
    };
    // The blend functions with a fast path, and the rest done channel by channel.
    enum class BlendMode { OVER, ADD, REPLACE, GENERIC };
    static BlendMode modeOf(const BlendFunc& blend);
    static Modulation modulationOf(const Color4F& modulate);
    static Fragment solidFragment(const Color4F& modulate);
    template <class Shader>
    void rasterQuad(const AffineTransform& toCanvas, const Rect& local, const BlendFunc& blend, Shader shade);
    void blendPixel(int index, const Fragment& f, BlendMode mode, const BlendFunc& blend);
    void blendOther(uint8_t* pixel, const Fragment& f, BlendMode mode, const BlendFunc& blend);
    bool clipSegment(Vec2& a, Vec2& b) const;
    bool clipped(int index) const { return !_clips.empty() && _clips.back()[index] == 0; }

    int _width;
    int _height;
    bool _stencil = false;
    float _stencilThreshold = 1;
    std::vector<uint8_t> _pixels;  // premultiplied RGBA8, bottom row first
    std::vector<std::vector<uint8_t>> _clips;
};

}  // namespace eng
