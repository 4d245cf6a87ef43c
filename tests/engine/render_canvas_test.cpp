// The software renderer's surface: coverage rules, texture orientation, blending and clip masks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Canvas.h"

using namespace eng;

namespace {

// Draws straight onto small Canvas objects, without nodes or a Renderer, and reads the result back
// through getPixel, toRGBA or coverageMask. Pixel rows count up from the bottom while texel rows
// are stored top first, and colours read back are straight, not multiplied by alpha. Clipping
// takes two canvases: one in stencil mode turns what is drawn into a mask, which the other
// receives through pushClip until popClip.
Paint paintOf(float r, float g, float b, float a, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
    Paint p;
    p.modulate = Color4F(r, g, b, a);
    p.blend = blend;
    return p;
}

// A 2x3 texture (top row first): row 0 red green, row 1 blue white, row 2 black yellow.
std::vector<uint8_t> sixTexels() {
    return {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
            255, 255, 255, 255, 0, 0,   0, 255, 255, 255, 0,   255};
}

}  // namespace

TEST(RenderCanvas, FilledRectCoversPixelCentresHalfOpen) {
    Canvas canvas(10, 10);
    // The box lands on x 2 to 6 and y 3 to 5. Pixel 5 is filled because its centre is at 5.5;
    // pixel 6 has its centre at 6.5 and stays clear.
    canvas.fillRect(AffineTransform::translation(2, 3), Rect(0, 0, 4, 2), paintOf(1, 0, 0, 1));
    EXPECT_EQ(canvas.getPixel(2, 3), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas.getPixel(5, 4), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas.getPixel(6, 4), Color4B::TRANSPARENT);
    EXPECT_EQ(canvas.getPixel(5, 5), Color4B::TRANSPARENT);
    EXPECT_EQ(canvas.getPixel(1, 3), Color4B::TRANSPARENT);
}

TEST(RenderCanvas, TextureRowsAreTopFirstAndRotatedFramesTurnBack) {
    std::vector<uint8_t> texels = sixTexels();
    PixelSource source{texels.data(), 2, 3};
    Canvas plain(2, 3);
    plain.drawTexture(AffineTransform(), Rect(0, 0, 2, 3), source, Rect(0, 0, 2, 3), false, Paint());
    EXPECT_EQ(plain.getPixel(0, 2), Color4B(255, 0, 0, 255));  // top left of the image at the top
    EXPECT_EQ(plain.getPixel(1, 0), Color4B(255, 255, 0, 255));

    // The same picture stored turned 90° clockwise: a 3x2 sheet region.
    std::vector<uint8_t> turned = {0,   0,   0, 255, 0,   0,   255, 255, 255, 0,   0, 255,
                                   255, 255, 0, 255, 255, 255, 255, 255, 0,   255, 0, 255};
    // Sheet column c, row r holds the picture's column r, row 2 - c: red, at column 0, row 0 of
    // the picture, sits at column 2, row 0 here.
    PixelSource sheet{turned.data(), 3, 2};
    Canvas rotated(2, 3);
    // The texel rectangle keeps the upright 2x3 size although the region takes 3x2 texels on the
    // sheet; the flag swaps the axes.
    rotated.drawTexture(AffineTransform(), Rect(0, 0, 2, 3), sheet, Rect(0, 0, 2, 3), true, Paint());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(rotated.getPixel(x, y), plain.getPixel(x, y)) << x << "," << y;
}

TEST(RenderCanvas, BlendFunctions) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B expected;
    } cases[] = {
        {"source-over", BlendFunc::ALPHA_PREMULTIPLIED, Color4B(128, 0, 127, 255)},
        {"non-premultiplied source-over", BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(128, 0, 127, 255)},
        {"additive", BlendFunc::ADDITIVE, Color4B(128, 0, 255, 255)},
        {"replace", BlendFunc::DISABLE, Color4B(255, 0, 0, 128)},
    };
    for (const Case& c : cases) {
        Canvas canvas(1, 1);
        canvas.clear(Color4B(0, 0, 255, 255));
        // Red at alpha 128/255 over opaque blue gives red 128 and leaves 255 - 128 = 127 of the
        // blue. Additive keeps all the blue and caps alpha at 255; replace ignores what was there.
        canvas.fillRect(AffineTransform(), Rect(0, 0, 1, 1), paintOf(1, 0, 0, 128 / 255.0f, c.blend));
        Color4B got = canvas.getPixel(0, 0);
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 1) << c.name;
    }
}

TEST(RenderCanvas, TranslucentOverTransparentKeepsStraightColour) {
    Canvas canvas(1, 1);
    canvas.fillRect(AffineTransform(), Rect(0, 0, 1, 1), paintOf(0.2f, 0.4f, 0.6f, 0.5f));
    std::vector<uint8_t> rgba = canvas.toRGBA();
    // 0.2 * 255 = 51 comes back undimmed by the half alpha; a premultiplied result would be about
    // 26.
    EXPECT_NEAR(rgba[0], 51, 1);
    EXPECT_NEAR(rgba[1], 102, 1);
    EXPECT_NEAR(rgba[2], 153, 1);
    EXPECT_NEAR(rgba[3], 128, 1);
}

TEST(RenderCanvas, PolygonFillAndStencilClipNest) {
    Canvas stencil(8, 8);
    stencil.setStencilMode(true);
    stencil.fillPolygon(AffineTransform(), {{0, 0}, {4, 0}, {4, 8}, {0, 8}},
                        paintOf(1, 1, 1, 0));  // clear still counts
    Canvas canvas(8, 8);
    canvas.pushClip(stencil.coverageMask(false));
    canvas.fillRect(AffineTransform(), Rect(0, 0, 8, 8), paintOf(0, 1, 0, 1));
    EXPECT_EQ(canvas.getPixel(3, 5), Color4B(0, 255, 0, 255));
    EXPECT_EQ(canvas.getPixel(4, 5), Color4B::TRANSPARENT);

    Canvas lower(8, 8);
    lower.setStencilMode(true);
    lower.fillRect(AffineTransform(), Rect(0, 0, 8, 4), paintOf(1, 1, 1, 1));
    canvas.pushClip(lower.coverageMask(true));  // only the upper half, inside the left half
    // Red may pass only where both masks allow it, x 0 to 3 and y 4 to 7, so the green from the
    // first fill survives below.
    canvas.fillRect(AffineTransform(), Rect(0, 0, 8, 8), paintOf(1, 0, 0, 1));
    EXPECT_EQ(canvas.getPixel(1, 6), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas.getPixel(1, 2), Color4B(0, 255, 0, 255));
    EXPECT_EQ(canvas.getPixel(6, 6), Color4B::TRANSPARENT);
    canvas.popClip();
    canvas.popClip();
    EXPECT_EQ(canvas.clipDepth(), 0u);
}

TEST(RenderCanvas, StencilAlphaThresholdDropsFaintTexels) {
    std::vector<uint8_t> texels = {255, 255, 255, 40, 255, 255, 255, 200};
    Canvas stencil(2, 1);
    stencil.setStencilMode(true, 0.5f);
    // 40/255 is about 0.16 and falls below the threshold, 200/255 is about 0.78 and passes. The
    // mask is all or nothing, so the passing texel gives 255, not 200.
    stencil.drawTexture(AffineTransform(), Rect(0, 0, 2, 1), PixelSource{texels.data(), 2, 1},
                        Rect(0, 0, 2, 1), false, Paint());
    std::vector<uint8_t> mask = stencil.coverageMask(false);
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[1], 255);
}

TEST(RenderCanvas, OutlineSitsOnTheEdgePixels) {
    Canvas canvas(12, 12);
    // The box spans 1 to 11, so its right edge is drawn on pixel 10, the last one inside, and not
    // on pixel 11.
    canvas.strokeRect(AffineTransform::translation(1, 1), Rect(0, 0, 10, 10), paintOf(1, 1, 1, 1));
    EXPECT_EQ(canvas.getPixel(1, 1).a, 255);
    EXPECT_EQ(canvas.getPixel(10, 10).a, 255);
    EXPECT_EQ(canvas.getPixel(10, 5).a, 255);
    EXPECT_EQ(canvas.getPixel(11, 5).a, 0);
    EXPECT_EQ(canvas.getPixel(5, 5).a, 0);
}

TEST(RenderCanvas, DegenerateAndOversizedInputsAreHarmless) {
    Canvas canvas(1000000, -5);
    EXPECT_EQ(canvas.width(), Canvas::kMaxSide);
    EXPECT_EQ(canvas.height(), 1);
    canvas.fillRect(AffineTransform::scaling(0, 0), Rect(0, 0, 10, 10), paintOf(1, 1, 1, 1));
    // The line follows y = x, so on a canvas one row high it can ink only the pixels near x = 0,
    // however far its ends lie.
    canvas.drawLine({-1e9f, -1e9f}, {1e9f, 1e9f}, paintOf(1, 1, 1, 1));
    EXPECT_EQ(canvas.getPixel(0, 0).a, 255);
    EXPECT_EQ(canvas.getPixel(5, 0).a, 0);
}
