// Font metrics and text masks: deterministic, proportional to the size, multi-line, and the fixed fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/io/Log.h"
#include "engine/text/Font.h"

using eng::Font;
using eng::Size;
using eng::TextHAlignment;
using eng::TextLayout;
using eng::TextMask;
using eng::TextVAlignment;

namespace {

// Checks measuring, line splitting, UTF-8 decoding and rasterizing against the fonts that Font
// keeps in static state. The default path and the loaded fonts are shared by all tests, so the
// fixture sets the path and then calls resetAll() both before and after each one. Tests that reset
// in between fetch the font again and do not reuse the old pointer. Exact sizes are checked with
// the fixed fallback metric, while the real font is mostly checked by ratios and bounds.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogRecord::setEcho(false);
        // Starts from an empty record so that countLogLines() sees only what the current test
        // caused.
        eng::LogRecord::clear();
        Font::setDefaultFontPath(DEADHOLM_DEFAULT_FONT);
        Font::resetAll();
    }
    void TearDown() override {
        Font::setDefaultFontPath(DEADHOLM_DEFAULT_FONT);
        Font::resetAll();
    }
};

int countLogLines(const std::string& needle) {
    const auto& lines = eng::LogRecord::lines();
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const eng::LogRecord::Line& l) {
        return l.text.find(needle) != std::string::npos;
    }));
}

// Horizontal centre of mass of a mask's coverage.
double centroidX(const TextMask& m) {
    double sum = 0, weighted = 0;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            sum += m.at(x, y);
            weighted += static_cast<double>(m.at(x, y)) * x;
        }
    }
    // An empty mask yields -1, which lies below every range in the alignment test, so a blank
    // result fails there instead of dividing by zero.
    return sum > 0 ? weighted / sum : -1;
}

}  // namespace

TEST_F(FontTest, DefaultFontLoadsAndMetricsAreDeterministic) {
    Font* font = Font::getDefault();
    ASSERT_FALSE(font->isFallback()) << "DejaVu Sans should be installed";
    Size a = font->measure("Kill 12 zombies", 24);
    // Drops the loaded font, so the second measurement comes from a fresh load and not from the
    // same object.
    Font::resetAll();
    Size b = Font::getDefault()->measure("Kill 12 zombies", 24);
    EXPECT_EQ(a, b);
    EXPECT_GT(a.width, 0);
}

TEST_F(FontTest, MetricsAreProportionalToTheSize) {
    Font* font = Font::getDefault();
    for (const char* text : {"Go", "Finish under 60 seconds", "W", "..."}) {
        Size s10 = font->measure(text, 10);
        Size s30 = font->measure(text, 30);
        // This holds only while widths are scaled without rounding to whole pixels at each size.
        EXPECT_FLOAT_EQ(s30.width, 3 * s10.width) << text;
        EXPECT_FLOAT_EQ(s30.height, 3 * s10.height) << text;
    }
    EXPECT_GT(font->measure("WWW", 20).width, font->measure("iii", 20).width);
}

TEST_F(FontTest, LinesSplitOnNewlineAndEmptyTextIsOneLine) {
    Font* font = Font::getDefault();
    float lh = font->lineHeight(20);
    EXPECT_GT(lh, 20);  // the line height includes ascent and descent
    EXPECT_EQ(font->measure("", 20), Size(0, lh));
    Size two = font->measure("a\nbbbb", 20);
    EXPECT_FLOAT_EQ(two.height, 2 * lh);
    // The width of a text is that of its widest line, here the second.
    EXPECT_FLOAT_EQ(two.width, font->lineWidth("bbbb", 20));
    // A trailing newline opens one more line, which counts towards the height although it is
    // empty.
    EXPECT_FLOAT_EQ(font->measure("x\n", 20).height, 2 * lh);
}

TEST_F(FontTest, BadInputIsMeasuredWithoutCrashing) {
    Font* font = Font::getDefault();
    // A valid pair joins the low bits of both bytes: 3 from 0xC3 and 0x29 from 0xA9 give 3 * 64 +
    // 0x29 = 0xE9.
    EXPECT_EQ(Font::decodeUtf8("\xC3\xA9"), std::vector<char32_t>({0xE9}));
    EXPECT_EQ(Font::decodeUtf8("a\xC3"), std::vector<char32_t>({'a', 0xFFFD}));        // cut off
    EXPECT_EQ(Font::decodeUtf8("\xC0\xAF"), std::vector<char32_t>({0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(Font::decodeUtf8("\xED\xA0\x80").front(), 0xFFFDu);                      // surrogate
    EXPECT_GT(font->measure("\xFF\xFE", 20).width, 0);
    // A negative size gives no height either, unlike an empty text at a valid size, which is still
    // one line high.
    EXPECT_EQ(font->measure("abc", -5), Size(0, 0));
    // Sizes above kMaxFontSize are clamped to it, so both calls measure the same.
    EXPECT_EQ(font->measure("abc", 1e9f), font->measure("abc", Font::kMaxFontSize));
}

TEST_F(FontTest, UnknownFontNameUsesTheDefault) {
    // These compare pointers: an unknown or empty name yields the very same object as the default.
    EXPECT_EQ(Font::get("fonts/none.ttf"), Font::getDefault());
    EXPECT_EQ(Font::get(""), Font::getDefault());
}

TEST_F(FontTest, MissingFontFileFallsBackToFixedMetricAndLogsOnce) {
    Font::setDefaultFontPath("/nonexistent/font.ttf");
    Font::resetAll();
    Font* font = Font::getDefault();
    EXPECT_TRUE(font->isFallback());
    // The failed load is remembered: the second call returns the same object and adds no further
    // log line.
    EXPECT_EQ(Font::getDefault(), font);
    // The fixed metric advances 0.6 of the size per character, so five characters at size 10 take
    // 5 * 6 = 30. A line is 1.2 of the size high, so two lines below take 24.
    EXPECT_FLOAT_EQ(font->measure("abcde", 10).width, 30);
    EXPECT_FLOAT_EQ(font->measure("ab\nc", 10).height, 24);
    EXPECT_EQ(countLogLines("fixed metrics"), 1);
    TextMask mask = font->rasterize("a b", 10);
    ASSERT_EQ(mask.width, 18);
    // Cells are 6 pixels wide here: x = 3 falls into the first cell (0 to 5) and x = 9 into the
    // second (6 to 11).
    EXPECT_EQ(mask.at(3, 5), 255);  // inside the box of 'a'
    EXPECT_EQ(mask.at(9, 5), 0);    // the space
}

TEST_F(FontTest, RasterizedMaskMatchesMeasureAndIsDeterministic) {
    Font* font = Font::getDefault();
    Size s = font->measure("Shop", 32);
    TextMask a = font->rasterize("Shop", 32);
    TextMask b = font->rasterize("Shop", 32);
    EXPECT_EQ(a.width, static_cast<int>(std::ceil(s.width)));
    EXPECT_EQ(a.height, static_cast<int>(std::ceil(s.height)));
    EXPECT_EQ(a.coverage, b.coverage);
    EXPECT_GT(std::accumulate(a.coverage.begin(), a.coverage.end(), 0L), 0L);
}

TEST_F(FontTest, AlignmentPlacesTheTextInsideTheArea) {
    Font* font = Font::getDefault();
    struct Case {
        TextHAlignment align;
        // The bands are 60 pixels wide inside an area of 400: at the left edge, around the middle
        // at 200, and at the right edge. Only the horizontal position is checked.
        double minX, maxX;
    } cases[] = {
        {TextHAlignment::LEFT, 0, 60}, {TextHAlignment::CENTER, 170, 230}, {TextHAlignment::RIGHT, 340, 400}};
    for (const Case& c : cases) {
        TextLayout layout;
        layout.area = Size(400, 100);
        layout.hAlign = c.align;
        layout.vAlign = TextVAlignment::CENTER;
        TextMask m = font->rasterize("ok", 30, layout);
        ASSERT_EQ(m.width, 400);
        ASSERT_EQ(m.height, 100);
        double cx = centroidX(m);
        EXPECT_GT(cx, c.minX);
        EXPECT_LT(cx, c.maxX);
    }
}

TEST_F(FontTest, EmptyOrOversizedMasksAreRefused) {
    Font* font = Font::getDefault();
    // An empty text has a line height but no width, so there are no pixels to draw.
    EXPECT_TRUE(font->rasterize("", 20).empty());
    EXPECT_TRUE(font->rasterize("x", 0).empty());
    TextLayout huge;
    huge.area = Size(1e6f, 1e6f);
    EXPECT_TRUE(font->rasterize("x", 20, huge).empty());
}
