// Scan conversion and blending of the software renderer's surface.
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#define DEADHOLM_CANVAS_SSE2 1
#endif

namespace eng {

namespace {

constexpr unsigned kZero = 0, kOne = 1, kSrcColor = 0x300, kOneMinusSrcColor = 0x301, kSrcAlpha = 0x302,
                   kOneMinusSrcAlpha = 0x303, kDstAlpha = 0x304, kOneMinusDstAlpha = 0x305, kDstColor = 0x306,
                   kOneMinusDstColor = 0x307;

// A packed pixel holds R, G, B, A in memory order, so its bytes are the RGBA8 layout whatever the byte
// order; where each channel sits in the word depends on it.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr int kShiftR = 24, kShiftG = 16, kShiftB = 8, kShiftA = 0;
#else
constexpr int kShiftR = 0, kShiftG = 8, kShiftB = 16, kShiftA = 24;
#endif
constexpr uint32_t kAllSet = 0xFFFFFFFFu;
// Fixed-point texel coordinates: 32 fractional bits.
constexpr int kFixedShift = 32;
constexpr double kFixedOne = 4294967296.0;
// Coordinates and steps are kept within these bounds (in texels), far beyond any texture, so that stepping
// along the longest span cannot overflow.
constexpr double kMaxTexelCoordinate = 1073741824.0;  // 2^30
constexpr double kMaxTexelStep = 65536.0;             // 2^16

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

inline uint32_t alphaOf(uint32_t p) {
    return (p >> kShiftA) & 0xFF;
}

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r << kShiftR | g << kShiftG | b << kShiftB | a << kShiftA;
}

// Every byte times k / 255, rounded as div255 rounds, two bytes at a time in 16-bit lanes.
inline uint32_t scalePacked(uint32_t p, uint32_t k) {
    uint32_t even = (p & 0x00FF00FFu) * k + 0x00800080u;
    even = ((even + ((even >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t odd = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    odd = (odd + ((odd >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return even | odd;
}

// Source-over of premultiplied colours: s + d × (1 − s.a). No byte can carry into the next: a premultiplied
// channel never exceeds its alpha, and the sum of the alphas stays within 255.
inline uint32_t overPacked(uint32_t d, uint32_t s) {
    return s + scalePacked(d, 255 - alphaOf(s));
}

inline uint32_t addPacked(uint32_t d, uint32_t s) {
    const uint32_t a = std::min<uint32_t>(255, alphaOf(d) + alphaOf(s));
    auto ch = [&](int shift) { return std::min(a, ((d >> shift) & 0xFF) + ((s >> shift) & 0xFF)); };
    return pack(ch(kShiftR), ch(kShiftG), ch(kShiftB), a);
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

// Half-open range [lo, hi) of steps t for which lo <= start + t*step < hi, estimated with the step's
// reciprocal (the caller trims the estimate with the exact test, so a rounding of the last bit is harmless).
inline void narrow(float start, float step, float reciprocal, float lo, float hi, float& tMin, float& tMax) {
    if (step == 0) {
        if (start < lo || start >= hi) tMax = tMin - 1;
        return;
    }
    float t0 = (lo - start) * reciprocal;
    float t1 = (hi - start) * reciprocal;
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
}

// The estimate [tMin, tMax) of a row's run (numbers, tMin <= tMax) as the pixels [first, last] of 0 ..
// widest, widened by one pixel each way. The bounds are clamped to be non-negative first, so that the
// conversion's truncation is the floor.
inline void widenedRun(float tMin, float tMax, int widest, int& first, int& last) {
    const float w = static_cast<float>(widest);
    const float lo = std::clamp(tMin, 0.0f, w), hi = std::clamp(tMax, 0.0f, w);
    int up = static_cast<int>(hi);
    up += static_cast<float>(up) < hi ? 1 : 0;  // the ceiling
    first = std::max(0, static_cast<int>(lo) - 1);
    last = std::min(widest, up + 1);
}

// The local point under the pixel centre t of a row is (u0 + du·t, v0 + dv·t); it lies inside the local
// rectangle [minU, maxU) × [minV, maxV) on one unbroken run of the row, since it moves monotonically.
struct RowTest {
    float u0, du, v0, dv, minU, maxU, minV, maxV;
    bool inside(int t) const {
        const float u = u0 + du * t, v = v0 + dv * t;
        return u >= minU && u < maxU && v >= minV && v < maxV;
    }
};

// Narrows [first, last] to the pixels of the run that lie in it; false when none does. With SSE2 four
// pixels are tested at once, in the same single-precision steps as RowTest::inside.
inline bool trimRun(const RowTest& r, int& first, int& last) {
#if DEADHOLM_CANVAS_SSE2
    const __m128 u0 = _mm_set1_ps(r.u0), du = _mm_set1_ps(r.du), v0 = _mm_set1_ps(r.v0),
                 dv = _mm_set1_ps(r.dv);
    const __m128 minU = _mm_set1_ps(r.minU), maxU = _mm_set1_ps(r.maxU), minV = _mm_set1_ps(r.minV),
                 maxV = _mm_set1_ps(r.maxV);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    // Bit i set when pixel t + i passes.
    auto passing = [&](int t) {
        const __m128 at = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(t), lanes));
        const __m128 u = _mm_add_ps(u0, _mm_mul_ps(du, at)), v = _mm_add_ps(v0, _mm_mul_ps(dv, at));
        const __m128 in = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(u, minU), _mm_cmplt_ps(u, maxU)),
                                     _mm_and_ps(_mm_cmpge_ps(v, minV), _mm_cmplt_ps(v, maxV)));
        return static_cast<unsigned>(_mm_movemask_ps(in));
    };
    for (;; first += 4) {
        if (first > last) return false;
        unsigned m = passing(first);
        if (last - first < 3) m &= (1u << (last - first + 1)) - 1;
        if (m) {
            first += __builtin_ctz(m);
            break;
        }
    }
    for (;; last -= 4) {
        unsigned m = passing(last - 3);
        if (last - 3 < first) m &= ~((1u << (first - (last - 3))) - 1);
        if (m) {
            last += 28 - __builtin_clz(m);  // last − 3 + the highest bit set
            return true;
        }
    }
#else
    while (first <= last && !r.inside(first)) ++first;
    if (first > last) return false;
    while (!r.inside(last)) --last;
    return true;
#endif
}

// The blends as operations on one packed destination word.
struct OverBlend {
    void operator()(uint32_t& d, uint32_t s) const { d = alphaOf(s) == 255 ? s : overPacked(d, s); }
};
struct AddBlend {
    void operator()(uint32_t& d, uint32_t s) const { d = addPacked(d, s); }
};
struct ReplaceBlend {
    void operator()(uint32_t& d, uint32_t s) const { d = s; }
};
// A stencil records coverage: a pixel whose fragment passes the alpha test becomes opaque.
struct StencilBlend {
    float threshold;
    void operator()(uint32_t& d, uint32_t s) const {
        if (threshold >= 1 || static_cast<float>(alphaOf(s)) > threshold * 255) d = kAllSet;
    }
};

// Colour modulation of premultiplied texels.
// keepsOpaque: whether an opaque texel can stay opaque under the tint.
struct NoTint {
    static constexpr bool keepsOpaque = true;
    uint32_t operator()(uint32_t s) const { return s; }
};
struct AlphaTint {  // opacity only: every channel times the same factor, k < 255
    static constexpr bool keepsOpaque = false;
    uint32_t k;
    uint32_t operator()(uint32_t s) const { return scalePacked(s, k); }
};
struct ColourTint {  // rgb times colour × opacity (r, g, b in 0 .. 255²), alpha times opacity, rounded once
    static constexpr bool keepsOpaque = true;
    uint32_t r, g, b, a;
    static uint32_t scale(uint32_t v, uint32_t k) { return (v * k + 32512) / 65025; }
    uint32_t operator()(uint32_t s) const {
        return pack(scale((s >> kShiftR) & 0xFF, r), scale((s >> kShiftG) & 0xFF, g),
                    scale((s >> kShiftB) & 0xFF, b), div255(alphaOf(s) * a));
    }
};

// Texel coordinates along one span, in fixed point.
struct Steps {
    int64_t x, y, dx, dy;
};

// Truncation rather than floor: the two differ only below zero, which clamps to the first texel either way.
// Not a number (which finite inputs never give) becomes 0 rather than an undefined conversion.
inline int64_t toFixed(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -kMaxTexelCoordinate, kMaxTexelCoordinate) * kFixedOne);
}

// Whether every step of a span stays inside [0, limit) texels, so that no clamping is needed.
bool staysWithin(int64_t start, int64_t step, int count, int limit) {
    const int64_t end = start + step * (count - 1);
    const int64_t top = static_cast<int64_t>(limit) << kFixedShift;
    return start >= 0 && end >= 0 && start < top && end < top;
}

inline int clampIndex(int64_t fixed, int maxIndex) {
    return static_cast<int>(std::clamp<int64_t>(fixed >> kFixedShift, 0, maxIndex));
}

template <class Fetch, class Blend>
inline void runSpan(uint32_t* d, int n, Fetch fetch, const Blend& blend) {
    for (; n > 0; --n, ++d) {
        uint32_t s;
        if (fetch(s)) blend(*d, s);
    }
}

// Stores one word n times: with SSE2, 64 bytes a step in aligned 16-byte stores, a word at a time
// elsewhere. Plain stores leave the frame in the cache for the drawing that follows; streaming ones, which
// bypass the cache, take twice as long on a frame that fits in it.
inline void fillWords(uint32_t* d, std::size_t n, uint32_t value) {
#if DEADHOLM_CANVAS_SSE2
    for (; n > 0 && (reinterpret_cast<std::uintptr_t>(d) & 15) != 0; --n) *d++ = value;
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; n >= 16; n -= 16, d += 16) {
        auto* q = reinterpret_cast<__m128i*>(d);
        _mm_store_si128(q, v);
        _mm_store_si128(q + 1, v);
        _mm_store_si128(q + 2, v);
        _mm_store_si128(q + 3, v);
    }
    for (; n >= 4; n -= 4, d += 4) _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
#endif
    for (; n > 0; --n) *d++ = value;
}

#if DEADHOLM_CANVAS_SSE2
// The vector steps are inlined whatever the compiler's budget says: one call per four pixels costs more
// than the step itself.
#define DEADHOLM_CANVAS_STEP inline __attribute__((always_inline))

// x / 255 rounded in each 16-bit lane, as div255 does it, for x in 0 .. 255 * 255: (x + 128) · 257 / 65536
// is (x' + (x' >> 8)) >> 8 for x' = x + 128, in one multiply.
DEADHOLM_CANVAS_STEP __m128i div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Source-over of four packed pixels at once, exactly as overPacked does one (x86 is little-endian).
DEADHOLM_CANVAS_STEP __m128i over4(__m128i dst, __m128i src) {
    const __m128i zero = _mm_setzero_si128();
    // 255 − s of every byte, so that the alpha lanes hold what the destination keeps.
    const __m128i keep = _mm_xor_si128(src, _mm_set1_epi32(-1));
    auto half4 = [&](__m128i k16, __m128i d16) {
        const __m128i k =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(k16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return div255x8(_mm_mullo_epi16(d16, k));
    };
    const __m128i lo = half4(_mm_unpacklo_epi8(keep, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = half4(_mm_unpackhi_epi8(keep, zero), _mm_unpackhi_epi8(dst, zero));
    return _mm_add_epi8(_mm_packus_epi16(lo, hi), src);
}

// Every byte of four packed pixels times k / 255, exactly as scalePacked does one.
DEADHOLM_CANVAS_STEP __m128i scale4(__m128i p, uint32_t k) {
    const __m128i zero = _mm_setzero_si128(), k16 = _mm_set1_epi16(static_cast<int16_t>(k));
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), k16));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), k16));
    return _mm_packus_epi16(lo, hi);
}

DEADHOLM_CANVAS_STEP __m128i words4(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3) {
    return _mm_set_epi32(static_cast<int>(s3), static_cast<int>(s2), static_cast<int>(s1),
                         static_cast<int>(s0));
}

// The tints of four texels at once: opacity in the vector unit, a colour tint one texel at a time.
inline __m128i tint4(const NoTint&, __m128i s) {
    return s;
}
inline __m128i tint4(const AlphaTint& t, __m128i s) {
    return scale4(s, t.k);
}
inline __m128i tint4(const ColourTint& t, __m128i s) {
    alignas(16) uint32_t w[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(w), s);
    return words4(t(w[0]), t(w[1]), t(w[2]), t(w[3]));
}
#endif

// The fragments of a span, in order: one() gives the next, four() (with SSE2) the next four as a vector.
// Stepped takes each from next(); Contiguous reads texels that lie side by side in the texture.
template <class Next>
struct Stepped {
    static constexpr bool mayBeOpaque = true;
    Next next;
    uint32_t one() { return next(); }
#if DEADHOLM_CANVAS_SSE2
    __m128i four() {
        const uint32_t s0 = next(), s1 = next(), s2 = next(), s3 = next();
        return words4(s0, s1, s2, s3);
    }
#endif
};
template <class Next>
Stepped<Next> stepped(Next next) {
    return Stepped<Next>{next};
}

struct Contiguous {
    static constexpr bool mayBeOpaque = true;
    const uint32_t* texels;
    uint32_t one() { return *texels++; }
#if DEADHOLM_CANVAS_SSE2
    __m128i four() {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
        texels += 4;
        return v;
    }
#endif
};

// A source's texels under a tint.
template <class Source, class Tint>
struct Tinted {
    static constexpr bool mayBeOpaque = Source::mayBeOpaque && Tint::keepsOpaque;
    Source source;
    const Tint& tint;
    uint32_t one() { return tint(source.one()); }
#if DEADHOLM_CANVAS_SSE2
    __m128i four() {
        return tint4(tint, source.four());
    }
#endif
};

// Source-over of a source's fragments, one per pixel. With SSE2, eight at a time: eight opaque ones are
// stored, eight clear ones skipped and any other eight blended whole; then four, then one at a time.
template <class Source>
inline void overSpan(uint32_t* d, int n, Source& source) {
#if DEADHOLM_CANVAS_SSE2
    const __m128i zero = _mm_setzero_si128(), opaqueAlpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto opaque = [&](__m128i src) { return _mm_cmpeq_epi32(_mm_and_si128(src, opaqueAlpha), opaqueAlpha); };
    auto blend4 = [&](uint32_t* to, __m128i src, __m128i isOpaque) {
        if (_mm_movemask_epi8(isOpaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), src);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) != 0xFFFF) {
            const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), over4(dst, src));
        }
    };
    // The inside and the outside of a picture take one test per eight pixels.
    for (; n >= 8; n -= 8, d += 8) {
        const __m128i s0 = source.four(), s1 = source.four();
        if (Source::mayBeOpaque && _mm_movemask_epi8(_mm_and_si128(opaque(s0), opaque(s1))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), s1);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s0, s1), zero)) != 0xFFFF) {
            // An edge: blended whole, with no more tests to guess wrong (source-over stores an opaque
            // texel and keeps the pixel under a clear one by itself).
            auto* to = reinterpret_cast<__m128i*>(d);
            _mm_storeu_si128(to, over4(_mm_loadu_si128(to), s0));
            _mm_storeu_si128(to + 1, over4(_mm_loadu_si128(to + 1), s1));
        }
    }
    for (; n >= 4; n -= 4, d += 4) {
        const __m128i src = source.four();
        blend4(d, src, opaque(src));
    }
#endif
    for (; n > 0; --n, ++d) {
        const uint32_t s = source.one();
        if (s) OverBlend()(*d, s);
    }
}

// Blends a source's texels under a tint; source-over takes the batched path when clear fragments may be
// skipped (which is what it does with them anyway).
template <class Source, class Tint, class Blend>
inline void blendSpan(uint32_t* d, int n, Source source, const Tint& tint, bool skipClear,
                      const Blend& blend) {
    Tinted<Source, Tint> tinted{source, tint};
    if constexpr (std::is_same_v<Blend, OverBlend>) {
        if (skipClear) return overSpan(d, n, tinted);
    }
    runSpan(
        d, n,
        [&](uint32_t& s) {
            s = tinted.one();
            return !skipClear || s != 0;
        },
        blend);
}

// Source-over of coverage values that lie side by side in the mask, one to a pixel, each drawn as its
// fragment from the table. With SSE2, sixteen values of no coverage are passed over at once, four of full
// coverage store the full fragment when it is opaque, and any other four blend together.
inline void overCoverageRun(uint32_t* d, int n, const uint8_t* coverage, const uint32_t* fragments) {
#if DEADHOLM_CANVAS_SSE2
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(static_cast<int>(fragments[255]));
    const bool opaque = alphaOf(fragments[255]) == 255;
    auto four = [&](uint32_t* to, const uint8_t* from) {
        uint32_t c;
        std::memcpy(&c, from, sizeof c);
        if (c == 0) return;
        if (c == kAllSet && opaque) return _mm_storeu_si128(reinterpret_cast<__m128i*>(to), full);
        const __m128i src = words4(fragments[c & 0xFF], fragments[(c >> 8) & 0xFF],
                                   fragments[(c >> 16) & 0xFF], fragments[c >> 24]);
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), over4(dst, src));
    };
    for (; n >= 16; n -= 16, d += 16, coverage += 16) {
        const __m128i c16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(c16, zero)) == 0xFFFF) continue;
        for (int i = 0; i < 16; i += 4) four(d + i, coverage + i);
    }
    for (; n >= 4; n -= 4, d += 4, coverage += 4) four(d, coverage);
#endif
    for (; n > 0; --n, ++d) {
        const uint32_t s = fragments[*coverage++];
        if (s) OverBlend()(*d, s);
    }
}

// x / y rounded down, for y > 0.
inline int64_t floorDiv(int64_t x, int64_t y) {
    return x >= 0 ? x / y : -((-x + y - 1) / y);
}

// Narrows [lo, hi) to the steps t at which start + t·step lies inside [0, limit) texels. Coordinates and
// steps are bounded (kMaxTexelCoordinate, kMaxTexelStep), so nothing here can overflow.
void narrowToTexture(int64_t start, int64_t step, int limit, int& lo, int& hi) {
    const int64_t top = static_cast<int64_t>(limit) << kFixedShift;
    int64_t first, last;
    if (step == 0) {
        if (start >= 0 && start < top) return;
        first = 0, last = -1;
    } else if (step > 0) {
        first = -floorDiv(start, step);  // the least t with start + t·step >= 0
        last = floorDiv(top - 1 - start, step);
    } else {
        first = -floorDiv(top - 1 - start, -step);
        last = floorDiv(start, -step);
    }
    lo = static_cast<int>(std::clamp<int64_t>(first, lo, hi));
    hi = static_cast<int>(std::clamp<int64_t>(last + 1, lo, hi));
}

// Samples of a premultiplied texture along a span. The pixels whose texels lie inside the texture form one
// run, sampled without clamping: along one texel row (the common case of an upright quad; side by side
// at one texel a pixel), or anywhere. Only the pixels before and after it clamp to the texture's edges.
template <class Tint, class Blend>
void textureSpan(uint32_t* d, int n, const Steps& st, const uint32_t* texels, int width, int height,
                 const Tint& tint, bool skipClear, const Blend& blend) {
    const int maxX = width - 1, maxY = height - 1;
    // The steps are read one word at a time (a copy of the whole could wait on the caller's two stores).
    // A coordinate that does not move is clamped once: the texel it picks stays the same.
    const int64_t dx = st.dx, dy = st.dy;
    const int64_t x0 = dx == 0 ? static_cast<int64_t>(clampIndex(st.x, maxX)) << kFixedShift : st.x;
    const int64_t y0 = dy == 0 ? static_cast<int64_t>(clampIndex(st.y, maxY)) << kFixedShift : st.y;
    auto clamped = [&](uint32_t* to, int count, int64_t x, int64_t y) {
        blendSpan(to, count, stepped([&] {
                      const uint32_t s =
                          texels[static_cast<std::size_t>(clampIndex(y, maxY)) * width + clampIndex(x, maxX)];
                      x += dx, y += dy;
                      return s;
                  }),
                  tint, skipClear, blend);
    };
    int lo = 0, hi = n;
    // Most spans lie inside the texture from end to end; the exact narrowing divides, so it is kept for the
    // rest.
    if (!staysWithin(x0, dx, n, width) || !staysWithin(y0, dy, n, height)) {
        narrowToTexture(x0, dx, width, lo, hi);
        narrowToTexture(y0, dy, height, lo, hi);
        if (lo >= hi) return clamped(d, n, x0, y0);
        if (lo > 0) clamped(d, lo, x0, y0);
        if (hi < n) clamped(d + hi, n - hi, x0 + hi * dx, y0 + hi * dy);
    }
    int64_t x = x0 + lo * dx, y = y0 + lo * dy;
    d += lo, n = hi - lo;
    if (dy == 0) {
        const uint32_t* row = texels + static_cast<std::size_t>(y >> kFixedShift) * width;
        if (dx == (int64_t{1} << kFixedShift))
            return blendSpan(d, n, Contiguous{row + (x >> kFixedShift)}, tint, skipClear, blend);
        return blendSpan(d, n, stepped([&] {
                             const uint32_t s = row[x >> kFixedShift];
                             x += dx;
                             return s;
                         }),
                         tint, skipClear, blend);
    }
    blendSpan(d, n, stepped([&] {
                  const uint32_t s =
                      texels[static_cast<std::size_t>(y >> kFixedShift) * width + (x >> kFixedShift)];
                  x += dx, y += dy;
                  return s;
              }),
              tint, skipClear, blend);
}

}  // namespace

void Canvas::premultiplyPixels(const uint8_t* rgba, std::size_t count, uint32_t* out) {
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        const uint32_t a = rgba[3];
        out[i] = a == 255 ? pack(rgba[0], rgba[1], rgba[2], 255)
                          : pack(div255(rgba[0] * a), div255(rgba[1] * a), div255(rgba[2] * a), a);
    }
}

Canvas::Canvas(int width, int height)
    : _width(clampSide(width)),
      _height(clampSide(height)),
      _pixels(static_cast<std::size_t>(_width) * _height, 0) {}

void Canvas::clear(const Color4B& colour) {
    const uint32_t packed =
        pack(colour.r * colour.a / 255u, colour.g * colour.a / 255u, colour.b * colour.a / 255u, colour.a);
    fillWords(_pixels.data(), _pixels.size(), packed);
}

Color4B Canvas::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B::TRANSPARENT;
    const auto* p = reinterpret_cast<const uint8_t*>(&_pixels[static_cast<std::size_t>(y) * _width + x]);
    if (p[3] == 0) return Color4B::TRANSPARENT;
    auto un = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, (v * 255 + p[3] / 2) / p[3])); };
    return Color4B(un(p[0]), un(p[1]), un(p[2]), p[3]);
}

std::vector<uint8_t> Canvas::toRGBA() const {
    std::vector<uint8_t> out(_pixels.size() * 4);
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

Canvas::Fragment Canvas::solidFragment(const Color4F& m) {
    const uint32_t a = toByte(m.a);
    return {div255(toByte(m.r) * a), div255(toByte(m.g) * a), div255(toByte(m.b) * a), a};
}

void Canvas::blendOther(uint8_t* p, const Fragment& f, BlendMode mode, const BlendFunc& blend) {
    uint32_t& word = *reinterpret_cast<uint32_t*>(p);
    const uint32_t packed = pack(f.r, f.g, f.b, f.a);
    if (_stencil) return StencilBlend{_stencilThreshold}(word, packed);
    if (mode == BlendMode::OVER) {
        if (f.a != 0) OverBlend()(word, packed);
        return;
    }
    if (mode == BlendMode::ADD) return AddBlend()(word, packed);
    if (mode == BlendMode::REPLACE) return ReplaceBlend()(word, packed);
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

void Canvas::blendPixel(int index, const Fragment& f, BlendMode mode, const BlendFunc& blend) {
    if (!clipped(index))
        blendOther(reinterpret_cast<uint8_t*>(&_pixels[static_cast<std::size_t>(index)]), f, mode, blend);
}

// One solid colour over [first, end) of a row, which the caller has already cut by the clip.
void Canvas::blendSolidSpan(uint32_t* row, int first, int end, uint32_t solid, BlendMode mode,
                            const BlendFunc& blend) {
    uint32_t* const from = row + first;
    uint32_t* const to = row + end;
    if (_stencil) {
        uint32_t probe = 0;
        StencilBlend{_stencilThreshold}(probe, solid);
        if (probe) fillWords(from, static_cast<std::size_t>(to - from), kAllSet);
        return;
    }
    switch (mode) {
        case BlendMode::OVER:
            if (alphaOf(solid) == 255) {
                fillWords(from, static_cast<std::size_t>(to - from), solid);
            } else if (alphaOf(solid) != 0) {
                const uint32_t keep = 255 - alphaOf(solid);
                for (uint32_t* d = from; d < to; ++d) *d = solid + scalePacked(*d, keep);
            }
            return;
        case BlendMode::ADD:
            for (uint32_t* d = from; d < to; ++d) *d = addPacked(*d, solid);
            return;
        case BlendMode::REPLACE:
            fillWords(from, static_cast<std::size_t>(to - from), solid);
            return;
        case BlendMode::GENERIC: {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&solid);
            const Fragment f{bytes[0], bytes[1], bytes[2], bytes[3]};
            for (uint32_t* d = from; d < to; ++d) blendOther(reinterpret_cast<uint8_t*>(d), f, mode, blend);
            return;
        }
    }
}

template <class Span>
void Canvas::clipSpan(int y, int first, int end, Span& span) {
    uint32_t* row = &_pixels[static_cast<std::size_t>(y) * _width];
    if (_clips.empty()) return span(row, y, first, end);
    const Clip& clip = _clips.back();
    for (uint32_t i = clip.rowStart[y]; i < clip.rowStart[y + 1]; ++i) {
        const std::pair<int, int>& run = clip.runs[i];
        if (run.first >= end) break;
        const int a = std::max(first, run.first), b = std::min(end, run.second);
        if (a < b) span(row, y, a, b);
    }
}

// The covered pixels of each row are found once per row: the estimate from the edges is widened by a
// pixel and then trimmed with the exact per-pixel test, which holds on an unbroken run of a row.
template <class Span>
void Canvas::forEachSpan(const AffineTransform& toCanvas, const Rect& local, Span span) {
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
    const int y0 = std::max(0, pixelIndex(std::floor(minY), _height));
    const int y1 = std::min(_height - 1, pixelIndex(std::ceil(maxY), _height));
    const int x0 = std::max(0, pixelIndex(std::floor(minX), _width));
    const int x1 = std::min(_width - 1, pixelIndex(std::ceil(maxX), _width));
    if (x0 > x1 || y0 > y1) return;
    const AffineTransform inv = toCanvas.inverse();
    const float minU = local.getMinX(), maxU = local.getMaxX(), minV = local.getMinY(),
                maxV = local.getMaxY();
    const float stepU = inv.a != 0 ? 1 / inv.a : 0, stepV = inv.b != 0 ? 1 / inv.b : 0;
    const float centreX = x0 + 0.5f;
    // The same columns and rows as the loop below finds, for an upright quad.
    if (inv.b == 0 && inv.c == 0) return forEachUprightSpan(inv, local, x0, x1, y0, y1, span);
    for (int y = y0; y <= y1; ++y) {
        // inv.apply of the row's first pixel centre, written out so that it inlines.
        const float centreY = y + 0.5f;
        const Vec2 start(inv.a * centreX + inv.c * centreY + inv.tx,
                         inv.b * centreX + inv.d * centreY + inv.ty);
        float tMin = 0, tMax = static_cast<float>(x1 - x0 + 1);
        narrow(start.x, inv.a, stepU, minU, maxU, tMin, tMax);
        narrow(start.y, inv.b, stepV, minV, maxV, tMin, tMax);
        if (!(tMin <= tMax)) continue;  // also skips a row where the steps are not numbers
        int first, last;
        widenedRun(tMin, tMax, x1 - x0, first, last);
        if (trimRun({start.x, inv.a, start.y, inv.b, minU, maxU, minV, maxV}, first, last))
            clipSpan(y, x0 + first, x0 + last + 1, span);
    }
}

// An upright quad (no turn or skew) covers the same columns on every row, and a row either whole or not
// at all: the columns are found once, with the same per-pixel test as for any quad.
template <class Span>
void Canvas::forEachUprightSpan(const AffineTransform& inv, const Rect& local, int x0, int x1, int y0, int y1,
                                Span& span) {
    const float minU = local.getMinX(), maxU = local.getMaxX(), minV = local.getMinY(),
                maxV = local.getMaxY();
    const float centreX = x0 + 0.5f;
    const float startU = inv.a * centreX + inv.c * (y0 + 0.5f) + inv.tx;  // the same on every row
    float tMin = 0, tMax = static_cast<float>(x1 - x0 + 1);
    narrow(startU, inv.a, inv.a != 0 ? 1 / inv.a : 0, minU, maxU, tMin, tMax);
    if (!(tMin <= tMax)) return;
    int first, last;
    widenedRun(tMin, tMax, x1 - x0, first, last);
    // The rows are tested apart, so the columns' test lets every v through.
    constexpr float kAll = std::numeric_limits<float>::infinity();
    if (!trimRun({startU, inv.a, 0, 0, minU, maxU, -kAll, kAll}, first, last)) return;
    for (int y = y0; y <= y1; ++y) {
        const float v = inv.b * centreX + inv.d * (y + 0.5f) + inv.ty;
        if (v >= minV && v < maxV) clipSpan(y, x0 + first, x0 + last + 1, span);
    }
}

template <class Shade>
void Canvas::drawSampled(const AffineTransform& toCanvas, const Rect& local, const BlendFunc& blend,
                         Shade shade) {
    auto with = [&](const auto& op) {
        forEachSpan(toCanvas, local, [&](uint32_t* row, int y, int first, int end) {
            shade(row + first, end - first, first, y, op);
        });
    };
    if (_stencil) return with(StencilBlend{_stencilThreshold});
    switch (modeOf(blend)) {
        case BlendMode::OVER:
            return with(OverBlend());
        case BlendMode::ADD:
            return with(AddBlend());
        case BlendMode::REPLACE:
            return with(ReplaceBlend());
        case BlendMode::GENERIC:
            return with([this, &blend](uint32_t& d, uint32_t s) {
                const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
                blendOther(reinterpret_cast<uint8_t*>(&d), Fragment{bytes[0], bytes[1], bytes[2], bytes[3]},
                           BlendMode::GENERIC, blend);
            });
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
    if (!toCanvas.isInvertible()) return;
    // Texel coordinates are affine in the local point: tx = ax·u + bx·v + cx, ty = ay·u + by·v + cy.
    const double su = 1.0 / local.size.width, sv = 1.0 / local.size.height;
    double ax, bx, cx, ay, by, cy;
    if (rotated) {
        ax = 0, bx = texels.size.height * sv, cx = texels.getMinX() - local.getMinY() * bx;
        ay = texels.size.width * su, by = 0, cy = texels.getMinY() - local.getMinX() * ay;
    } else {
        ax = texels.size.width * su, bx = 0, cx = texels.getMinX() - local.getMinX() * ax;
        ay = 0, by = -texels.size.height * sv,
        cy = texels.getMinY() + texels.size.height - local.getMinY() * by;
    }
    // ... and the local point is affine in the canvas point, so texels are affine in canvas pixels.
    const double det =
        static_cast<double>(toCanvas.a) * toCanvas.d - static_cast<double>(toCanvas.b) * toCanvas.c;
    const double ia = toCanvas.d / det, ib = -toCanvas.b / det, ic = -toCanvas.c / det, id = toCanvas.a / det;
    const double itx =
        (static_cast<double>(toCanvas.c) * toCanvas.ty - static_cast<double>(toCanvas.d) * toCanvas.tx) / det;
    const double ity =
        (static_cast<double>(toCanvas.b) * toCanvas.tx - static_cast<double>(toCanvas.a) * toCanvas.ty) / det;
    const TexelMap map{ax * ia + bx * ib, ax * ic + bx * id, ax * itx + bx * ity + cx,
                       ay * ia + by * ib, ay * ic + by * id, ay * itx + by * ity + cy};
    for (double k : {map.xx, map.xy, map.x0, map.yx, map.yy, map.y0})
        if (!std::isfinite(k)) return;  // a rectangle too thin to map texels onto
    const uint32_t* pixels = source.premultiplied;
    if (!pixels) {
        _straight.resize(static_cast<std::size_t>(source.width) * source.height);
        premultiplyPixels(source.rgba, _straight.size(), _straight.data());
        pixels = _straight.data();
    }
    const uint32_t mr = toByte(paint.modulate.r), mg = toByte(paint.modulate.g),
                   mb = toByte(paint.modulate.b), ma = toByte(paint.modulate.a);
    const BlendMode mode = modeOf(paint.blend);
    // Clear texels change nothing under these blends, except in a stencil, where every covered pixel counts.
    const bool skipClear = !_stencil && (mode == BlendMode::OVER || mode == BlendMode::ADD);
    if (skipClear && ma == 0) return;
    const int width = source.width, height = source.height;
    const int64_t stepX = toFixed(std::clamp(map.xx, -kMaxTexelStep, kMaxTexelStep));
    const int64_t stepY = toFixed(std::clamp(map.yx, -kMaxTexelStep, kMaxTexelStep));
    auto shade = [&](uint32_t* d, int n, int px, int py, const auto& blend) {
        const double cxp = px + 0.5, cyp = py + 0.5;
        const Steps st{toFixed(map.xx * cxp + map.xy * cyp + map.x0),
                       toFixed(map.yx * cxp + map.yy * cyp + map.y0), stepX, stepY};
        if (mr == 255 && mg == 255 && mb == 255) {
            if (ma == 255) return textureSpan(d, n, st, pixels, width, height, NoTint(), skipClear, blend);
            return textureSpan(d, n, st, pixels, width, height, AlphaTint{ma}, skipClear, blend);
        }
        textureSpan(d, n, st, pixels, width, height, ColourTint{mr * ma, mg * ma, mb * ma, ma}, skipClear,
                    blend);
    };
    drawSampled(toCanvas, area, paint.blend, shade);
}

void Canvas::fillRect(const AffineTransform& toCanvas, const Rect& local, const Paint& paint) {
    const Fragment f = solidFragment(paint.modulate);
    const uint32_t solid = pack(f.r, f.g, f.b, f.a);
    const BlendMode mode = modeOf(paint.blend);
    forEachSpan(toCanvas, local, [&](uint32_t* row, int, int first, int end) {
        blendSolidSpan(row, first, end, solid, mode, paint.blend);
    });
}

void Canvas::drawCoverage(const AffineTransform& toCanvas, const Vec2& localOrigin,
                          const CoverageSource& source, const Paint& paint) {
    if (!source.coverage || source.width <= 0 || source.height <= 0) return;
    if (!toCanvas.isInvertible()) return;
    // The fragment of every coverage value, as the colour times the coverage.
    const uint32_t mr = toByte(paint.modulate.r), mg = toByte(paint.modulate.g),
                   mb = toByte(paint.modulate.b), ma = toByte(paint.modulate.a);
    // Texts mostly share a colour, so the table of the last one is kept.
    const uint32_t colour = pack(mr, mg, mb, ma);
    if (!_coverageTableMade || _coverageColour != colour) {
        for (uint32_t c = 0; c < 256; ++c) {
            const uint32_t a = div255(c * ma);
            _coverageTable[c] = pack(div255(mr * a), div255(mg * a), div255(mb * a), a);
        }
        _coverageColour = colour, _coverageTableMade = true;
    }
    const uint32_t* fragments = _coverageTable;
    const Rect local(localOrigin, Size(static_cast<float>(source.width), static_cast<float>(source.height)));
    // Mask column u − minX and row maxY − v of the local point under each pixel centre.
    const AffineTransform inv = toCanvas.inverse();
    const double colX = inv.a, colY = inv.c, col0 = static_cast<double>(inv.tx) - local.getMinX();
    const double rowX = -inv.b, rowY = -inv.d, row0 = static_cast<double>(local.getMaxY()) - inv.ty;
    for (double k : {colX, colY, col0, rowX, rowY, row0})
        if (!std::isfinite(k)) return;  // a transform too close to singular to invert
    const uint8_t* coverage = source.coverage;
    const int width = source.width, maxCol = source.width - 1, maxRow = source.height - 1;
    auto shade = [&](uint32_t* d, int n, int px, int py, const auto& blend) {
        const double cxp = px + 0.5, cyp = py + 0.5;
        int64_t x = toFixed(colX * cxp + colY * cyp + col0), y = toFixed(rowX * cxp + rowY * cyp + row0);
        const int64_t dx = toFixed(std::clamp(colX, -kMaxTexelStep, kMaxTexelStep)),
                      dy = toFixed(std::clamp(rowX, -kMaxTexelStep, kMaxTexelStep));
        if (dy == 0 && staysWithin(x, dx, n, width)) {
            const uint8_t* line = coverage + static_cast<std::size_t>(clampIndex(y, maxRow)) * width;
            if constexpr (std::is_same_v<std::decay_t<decltype(blend)>, OverBlend>) {
                // No coverage gives the clear fragment, which source-over leaves alone anyway.
                if (dx == (int64_t{1} << kFixedShift))
                    return overCoverageRun(d, n, line + (x >> kFixedShift), fragments);
                auto source = stepped([&] {
                    const uint8_t c = line[x >> kFixedShift];
                    x += dx;
                    return fragments[c];
                });
                return overSpan(d, n, source);
            }
            return runSpan(
                d, n,
                [&](uint32_t& s) {
                    const uint8_t c = line[x >> kFixedShift];
                    x += dx;
                    s = fragments[c];
                    return c != 0;
                },
                blend);
        }
        runSpan(
            d, n,
            [&](uint32_t& s) {
                const uint8_t c =
                    coverage[static_cast<std::size_t>(clampIndex(y, maxRow)) * width + clampIndex(x, maxCol)];
                x += dx, y += dy;
                s = fragments[c];
                return c != 0;
            },
            blend);
    };
    drawSampled(toCanvas, local, paint.blend, shade);
}

void Canvas::fillPolygon(const AffineTransform& toCanvas, const std::vector<Vec2>& local,
                         const Paint& paint) {
    if (local.size() < 3) return;
    std::vector<Vec2>& pts = _polygon;
    pts.clear();
    float minY = 1e30f, maxY = -1e30f;
    for (const Vec2& p : local) {
        pts.push_back(toCanvas.apply(p));
        if (!std::isfinite(pts.back().x) || !std::isfinite(pts.back().y)) return;
        minY = std::min(minY, pts.back().y);
        maxY = std::max(maxY, pts.back().y);
    }
    const Fragment f = solidFragment(paint.modulate);
    const uint32_t solid = pack(f.r, f.g, f.b, f.a);
    const BlendMode mode = modeOf(paint.blend);
    auto span = [&](uint32_t* row, int, int first, int end) {
        blendSolidSpan(row, first, end, solid, mode, paint.blend);
    };
    int y0 = std::max(0, pixelIndex(std::floor(minY), _height));
    int y1 = std::min(_height - 1, pixelIndex(std::ceil(maxY), _height));
    std::vector<float>& crossings = _crossings;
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
            if (first <= last) clipSpan(y, first, last + 1, span);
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
    std::vector<uint8_t> mask(_pixels.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = ((alphaOf(_pixels[i]) != 0) != inverted) ? 255 : 0;
    return mask;
}

void Canvas::pushClip(const std::vector<uint8_t>& mask) {
    Clip next;
    next.mask.assign(_pixels.size(), 0);
    const std::size_t n = std::min(next.mask.size(), mask.size());
    for (std::size_t i = 0; i < n; ++i)
        next.mask[i] = mask[i] != 0 && !clipped(static_cast<int>(i)) ? 255 : 0;
    next.rowStart.reserve(static_cast<std::size_t>(_height) + 1);
    for (int y = 0; y < _height; ++y) {
        next.rowStart.push_back(static_cast<uint32_t>(next.runs.size()));
        const uint8_t* row = &next.mask[static_cast<std::size_t>(y) * _width];
        for (int x = 0; x < _width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < _width && row[x]) ++x;
            next.runs.emplace_back(first, x);
        }
    }
    next.rowStart.push_back(static_cast<uint32_t>(next.runs.size()));
    _clips.push_back(std::move(next));
}

void Canvas::popClip() {
    if (!_clips.empty()) _clips.pop_back();
}

}  // namespace eng
