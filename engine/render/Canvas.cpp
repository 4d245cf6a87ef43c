// Scan conversion and blending of the software renderer's surface.
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr unsigned kZero = 0, kOne = 1, kSrcColor = 0x300, kOneMinusSrcColor = 0x301, kSrcAlpha = 0x302,
                   kOneMinusSrcAlpha = 0x303, kDstAlpha = 0x304, kOneMinusDstAlpha = 0x305, kDstColor = 0x306,
                   kOneMinusDstColor = 0x307;

int clampSide(int side) {
    return std::clamp(side, 1, Canvas::kMaxSide);
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// x / 255 rounded, for x in 0 .. 255 * 255.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The factor of one channel; s and d are that channel's premultiplied source and destination values.
float factor(unsigned gl, float s, float sa, float d, float da, bool isSource) {
    switch (gl) {
        case kZero:
            return 0;
        case kOne:
            return 1;
        case kSrcAlpha:
            return isSource ? 1 : sa;  // premultiplied: the source already holds its alpha
        case kOneMinusSrcAlpha:
            return 1 - sa;
        case kSrcColor:
            return s;
        case kOneMinusSrcColor:
            return 1 - s;
        case kDstAlpha:
            return da;
        case kOneMinusDstAlpha:
            return 1 - da;
        case kDstColor:
            return d;
        case kOneMinusDstColor:
            return 1 - d;
        default:
            return isSource ? 1 : 1 - sa;  // unknown constants draw as plain source-over
    }
}

// A finite coordinate as a pixel index kept within [-1, limit], so that far-away geometry (huge scales or
// positions) neither overflows the conversion nor widens the scan beyond the canvas.
int pixelIndex(float v, int limit) {
    return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(limit)));
}

// Half-open range [lo, hi) of steps t for which lo <= start + t*step < hi.
void narrow(float start, float step, float lo, float hi, float& tMin, float& tMax) {
    if (step == 0) {
        if (start < lo || start >= hi) tMax = tMin - 1;
        return;
    }
    float t0 = (lo - start) / step;
    float t1 = (hi - start) / step;
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : _width(clampSide(width)),
      _height(clampSide(height)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0) {}

void Canvas::clear(const Color4B& colour) {
    uint8_t px[4] = {static_cast<uint8_t>(colour.r * colour.a / 255),
                     static_cast<uint8_t>(colour.g * colour.a / 255),
                     static_cast<uint8_t>(colour.b * colour.a / 255), colour.a};
    for (std::size_t i = 0; i < _pixels.size(); i += 4) std::copy(px, px + 4, &_pixels[i]);
}

Color4B Canvas::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B::TRANSPARENT;
    const uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    if (p[3] == 0) return Color4B::TRANSPARENT;
    auto un = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, (v * 255 + p[3] / 2) / p[3])); };
    return Color4B(un(p[0]), un(p[1]), un(p[2]), p[3]);
}

std::vector<uint8_t> Canvas::toRGBA() const {
    std::vector<uint8_t> out(_pixels.size());
    for (int y = 0; y < _height; ++y) {
        uint8_t* row = &out[static_cast<std::size_t>(_height - 1 - y) * _width * 4];
        for (int x = 0; x < _width; ++x) {
            Color4B c = getPixel(x, y);
            row[x * 4] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    return out;
}

void Canvas::setStencilMode(bool enabled, float alphaThreshold) {
    _stencil = enabled;
    _stencilThreshold = alphaThreshold;
}

Canvas::BlendMode Canvas::modeOf(const BlendFunc& blend) {
    const bool premultipliedSource = blend.src == kOne || blend.src == kSrcAlpha;
    if (premultipliedSource && blend.dst == kOneMinusSrcAlpha) return BlendMode::OVER;
    if (premultipliedSource && blend.dst == kOne) return BlendMode::ADD;
    if (premultipliedSource && blend.dst == kZero) return BlendMode::REPLACE;
    return BlendMode::GENERIC;
}

Canvas::Modulation Canvas::modulationOf(const Color4F& m) {
    return {toByte(m.r), toByte(m.g), toByte(m.b), toByte(m.a)};
}

Canvas::Fragment Canvas::solidFragment(const Color4F& m) {
    const uint32_t a = toByte(m.a);
    return {div255(toByte(m.r) * a), div255(toByte(m.g) * a), div255(toByte(m.b) * a), a};
}

// Kept small so that it inlines into the scan loops; the rarer blends go through blendOther.
inline void Canvas::blendPixel(int index, const Fragment& f, BlendMode mode, const BlendFunc& blend) {
    if (clipped(index)) return;
    uint8_t* p = &_pixels[static_cast<std::size_t>(index) * 4];
    if (mode != BlendMode::OVER || _stencil) return blendOther(p, f, mode, blend);
    if (f.a == 0) return;
    const uint32_t keep = 255 - f.a;
    const uint32_t a = f.a + div255(p[3] * keep);
    p[0] = static_cast<uint8_t>(std::min(a, f.r + div255(p[0] * keep)));
    p[1] = static_cast<uint8_t>(std::min(a, f.g + div255(p[1] * keep)));
    p[2] = static_cast<uint8_t>(std::min(a, f.b + div255(p[2] * keep)));
    p[3] = static_cast<uint8_t>(a);
}

void Canvas::blendOther(uint8_t* p, const Fragment& f, BlendMode mode, const BlendFunc& blend) {
    if (_stencil) {
        if (_stencilThreshold >= 1 || f.a > _stencilThreshold * 255) p[0] = p[1] = p[2] = p[3] = 255;
        return;
    }
    if (mode == BlendMode::ADD) {
        const uint32_t a = std::min<uint32_t>(255, p[3] + f.a);
        p[0] = static_cast<uint8_t>(std::min(a, p[0] + f.r));
        p[1] = static_cast<uint8_t>(std::min(a, p[1] + f.g));
        p[2] = static_cast<uint8_t>(std::min(a, p[2] + f.b));
        p[3] = static_cast<uint8_t>(a);
        return;
    }
    if (mode == BlendMode::REPLACE) {
        p[0] = static_cast<uint8_t>(f.r), p[1] = static_cast<uint8_t>(f.g), p[2] = static_cast<uint8_t>(f.b);
        p[3] = static_cast<uint8_t>(f.a);
        return;
    }
    const float d[4] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    const float src[4] = {f.r / 255.0f, f.g / 255.0f, f.b / 255.0f, f.a / 255.0f};
    float out[4];
    for (int ch = 0; ch < 4; ++ch) {
        float sf = factor(blend.src, src[ch], src[3], d[ch], d[3], true);
        float df = factor(blend.dst, src[ch], src[3], d[ch], d[3], false);
        out[ch] = std::clamp(src[ch] * sf + d[ch] * df, 0.0f, 1.0f);
    }
    for (int ch = 0; ch < 3; ++ch) out[ch] = std::min(out[ch], out[3]);  // stay a valid premultiplied colour
    for (int ch = 0; ch < 4; ++ch) p[ch] = toByte(out[ch]);
}

// Visits the canvas pixels whose centres fall inside the transformed local rectangle and blends what the
// shader gives for the local point under each centre.
template <class Shader>
void Canvas::rasterQuad(const AffineTransform& toCanvas, const Rect& local, const BlendFunc& blend,
                        Shader shade) {
    if (!toCanvas.isInvertible() || local.size.width <= 0 || local.size.height <= 0) return;
    Vec2 corners[4] = {toCanvas.apply(local.origin), toCanvas.apply({local.getMaxX(), local.getMinY()}),
                       toCanvas.apply({local.getMaxX(), local.getMaxY()}),
                       toCanvas.apply({local.getMinX(), local.getMaxY()})};
    float minY = corners[0].y, maxY = corners[0].y, minX = corners[0].x, maxX = corners[0].x;
    for (const Vec2& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    int y0 = std::max(0, pixelIndex(std::floor(minY), _height));
    int y1 = std::min(_height - 1, pixelIndex(std::ceil(maxY), _height));
    int x0 = std::max(0, pixelIndex(std::floor(minX), _width));
    int x1 = std::min(_width - 1, pixelIndex(std::ceil(maxX), _width));
    if (x0 > x1 || y0 > y1) return;
    const AffineTransform inv = toCanvas.inverse();
    const BlendMode mode = modeOf(blend);
    for (int y = y0; y <= y1; ++y) {
        Vec2 start = inv.apply({x0 + 0.5f, y + 0.5f});
        float tMin = 0, tMax = static_cast<float>(x1 - x0 + 1);
        narrow(start.x, inv.a, local.getMinX(), local.getMaxX(), tMin, tMax);
        narrow(start.y, inv.b, local.getMinY(), local.getMaxY(), tMin, tMax);
        if (!(tMin <= tMax)) continue;  // also skips a row where the steps are not numbers
        const float span = static_cast<float>(x1 - x0);
        int first = static_cast<int>(std::floor(std::clamp(tMin, 0.0f, span))) - 1;
        int last = std::min(x1 - x0, static_cast<int>(std::ceil(std::clamp(tMax, 0.0f, span))) + 1);
        first = std::max(0, first);
        for (int t = first; t <= last; ++t) {
            float u = start.x + inv.a * t, v = start.y + inv.b * t;
            if (u < local.getMinX() || u >= local.getMaxX() || v < local.getMinY() || v >= local.getMaxY())
                continue;
            Fragment f;
            if (shade(u, v, f)) blendPixel(y * _width + x0 + t, f, mode, blend);
        }
    }
}

void Canvas::drawTexture(const AffineTransform& toCanvas, const Rect& local, const PixelSource& source,
                         const Rect& texels, bool rotated, const Paint& paint, const Rect* shown) {
    if (!source.valid() || !(local.size.width > 0) || !(local.size.height > 0)) return;
    Rect area = local;
    if (shown) {
        float minX = std::max(local.getMinX(), shown->getMinX()),
              maxX = std::min(local.getMaxX(), shown->getMaxX());
        float minY = std::max(local.getMinY(), shown->getMinY()),
              maxY = std::min(local.getMaxY(), shown->getMaxY());
        if (maxX <= minX || maxY <= minY) return;
        area = Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // Texel coordinates are affine in the local point: tx = ax·u + bx·v + cx, ty = ay·u + by·v + cy.
    const float su = 1 / local.size.width, sv = 1 / local.size.height;
    float ax, bx, cx, ay, by, cy;
    if (rotated) {
        ax = 0, bx = texels.size.height * sv, cx = texels.getMinX() - local.getMinY() * bx;
        ay = texels.size.width * su, by = 0, cy = texels.getMinY() - local.getMinX() * ay;
    } else {
        ax = texels.size.width * su, bx = 0, cx = texels.getMinX() - local.getMinX() * ax;
        ay = 0, by = -texels.size.height * sv,
        cy = texels.getMinY() + texels.size.height - local.getMinY() * by;
    }
    for (float k : {ax, bx, cx, ay, by, cy})
        if (!std::isfinite(k)) return;  // a rectangle too thin to map texels onto
    const Modulation m = modulationOf(paint.modulate);
    const bool plain = m.r == 255 && m.g == 255 && m.b == 255 && m.a == 255;
    // Clear texels change nothing under these blends, except in a stencil, where every covered pixel counts.
    const BlendMode mode = modeOf(paint.blend);
    const bool skipClear = !_stencil && (mode == BlendMode::OVER || mode == BlendMode::ADD);
    const int maxX = source.width - 1, maxY = source.height - 1;
    rasterQuad(toCanvas, area, paint.blend, [&](float u, float v, Fragment& f) {
        const int ix = std::clamp(static_cast<int>(ax * u + bx * v + cx), 0, maxX);
        const int iy = std::clamp(static_cast<int>(ay * u + by * v + cy), 0, maxY);
        const uint8_t* t = source.rgba + (static_cast<std::size_t>(iy) * source.width + ix) * 4;
        if (t[3] == 0 && skipClear) return false;
        if (plain) {
            f = {div255(t[0] * t[3]), div255(t[1] * t[3]), div255(t[2] * t[3]), t[3]};
            return true;
        }
        const uint32_t a = div255(t[3] * m.a);
        f = {div255(div255(t[0] * m.r) * a), div255(div255(t[1] * m.g) * a), div255(div255(t[2] * m.b) * a),
             a};
        return true;
    });
}

void Canvas::fillRect(const AffineTransform& toCanvas, const Rect& local, const Paint& paint) {
    const Fragment solid = solidFragment(paint.modulate);
    rasterQuad(toCanvas, local, paint.blend, [&](float, float, Fragment& f) {
        f = solid;
        return true;
    });
}

void Canvas::drawCoverage(const AffineTransform& toCanvas, const Vec2& localOrigin,
                          const CoverageSource& source, const Paint& paint) {
    if (!source.coverage || source.width <= 0 || source.height <= 0) return;
    const Modulation m = modulationOf(paint.modulate);
    Rect local(localOrigin, Size(static_cast<float>(source.width), static_cast<float>(source.height)));
    rasterQuad(toCanvas, local, paint.blend, [&](float u, float v, Fragment& f) {
        const int col = std::clamp(static_cast<int>(u - local.getMinX()), 0, source.width - 1);
        const int row = std::clamp(static_cast<int>(local.getMaxY() - v), 0, source.height - 1);
        const uint8_t c = source.coverage[static_cast<std::size_t>(row) * source.width + col];
        if (c == 0) return false;
        const uint32_t a = div255(c * m.a);
        f = {div255(m.r * a), div255(m.g * a), div255(m.b * a), a};
        return true;
    });
}

void Canvas::fillPolygon(const AffineTransform& toCanvas, const std::vector<Vec2>& local,
                         const Paint& paint) {
    if (local.size() < 3) return;
    std::vector<Vec2> pts;
    pts.reserve(local.size());
    float minY = 1e30f, maxY = -1e30f;
    for (const Vec2& p : local) {
        pts.push_back(toCanvas.apply(p));
        if (!std::isfinite(pts.back().x) || !std::isfinite(pts.back().y)) return;
        minY = std::min(minY, pts.back().y);
        maxY = std::max(maxY, pts.back().y);
    }
    const Fragment solid = solidFragment(paint.modulate);
    const BlendMode mode = modeOf(paint.blend);
    int y0 = std::max(0, pixelIndex(std::floor(minY), _height));
    int y1 = std::min(_height - 1, pixelIndex(std::ceil(maxY), _height));
    std::vector<float> crossings;
    for (int y = y0; y <= y1; ++y) {
        float cy = y + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vec2& p = pts[i];
            const Vec2& q = pts[(i + 1) % pts.size()];
            if ((p.y <= cy) != (q.y <= cy)) crossings.push_back(p.x + (cy - p.y) / (q.y - p.y) * (q.x - p.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixel centres x + 0.5 in [from, to).
            const float right = static_cast<float>(_width) + 1;
            int first =
                std::max(0, static_cast<int>(std::ceil(std::clamp(crossings[i], -1.0f, right) - 0.5f)));
            int last =
                std::min(_width - 1,
                         static_cast<int>(std::ceil(std::clamp(crossings[i + 1], -1.0f, right) - 0.5f)) - 1);
            for (int x = first; x <= last; ++x) blendPixel(y * _width + x, solid, mode, paint.blend);
        }
    }
}

void Canvas::drawLine(const Vec2& from, const Vec2& to, const Paint& paint) {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    Vec2 a = from, b = to;
    if (!clipSegment(a, b)) return;
    const Fragment solid = solidFragment(paint.modulate);
    const BlendMode mode = modeOf(paint.blend);
    long x = std::lround(std::floor(a.x)), y = std::lround(std::floor(a.y));
    const long x1 = std::lround(std::floor(b.x)), y1 = std::lround(std::floor(b.y));
    const long dx = std::labs(x1 - x), dy = -std::labs(y1 - y);
    const long sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    long err = dx + dy;
    for (long steps = 0; steps <= std::max(dx, -dy); ++steps) {
        if (x >= 0 && y >= 0 && x < _width && y < _height)
            blendPixel(static_cast<int>(y * _width + x), solid, mode, paint.blend);
        if (x == x1 && y == y1) break;
        long e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// Cuts the segment to the canvas (Liang-Barsky), so that the pixel walk stays as short as the canvas.
bool Canvas::clipSegment(Vec2& a, Vec2& b) const {
    float t0 = 0, t1 = 1;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x, _width - a.x, a.y, _height - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        float r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    Vec2 start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

void Canvas::strokeRect(const AffineTransform& toCanvas, const Rect& local, const Paint& paint) {
    Vec2 c[4] = {toCanvas.apply(local.origin), toCanvas.apply({local.getMaxX(), local.getMinY()}),
                 toCanvas.apply({local.getMaxX(), local.getMaxY()}),
                 toCanvas.apply({local.getMinX(), local.getMaxY()})};
    Vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    // Pull each corner half a pixel inwards so that the outline lies on the quad's own edge pixels.
    for (Vec2& p : c) {
        p.x += p.x < centre.x ? 0.5f : (p.x > centre.x ? -0.5f : 0);
        p.y += p.y < centre.y ? 0.5f : (p.y > centre.y ? -0.5f : 0);
    }
    for (int i = 0; i < 4; ++i) drawLine(c[i], c[(i + 1) % 4], paint);
}

std::vector<uint8_t> Canvas::coverageMask(bool inverted) const {
    std::vector<uint8_t> mask(static_cast<std::size_t>(_width) * _height);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = ((_pixels[i * 4 + 3] != 0) != inverted) ? 255 : 0;
    return mask;
}

void Canvas::pushClip(const std::vector<uint8_t>& mask) {
    std::vector<uint8_t> next(static_cast<std::size_t>(_width) * _height, 0);
    std::size_t n = std::min(next.size(), mask.size());
    for (std::size_t i = 0; i < n; ++i) next[i] = mask[i] != 0 && !clipped(static_cast<int>(i)) ? 255 : 0;
    _clips.push_back(std::move(next));
}

void Canvas::popClip() {
    if (!_clips.empty()) _clips.pop_back();
}

}  // namespace eng
