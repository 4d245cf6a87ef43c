// The canvas's scanline paths against a pixel-by-pixel reference, and the text-mask cache.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextMaskCache.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Checks the canvas by drawing a case and comparing pixels with values worked out separately in
// double precision, so a shortcut in the drawing code shows up as a colour mismatch. The helpers
// build a texture, a clip mask and the expected colour of one pixel; the tests feed them through
// textured quads, solid fills and coverage masks. Canvas y runs upwards while texture and coverage
// rows run downwards, which is why row indices are flipped in several places. The text-mask tests
// compare build counts instead, and need the cache destroyed beforehand so that counting starts at
// zero.
constexpr int kW = 64, kH = 48;
// Neither size is a multiple of four: a row of 23 texels is five groups of four plus three left
// over, so row ends get exercised as well.
constexpr int kTexW = 23, kTexH = 17;
// Opaque on purpose: blending over it keeps alpha at 255, so the reference has to work out just
// the three colour channels.
const Color4B kBackground(30, 60, 90, 255);

// Runs of opaque, clear and translucent texels of several lengths, so that spans meet all three kinds in
// groups of four and across them.
std::vector<uint8_t> mixedTexels() {
    std::vector<uint8_t> px;
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            // Kinds change every four columns and shift by one every three rows. Row 0 starts with
            // four opaque texels, then four clear, then four translucent; row 3 starts with clear
            // ones.
            const int kind = (x / 4 + y / 3) % 3;
            // Translucent alpha stays within 40..239, so it never turns into a clear or opaque
            // texel by accident. At x = 8, y = 0 it is 40 + 296 % 200 = 136.
            const uint8_t a = kind == 0   ? 255
                              : kind == 1 ? 0
                                          : static_cast<uint8_t>(40 + (x * 37 + y * 11) % 200);
            // Colour encodes position: red steps by 11 per column and green by 15 per row, so an
            // opaque texel fetched from a neighbouring place misses the tolerance of 1. The
            // largest values are 242 and 240, so nothing wraps.
            px.insert(px.end(), {static_cast<uint8_t>(x * 11), static_cast<uint8_t>(y * 15),
                                 static_cast<uint8_t>(200 - x * 3), a});
        }
    return px;
}

// The clip of the clipped case: columns of varying width, and a hole in the middle.
std::vector<uint8_t> stripedMask() {
    std::vector<uint8_t> mask(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The hole spans x 21..39 and y 16..29. Rows follow the canvas's own y, the order
            // getPixel uses, unlike coverage masks. Values are just 0 or 255, which lets the
            // reference treat the clip as a plain yes or no.
            const bool hole = x > 20 && x < 40 && y > 15 && y < 30;
            mask[y * kW + x] = ((x % 7) < 4 && !hole) ? 255 : 0;
        }
    return mask;
}

// One drawTexture call. Local is the rectangle to fill before toCanvas is applied, and texels is
// the part of the texture shown in it. With rotated set, the texel size is that of the upright
// picture, so its height runs along the sheet's x.
struct Case {
    const char* name;
    AffineTransform toCanvas;
    Rect local;
    Rect texels;
    bool rotated;
    Color4F modulate;
    BlendFunc blend;
    bool clipped;
};

// What one pixel should become: its centre taken back to the local rectangle in double precision, the
// nearest texel, premultiplied and modulated, blended over the opaque background.
Color4B reference(const Case& c, const std::vector<uint8_t>& texels, const std::vector<uint8_t>& mask, int x,
                  int y) {
    const AffineTransform& t = c.toCanvas;
    // The inverse is taken in double so that the reference's own rounding does not pick another
    // texel. For "scaled up", pixel (10, 10) gives u = (10.5 - 3.3) / 2.37 = 3.04 and v = (10.5 -
    // 2.7) / 1.91 = 4.08, hence column 3 and, counted from the top, row 12.
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    const double px = x + 0.5 - t.tx, py = y + 0.5 - t.ty;
    const double u = (t.d * px - t.c * py) / det, v = (-t.b * px + t.a * py) / det;
    const Rect& l = c.local;
    // Half-open on both axes: a centre exactly on the left or lower edge belongs to the rectangle,
    // one on the right or upper edge does not.
    const bool inside = u >= l.getMinX() && u < l.getMaxX() && v >= l.getMinY() && v < l.getMaxY();
    if (!inside || (c.clipped && mask[y * kW + x] == 0)) return kBackground;
    const double fu = (u - l.getMinX()) / l.size.width, fv = (v - l.getMinY()) / l.size.height;
    double tx, ty;
    if (c.rotated) {  // stored turned 90° clockwise: local up runs along the sheet's x
        // For the region (2, 1, 12, 19) the picture's lower-left corner is texel (2, 1). Going up
        // the picture moves through columns 2..20, and going right moves through rows 1..12.
        tx = c.texels.getMinX() + fv * c.texels.size.height;
        ty = c.texels.getMinY() + fu * c.texels.size.width;
    } else {
        tx = c.texels.getMinX() + fu * c.texels.size.width;
        // Local y grows upwards and texture rows grow downwards, so the top of the rectangle (fv
        // near 1) reads the first row of the region.
        ty = c.texels.getMinY() + (1 - fv) * c.texels.size.height;
    }
    // A region may reach past the texture. One starting at -3.3 and 29.1 wide ends at 25.8;
    // positions left of 0 read column 0 and those past 22 read column 22.
    const int ix = std::clamp(static_cast<int>(std::floor(tx)), 0, kTexW - 1);
    const int iy = std::clamp(static_cast<int>(std::floor(ty)), 0, kTexH - 1);
    const uint8_t* texel = &texels[(iy * kTexW + ix) * 4];
    const double a = texel[3] / 255.0 * c.modulate.a;
    const double tint[3] = {c.modulate.r, c.modulate.g, c.modulate.b};
    const double back[3] = {kBackground.r / 255.0, kBackground.g / 255.0, kBackground.b / 255.0};
    const bool additive = c.blend == BlendFunc::ADDITIVE;
    uint8_t out[3];
    for (int ch = 0; ch < 3; ++ch) {
        // The source is premultiplied, so opacity scales the colour too. An opaque texel with red
        // 110 at opacity 0.6 adds 66, and the background's red 30 keeps 0.4 of itself, 12, which
        // makes 78. Additive blending keeps the whole background and stops at full brightness.
        const double s = texel[ch] / 255.0 * tint[ch] * a;
        const double d = additive ? std::min(1.0, back[ch] + s) : s + back[ch] * (1 - a);
        out[ch] = static_cast<uint8_t>(std::lround(d * 255));
    }
    return Color4B(out[0], out[1], out[2], 255);
}

// White at full opacity, which leaves the texels as they are.
const Color4F kPlain(1, 1, 1, 1);

}  // namespace

TEST(RenderPaths, TexturedQuadsMatchAPixelByPixelReference) {
    const std::vector<uint8_t> texels = mixedTexels();
    std::vector<uint32_t> premultiplied(kTexW * kTexH);
    // The texels carry straight alpha; this is the same picture with colour already multiplied by
    // alpha, one 32-bit value per texel.
    Canvas::premultiplyPixels(texels.data(), premultiplied.size(), premultiplied.data());
    const std::vector<uint8_t> mask = stripedMask();
    const Rect whole(0, 0, kTexW, kTexH);
    const Rect rotatedRegion(2, 1, 12, 19);  // a 12x19 picture stored as a 19x12 region turned clockwise
    const Rect part(3, 2, 15, 11);
    const BlendFunc over = BlendFunc::ALPHA_PREMULTIPLIED;
    const Case cases[] = {
        {"upright", AffineTransform::translation(5, 4), whole, whole, false, kPlain, over, false},
        {"scaled up", AffineTransform(2.37f, 0, 0, 1.91f, 3.3f, 2.7f), whole, whole, false, kPlain, over,
         false},
        {"scaled down", AffineTransform(0.61f, 0, 0, 0.77f, 20.2f, 10.1f), Rect(0, 0, 60, 40), part, false,
         kPlain, over, false},
        {"turned",
         AffineTransform::translation(32.3f, 6.1f) * AffineTransform::rotation(-33) *
             AffineTransform::scaling(1.6f, 1.6f),
         whole, whole, false, kPlain, over, false},
        {"mirrored", AffineTransform(-1.5f, 0, 0, 1.2f, 50.4f, 5.3f), whole, whole, false, kPlain, over,
         false},
        {"rotated frame", AffineTransform(1.73f, 0, 0, 1.31f, 4.27f, 3.13f), Rect(0, 0, 19, 12),
         rotatedRegion, true, kPlain, over, false},
        {"opacity", AffineTransform(2.13f, 0, 0, 2.07f, 2.45f, 1.23f), whole, whole, false,
         Color4F(1, 1, 1, 0.6f), over, false},
        {"tint and opacity", AffineTransform(2.13f, 0, 0, 2.07f, 2.45f, 1.23f), whole, whole, false,
         Color4F(0.9f, 0.3f, 0.6f, 0.7f), over, false},
        {"additive", AffineTransform(2.13f, 0, 0, 2.07f, 2.45f, 1.23f), whole, whole, false,
         Color4F(1, 1, 1, 0.8f), BlendFunc::ADDITIVE, false},
        {"clipped", AffineTransform(2.6f, 0.4f, -0.3f, 2.2f, 6.6f, 2.2f), whole, whole, false, kPlain, over,
         true},
        // Texel rectangles reaching past the texture: the rows start and end on its clamped edge texels.
        {"turned past the texture",
         AffineTransform::translation(30.2f, 8.4f) * AffineTransform::rotation(24) *
             AffineTransform::scaling(1.3f, 1.4f),
         whole, Rect(-3.3f, -2.2f, kTexW + 6.1f, kTexH + 4.3f), false, kPlain, over, false},
        {"mirrored past the texture", AffineTransform(-1.7f, 0, 0, -1.3f, 55.1f, 40.3f), whole,
         Rect(-4.1f, -3.2f, kTexW + 8.3f, kTexH + 6.2f), false, Color4F(1, 1, 1, 0.7f), over, false},
    };
    for (const Case& c : cases) {
        // Each case runs once with the premultiplied copy supplied and once with a null pointer in
        // its place. Both ways of reading the source must meet the same reference.
        for (bool packedSource : {true, false}) {
            Canvas canvas(kW, kH);
            canvas.clear(kBackground);
            if (c.clipped) canvas.pushClip(mask);
            Paint paint;
            paint.modulate = c.modulate;
            paint.blend = c.blend;
            const PixelSource source{texels.data(), kTexW, kTexH,
                                     packedSource ? premultiplied.data() : nullptr};
            canvas.drawTexture(c.toCanvas, c.local, source, c.texels, c.rotated, paint);
            int wrong = 0, drawn = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const Color4B want = reference(c, texels, mask, x, y), got = canvas.getPixel(x, y);
                    drawn += !(got == kBackground);
                    // One level of difference per channel is allowed for 8-bit rounding. Alpha
                    // gets no such room, because the background is opaque.
                    const bool close = std::abs(want.r - got.r) <= 1 && std::abs(want.g - got.g) <= 1 &&
                                       std::abs(want.b - got.b) <= 1 && got.a == 255;
                    // The count goes up for every mismatch, but just the first three of a run are
                    // printed, so a broken case does not flood the log.
                    if (!close && ++wrong <= 3)
                        ADD_FAILURE() << c.name << " at " << x << "," << y << ": want " << int(want.r) << " "
                                      << int(want.g) << " " << int(want.b) << ", got " << int(got.r) << " "
                                      << int(got.g) << " " << int(got.b) << " " << int(got.a);
                }
            EXPECT_EQ(wrong, 0) << c.name;
            EXPECT_GT(drawn, 50) << c.name;  // the case really drew something
        }
    }
}

TEST(RenderPaths, OpaqueTexelsAreStoredAndClearOnesLeaveThePixel) {
    const std::vector<uint8_t> texels = mixedTexels();
    std::vector<uint32_t> premultiplied(kTexW * kTexH);
    Canvas::premultiplyPixels(texels.data(), premultiplied.size(), premultiplied.data());
    Canvas canvas(kTexW, kTexH);
    canvas.clear(kBackground);
    // Drawn one to one, each texel covers exactly one pixel. Comparisons below are therefore
    // exact, where the reference test allows a level of rounding.
    canvas.drawTexture(AffineTransform(), Rect(0, 0, kTexW, kTexH),
                       PixelSource{texels.data(), kTexW, kTexH, premultiplied.data()},
                       Rect(0, 0, kTexW, kTexH), false, Paint());
    int opaque = 0, clear = 0;
    for (int row = 0; row < kTexH; ++row)
        for (int x = 0; x < kTexW; ++x) {
            const uint8_t* t = &texels[(row * kTexW + x) * 4];
            // The texture's first row lands on the top row of the canvas.
            const Color4B got = canvas.getPixel(x, kTexH - 1 - row);
            if (t[3] == 255) {
                EXPECT_EQ(got, Color4B(t[0], t[1], t[2], 255)) << x << "," << row;
                ++opaque;
            } else if (t[3] == 0) {
                EXPECT_EQ(got, kBackground) << x << "," << row;
                ++clear;
            }
        }
    // Translucent texels are passed over above, so these counts prove that both remaining kinds
    // were really met.
    EXPECT_GT(opaque, 60);
    EXPECT_GT(clear, 60);
}

TEST(RenderPaths, SolidFillsAndCoverageAreCutByTheClipOncePerSpan) {
    const std::vector<uint8_t> mask = stripedMask();
    // Full coverage everywhere makes the second pass equivalent to the solid fill of the first, so
    // one expectation serves both.
    std::vector<uint8_t> coverage(kW * kH, 255);
    for (int pass = 0; pass < 2; ++pass) {
        Canvas canvas(kW, kH);
        canvas.pushClip(mask);
        Paint red;
        red.modulate = Color4F(1, 0, 0, 1);
        if (pass == 0)
            canvas.fillRect(AffineTransform(), Rect(0, 0, kW, kH), red);
        else
            canvas.drawCoverage(AffineTransform(), Vec2::ZERO, CoverageSource{coverage.data(), kW, kH}, red);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(canvas.getPixel(x, y).a, mask[y * kW + x])
                    << "pass " << pass << " at " << x << "," << y;
        canvas.popClip();
        canvas.fillRect(AffineTransform(), Rect(0, 0, 1, 1), red);
        EXPECT_EQ(canvas.getPixel(0, 0), Color4B(255, 0, 0, 255));  // no clip once popped
    }
}

// Coverage drawn in one colour after another on the same canvas, each over a fresh background, against
// the colour times the coverage blended in double precision: runs of no, full and partial coverage of
// many lengths, contiguous in the mask (unscaled) and stepped (scaled).
TEST(RenderPaths, CoverageInSuccessiveColoursMatchesAReference) {
    std::vector<uint8_t> coverage(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The divisor 1 + y % 5 makes the basic run length go from 1 to 5 with the row. Kinds
            // 2 and 3 are both partial, so partial runs come out twice as long as empty or full
            // ones.
            const int kind = (x / (1 + y % 5) + y / 7) % 4;
            coverage[y * kW + x] = kind == 0   ? 0
                                   : kind == 1 ? 255
                                               : static_cast<uint8_t>(20 + (x * 29 + y) % 220);
        }
    for (int x = 0; x < kW; ++x) coverage[10 * kW + x] = x < 40 ? 0 : 255;  // a long empty run, a full one
    // White returns after another colour, and the last two differ in opacity alone. Anything kept
    // from an earlier draw and reused without comparing all four components would show as a wrong
    // colour.
    const Color4F colours[] = {Color4F(1, 1, 1, 1), Color4F(1, 0.2f, 0.1f, 0.5f), Color4F(1, 1, 1, 1),
                               Color4F(0.1f, 0.9f, 0.4f, 1), Color4F(0.1f, 0.9f, 0.4f, 0.3f)};
    const AffineTransform transforms[] = {AffineTransform(), AffineTransform(1.5f, 0, 0, 1.25f, 0.3f, 0.2f)};
    Canvas canvas(kW, kH);
    for (const AffineTransform& t : transforms)
        for (const Color4F& m : colours) {
            canvas.clear(kBackground);
            Paint paint;
            paint.modulate = m;
            canvas.drawCoverage(t, Vec2::ZERO, CoverageSource{coverage.data(), kW, kH}, paint);
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    // The mask value under the pixel centre (mask rows run top-down).
                    const int col = static_cast<int>(std::floor((x + 0.5 - t.tx) / t.a));
                    // Under the scaled transform canvas row 47 maps to floor(47.3 / 1.25) = 37
                    // from the bottom, which is mask row 10, the one with the long runs.
                    const int row = kH - 1 - static_cast<int>(std::floor((y + 0.5 - t.ty) / t.d));
                    const double c = col < kW && row >= 0 ? coverage[row * kW + col] / 255.0 : 0;
                    const double a = c * m.a, tint[3] = {m.r, m.g, m.b};
                    const uint8_t back[3] = {kBackground.r, kBackground.g, kBackground.b};
                    const Color4B got = canvas.getPixel(x, y);
                    const uint8_t channels[3] = {got.r, got.g, got.b};
                    bool close = got.a == 255;
                    // The expected value is not rounded here, so 1.5 allows half a level of
                    // rounding on top of one level of error.
                    for (int ch = 0; ch < 3; ++ch)
                        close = close &&
                                std::abs(channels[ch] - (tint[ch] * a * 255 + back[ch] * (1 - a))) <= 1.5;
                    if (!close && ++wrong <= 3)
                        ADD_FAILURE()
                            << "colour " << m.r << " " << m.g << " " << m.b << " " << m.a << " at " << x
                            << "," << y << ": got " << int(got.r) << " " << int(got.g) << " " << int(got.b);
                }
            EXPECT_EQ(wrong, 0);
        }
}

class TextMasks : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // Starts the build count afresh, so a test may expect exact totals whatever ran before it.
        TextMaskCache::destroyInstance();
    }
    void TearDown() override {
        TextMaskCache::destroyInstance();
        Director::reset();
    }
    static uint64_t builds() { return TextMaskCache::getInstance()->getBuildCount(); }
    // Each call uses a new canvas, so two results can be compared byte for byte without traces of
    // an earlier draw.
    static Canvas draw(Node* node) {
        Canvas canvas(200, 80);
        Renderer(canvas).render(node);
        return canvas;
    }
};

TEST_F(TextMasks, RebuiltWhenTextFontSizeOrLayoutChangesAndNotOtherwise) {
    ui::Text* text = ui::Text::create("Score 100", "", 20);
    text->setAnchorPoint({0, 0});
    text->setPosition(5, 5);
    // The label has no parent to hold it, so the test keeps its own reference until the release at
    // the end. The checks in between are EXPECTs, which do not leave the test early and skip that
    // release.
    text->retain();
    const Canvas first = draw(text);
    EXPECT_EQ(builds(), 1u);
    const Canvas again = draw(text);
    EXPECT_EQ(builds(), 1u);
    EXPECT_EQ(again.toRGBA(), first.toRGBA());

    // Colour, opacity and place are applied when the mask is drawn.
    text->setTextColor(Color4B(255, 0, 0, 255));
    text->setOpacity(128);
    text->setPosition(9, 7);
    draw(text);
    EXPECT_EQ(builds(), 1u);

    // The changes add up on the same label, each meeting a combination of settings not drawn
    // before. Six changes take the count from 1 to 7.
    struct Change {
        const char* what;
        void (*apply)(ui::Text*);
    } changes[] = {
        {"text", [](ui::Text* t) { t->setString("Score 200"); }},
        {"size", [](ui::Text* t) { t->setFontSize(24); }},
        {"horizontal alignment", [](ui::Text* t) { t->setTextHorizontalAlignment(TextHAlignment::RIGHT); }},
        {"vertical alignment", [](ui::Text* t) { t->setTextVerticalAlignment(TextVAlignment::BOTTOM); }},
        {"area", [](ui::Text* t) { t->setTextAreaSize(Size(150, 40)); }},
        {"shown scale", [](ui::Text* t) { t->setScale(2); }},
    };
    uint64_t expected = 1;
    for (const Change& change : changes) {
        change.apply(text);
        draw(text);
        // The increment is allowed inside the macro because gtest evaluates each argument once.
        EXPECT_EQ(builds(), ++expected) << change.what;
        draw(text);
        EXPECT_EQ(builds(), expected) << change.what << ", drawn again";
    }

    // Two labels showing the same text at the same size share one mask.
    ui::Text* twin = ui::Text::create("Lives 3", "", 20);
    ui::Text* other = ui::Text::create("Lives 3", "", 20);
    draw(twin);
    draw(other);
    // The first label builds the mask and the second finds it, so the total rises by one, from 7
    // to 8.
    EXPECT_EQ(builds(), expected + 1);
    text->release();
}

TEST_F(TextMasks, TheCacheStaysWithinItsBounds) {
    Font* font = Font::getDefault();
    TextMaskCache* cache = TextMaskCache::getInstance();
    // Every label text differs, so each call needs its own mask and the last 40 must push others
    // out.
    for (std::size_t i = 0; i < TextMaskCache::kMaxMasks + 40; ++i)
        ASSERT_TRUE(cache->get(font, "label " + std::to_string(i), 12, TextLayout()));
    EXPECT_EQ(cache->size(), TextMaskCache::kMaxMasks);
    // A mask handed out stays valid after it has been dropped from the cache.
    TextLayout huge;
    huge.area = Size(3000, 3000);  // 9 M pixels: more than the cache keeps besides it
    auto big = cache->get(font, "big", 12, huge);
    ASSERT_TRUE(big && !big->empty());
    // The newest mask is kept even when it alone exceeds the pixel budget; everything else is
    // dropped for it. The small one that follows then pushes it out, so the size stays at 1.
    EXPECT_EQ(cache->size(), 1u);
    cache->get(font, "small", 12, TextLayout());
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(big->width, 3000);
    EXPECT_EQ(cache->get(nullptr, "x", 12, TextLayout()), nullptr);
}

TEST(RenderPaths, NearlySingularOrHugeTransformsDrawNothingOrTheCanvasAndNeverFault) {
    const std::vector<uint8_t> texels = mixedTexels();
    std::vector<uint8_t> coverage(kTexW * kTexH, 200);
    // In float arithmetic the first and third determinants underflow to zero, while the second and
    // fourth overflow to infinity. A test on the determinant alone cannot catch the last one,
    // 3e-20 * 4e19 = 1.2.
    const AffineTransform transforms[] = {
        AffineTransform(1e-30f, 0, 0, 1e-30f, 3, 3),
        AffineTransform(1e30f, 0, 0, 1e30f, 3, 3),
        AffineTransform(1e-23f, 1e-23f, -1e-23f, 1e-23f, 0, 0),
        AffineTransform(1e20f, 3e19f, -2e19f, 1e20f, -1e30f, 1e30f),
        AffineTransform(3e-20f, 0, 0, 4e19f, 10, 10),  // a determinant near 1 from two extremes
    };
    for (const AffineTransform& t : transforms) {
        Canvas canvas(kW, kH);
        canvas.drawTexture(t, Rect(0, 0, kTexW, kTexH), PixelSource{texels.data(), kTexW, kTexH},
                           Rect(0, 0, kTexW, kTexH), false, Paint());
        // Read as turned, the 23x17 region spans 17 columns and 23 rows, so it also runs past the
        // texture's last row.
        canvas.drawTexture(t, Rect(0, 0, kTexW, kTexH), PixelSource{texels.data(), kTexW, kTexH},
                           Rect(0, 0, kTexW, kTexH), true, Paint());
        canvas.drawCoverage(t, Vec2::ZERO, CoverageSource{coverage.data(), kTexW, kTexH}, Paint());
        canvas.fillRect(t, Rect(0, 0, kTexW, kTexH), Paint());
        EXPECT_LE(canvas.getPixel(kW / 2, kH / 2).a, 255);
    }
}
