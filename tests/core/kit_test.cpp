// Kit and VisibleRect: ratio classes, slot lists, replacement, clock texts, random ranges, the cached visible
// rect.
#include "core/Kit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/VisibleRect.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"

namespace {

// Compares the static Kit helpers with tables of inputs and exact results, and checks the random
// ones against their limits. Most of the tests need no set-up. Kit::getRatio and VisibleRect read
// the view held by the shared Director, so their tests reset it first, install a view of known
// size and reset it again at the end. VisibleRect also keeps its own cached state, which needs a
// reset of its own.
TEST(Kit, RatioClassesAreTheExactFloats) {
    struct Case {
        float w, h, ratio;
    };
    const Case cases[] = {
        {1280, 720, 1.777f},
        {1280, 800, 1.6f},
        {1024, 768, 1.333f},
        {960, 640, 1.5f},
        {800, 480, 1.666f},
        {2160, 1080, 2.0f},
        {720, 1280, 1.777f},
        {100, 100, 1.0f},
        // The single-precision quotient lies a hair off the decimal bounds, which decides these.
        {143, 100, 1.333f},
        {153, 100, 1.5f},
        {163, 100, 1.6f},
        {171, 100, 1.777f},
        {185, 100, 1.85f},
        {128, 100, 1.28f},
        {150, 100, 1.5f},
        {170, 100, 1.7f},
    };
    // EXPECT_EQ on floats is meant literally: the result must be the very literal, not a value
    // near it. 1280x720 and 720x1280 both give 1.777, so the longer side is divided by the
    // shorter. 171/100 = 1.71 snaps up to 1.777, while 170/100 = 1.7 comes back unchanged.
    for (const Case& c : cases) EXPECT_EQ(Kit::ratioClassOf(c.w, c.h), c.ratio) << c.w << "x" << c.h;
}

TEST(Kit, RatioOfTheVisibleSize) {
    eng::Director::reset();
    auto* director = eng::Director::getInstance();
    director->setOpenGLView(eng::GLView::createWithRect("t", eng::Rect(0, 0, 1024, 768)));
    EXPECT_EQ(Kit::getRatio(), 1.333f);
    // Resizes the same view: 1280/800 = 1.6 must show at once, so the ratio is worked out on each
    // call and not kept like the visible rect.
    director->getOpenGLView()->setFrameSize(1280, 800);
    EXPECT_EQ(Kit::getRatio(), 1.6f);
    eng::Director::reset();
}

TEST(Kit, SlotListParser) {
    struct Case {
        const char* text;
        std::map<int, std::string> pairs;
    };
    // Tokens alternate between key and value. Empty tokens are skipped, a key without a value is
    // dropped, a key that is no number reads as 0, and a repeated key keeps its last value.
    const Case cases[] = {
        {"1,ak,2,null", {{1, "ak"}, {2, "null"}}},
        {"0,colt,0,ak", {{0, "ak"}}},
        {"1,ak,2", {{1, "ak"}}},
        {",,1,,ak,", {{1, "ak"}}},
        {"x,ak", {{0, "ak"}}},
        {"", {}},
        {"0,colt,1,shotgun", {{0, "colt"}, {1, "shotgun"}}},
        // A key token of the "no key" marker leaves no pending key: the next token is a key again.
        {"-123456789,5,ak", {{5, "ak"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Kit::convertStrTo_int_string(c.text, ","), c.pairs) << c.text;
    std::map<int, std::string> multi{{1, "a"}, {2, "b"}};
    // Each character of the separator text splits on its own, so ",;" cuts at a comma or a
    // semicolon in either role. The key token " 2 " still reads as 2 despite its spaces.
    EXPECT_EQ(Kit::convertStrTo_int_string("1;a, 2 ;b", ",;"), multi);
    EXPECT_EQ(Kit::convertStrTo_int_string("1,a;2,b", ",;"), multi);
}

TEST(Kit, ReplaceString) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    // Replacement repeats until the searched text is gone: "abb" becomes "ab" and then "a". An
    // empty search text returns the input unchanged.
    const Case cases[] = {
        {"a b  c", " ", "", "abc"},
        {"abb", "ab", "a", "a"},
        {"coin pack", " ", "", "coinpack"},
        {"none here", "xyz", "q", "none here"},
        // These two would never end when repeated from the start: they get one pass instead.
        {"[hero] and [hero]", "[hero]", "the [hero]", "the [hero] and the [hero]"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"text", "", "x", "text"},
    };
    for (const Case& c : cases) EXPECT_EQ(Kit::replaceString(c.text, c.from, c.to), c.result) << c.text;
}

TEST(Kit, ClockTexts) {
    EXPECT_EQ(Kit::convertSecondTo_MMSS(59), "00:59");
    EXPECT_EQ(Kit::convertSecondTo_MMSS(61), "01:01");
    // Minutes are not wrapped into hours, so 6000 seconds read "100:00"; two digits are a minimum
    // width, not a limit.
    EXPECT_EQ(Kit::convertSecondTo_MMSS(3600), "60:00");
    EXPECT_EQ(Kit::convertSecondTo_MMSS(6000), "100:00");
    EXPECT_EQ(Kit::convertSecondTo_HHMMSS(3661), "01:01:01");
    EXPECT_EQ(Kit::convertSecondTo_HHMMSS(0), "00:00:00");
}

TEST(Kit, RandomRanges) {
    std::srand(7);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(Kit::randomInt(3, 3), 3);
        // Both ends belong to the range. The loop checks the limits only, not that each value
        // turns up.
        int r = Kit::randomInt(-2, 5);
        EXPECT_GE(r, -2);
        EXPECT_LE(r, 5);
        // A reversed pair is a range too, never a division by zero.
        int reversed = Kit::randomInt(5, 4);
        EXPECT_TRUE(reversed == 4 || reversed == 5);
        float f = Kit::randomFloat(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        EXPECT_EQ(Kit::randomFloat(0.25f, 0.25f), 0.25f);
    }
}

TEST(Kit, RectIntersection) {
    EXPECT_EQ(Kit::rectIntersection(eng::Rect(0, 0, 10, 10), eng::Rect(5, 5, 10, 10)), eng::Rect(5, 5, 5, 5));
    // Rects that don't meet give a negative size instead of an empty rect: the left edge is max(0,
    // 5) = 5, the right edge min(1, 6) = 1, so the width is 1 - 5 = -4. Callers have to test the
    // sign.
    eng::Rect apart = Kit::rectIntersection(eng::Rect(0, 0, 1, 1), eng::Rect(5, 0, 1, 1));
    EXPECT_EQ(apart.origin.x, 5);
    EXPECT_EQ(apart.size.width, -4);
}

TEST(VisibleRect, FilledOnceFromTheViewThenKept) {
    eng::Director::reset();
    VisibleRect::reset();
    // Reading without a view gives 0 and must not count as the one fill, or the sizes below would
    // stay 0.
    EXPECT_EQ(VisibleRect::getVisibleWidth(), 0);
    auto* director = eng::Director::getInstance();
    director->setOpenGLView(eng::GLView::createWithRect("t", eng::Rect(0, 0, 1280, 720)));
    // The design size has to be set before the first read below, because that read fixes the
    // cached rect.
    director->getOpenGLView()->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(VisibleRect::getVisibleRect(), eng::Rect(0, 0, 1280, 720));
    EXPECT_EQ(VisibleRect::center(), eng::Vec2(640, 360));
    EXPECT_EQ(VisibleRect::left(), eng::Vec2(0, 360));
    EXPECT_EQ(VisibleRect::right(), eng::Vec2(1280, 360));
    // The y axis points up: the top edge is at y = 720 and the bottom edge at 0.
    EXPECT_EQ(VisibleRect::top(), eng::Vec2(640, 720));
    EXPECT_EQ(VisibleRect::bottom(), eng::Vec2(640, 0));
    EXPECT_EQ(VisibleRect::leftTop(), eng::Vec2(0, 720));
    EXPECT_EQ(VisibleRect::rightTop(), eng::Vec2(1280, 720));
    EXPECT_EQ(VisibleRect::leftBottom(), eng::Vec2(0, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), eng::Vec2(1280, 0));
    director->getOpenGLView()->setFrameSize(2160, 1080);
    EXPECT_EQ(VisibleRect::getVisibleHeight(), 720);
    EXPECT_EQ(VisibleRect::getVisibleWidth(), 1280);
    VisibleRect::reset();
    eng::Director::reset();
}

}  // namespace
