// Text masks for areas of fractional size: the mask covers the whole area, its last row and column too.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Log.h"
#include "engine/text/Font.h"

namespace {

using eng::Font;
using eng::Size;
using eng::TextLayout;
using eng::TextMask;

class FontAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        Font::setDefaultFontPath(DEADHOLM_DEFAULT_FONT);
        Font::resetAll();
    }
    void TearDown() override {
        Font::setDefaultFontPath(DEADHOLM_DEFAULT_FONT);
        Font::resetAll();
    }
    static int rowCoverage(const TextMask& mask, int y) {
        int sum = 0;
        for (int x = 0; x < mask.width; ++x) sum += mask.at(x, y);
        return sum;
    }
};

// Texts are laid out in their measured size, whose line height is fractional (23.28 at size 20): the
// descender of "g" and the underscore reach into that last, partial row, which must not be cut off.
TEST_F(FontAreaTest, AFractionalAreaIsRoundedUpAndItsLastRowKept) {
    Font* font = Font::getDefault();
    ASSERT_FALSE(font->isFallback());
    for (float size : {12.0f, 18.0f, 20.0f, 24.0f, 30.0f}) {
        SCOPED_TRACE(size);
        TextLayout fractional;
        fractional.area = font->measure("_g", size);
        ASSERT_NE(fractional.area.height, std::floor(fractional.area.height))
            << "pick sizes with a partial row";
        TextMask mask = font->rasterize("_g", size, fractional);
        EXPECT_EQ(mask.width, static_cast<int>(std::ceil(fractional.area.width)));
        EXPECT_EQ(mask.height, static_cast<int>(std::ceil(fractional.area.height)));
        EXPECT_GT(rowCoverage(mask, mask.height - 1), 0) << "the partial last row holds the descenders";

        TextLayout whole = fractional;  // top-left aligned, the rounded-up area draws the same pixels
        whole.area = Size(std::ceil(fractional.area.width), std::ceil(fractional.area.height));
        EXPECT_EQ(font->rasterize("_g", size, whole).coverage, mask.coverage);
    }
}

TEST_F(FontAreaTest, TinyAndHugeAreasStayBounded) {
    Font* font = Font::getDefault();
    TextLayout small;
    small.area = Size(0.25f, 0.5f);
    TextMask one = font->rasterize("x", 20, small);
    EXPECT_EQ(one.width, 1);
    EXPECT_EQ(one.height, 1);
    TextLayout huge;
    huge.area = Size(1e30f, 1e30f);
    EXPECT_TRUE(font->rasterize("x", 20, huge).empty());
    huge.area = Size(4096.5f, 4096);  // just past the pixel limit once rounded up
    EXPECT_TRUE(font->rasterize("x", 20, huge).empty());
}

TEST_F(FontAreaTest, TheFixedMetricKeepsThePartialRowToo) {
    Font::setDefaultFontPath("/no/such/font.ttf");
    Font::resetAll();
    Font* font = Font::getDefault();
    ASSERT_TRUE(font->isFallback());
    TextLayout layout;
    layout.area = Size(12, 9.5f);  // a glyph box of size 10 runs from row 2 to row 10
    TextMask mask = font->rasterize("M", 10, layout);
    ASSERT_EQ(mask.height, 10);
    EXPECT_GT(rowCoverage(mask, 9), 0);
}

}  // namespace
