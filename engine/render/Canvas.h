// An RGBA8 drawing surface with the primitives of the software renderer: transformed textured and solid
// quads, filled polygons, 1-px lines, coverage masks (text) and a stack of clip masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/AffineTransform.h"

namespace eng {

// Pixels of a texture, top row first (the layout of Texture2D and PNG files): straight-alpha RGBA8 bytes,
// or, when `premultiplied` is set, the same texels premultiplied and packed four bytes (R, G, B, A in
// memory order) to a word, which is what the fast paths read; Texture2D keeps both.
struct PixelSource {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    const uint32_t* premultiplied = nullptr;
    bool valid() const { return (rgba || premultiplied) && width > 0 && height > 0; }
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
//
// Drawing is by scanlines: each primitive is cut into one span per row (exactly the pixels whose centres
// it covers), each span is cut by the clip in force, and texel coordinates are stepped in fixed point
// along the span. Source-over of packed premultiplied words stores opaque texels directly and skips clear
// ones.
class Canvas {
public:
    // Largest side accepted; bigger requests are clamped so that outside sizes cannot exhaust memory.
    static constexpr int kMaxSide = 8192;

    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }

    // Premultiplies `count` straight-alpha RGBA8 texels into packed words (the PixelSource::premultiplied
    // form); each channel becomes round(channel × alpha / 255).
    static void premultiplyPixels(const uint8_t* rgba, std::size_t count, uint32_t* out);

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
    // The blend functions with a fast path, and the rest done channel by channel.
    enum class BlendMode { OVER, ADD, REPLACE, GENERIC };
    // A clip: the mask (0 hides a pixel) and the same as runs of visible pixels, row by row.
    struct Clip {
        std::vector<uint8_t> mask;
        std::vector<uint32_t> rowStart;         // runs of row y: runs[rowStart[y] .. rowStart[y + 1])
        std::vector<std::pair<int, int>> runs;  // [first, end) columns
    };
    // The texel under a canvas pixel centre (px, py): x = xx·px + xy·py + x0, y likewise.
    struct TexelMap {
        double xx, xy, x0, yx, yy, y0;
    };
    static BlendMode modeOf(const BlendFunc& blend);
    static Fragment solidFragment(const Color4F& modulate);
    // Calls span(row, y, first, end) for every run of covered, unclipped pixels of the transformed local
    // rectangle, row by row; row points at the canvas row y.
    template <class Span>
    void forEachSpan(const AffineTransform& toCanvas, const Rect& local, Span span);
    template <class Span>
    void forEachUprightSpan(const AffineTransform& inv, const Rect& local, int x0, int x1, int y0, int y1,
                            Span& span);
    // Cuts [first, end) of row y by the clip in force.
    template <class Span>
    void clipSpan(int y, int first, int end, Span& span);
    // Draws a sampled primitive: fetch(u32& fragment) gives the next texel's premultiplied fragment along
    // the span (false to leave the pixel alone); fetchers are made per span by makeFetch(px, py, count).
    template <class MakeFetch>
    void drawSampled(const AffineTransform& toCanvas, const Rect& local, const BlendFunc& blend,
                     MakeFetch makeFetch);
    void blendPixel(int index, const Fragment& f, BlendMode mode, const BlendFunc& blend);
    void blendOther(uint8_t* pixel, const Fragment& f, BlendMode mode, const BlendFunc& blend);
    void blendSolidSpan(uint32_t* row, int first, int end, uint32_t solid, BlendMode mode,
                        const BlendFunc& blend);
    bool clipSegment(Vec2& a, Vec2& b) const;
    bool clipped(int index) const { return !_clips.empty() && _clips.back().mask[index] == 0; }

    int _width;
    int _height;
    bool _stencil = false;
    float _stencilThreshold = 1;
    std::vector<uint32_t> _pixels;  // premultiplied, packed as PixelSource::premultiplied, bottom row first
    std::vector<Clip> _clips;
    std::vector<Vec2> _polygon;       // scratch of fillPolygon
    std::vector<float> _crossings;    // scratch of fillPolygon
    std::vector<uint32_t> _straight;  // scratch: a straight-alpha source premultiplied for one draw
    // The fragment of each coverage value in the colour of the last coverage drawn (packed, RGBA bytes).
    uint32_t _coverageTable[256] = {};
    uint32_t _coverageColour = 0;
    bool _coverageTableMade = false;
};

}  // namespace eng
