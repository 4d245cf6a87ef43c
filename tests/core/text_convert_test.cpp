// Text conversions: the stored forms of values, points against the view's frame, colours, blends, splitting,
// logs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <list>

#include "core/TextConvert.h"
#include "core/core_fixture.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"

namespace {

// Checks the text conversions against tables of inputs and exact results: values go out through
// toStr and its named relatives, and text comes back through strTo and the strTo functions with a
// type in their name. The tables also pin what happens to rounding, overflow, missing parts and
// unreadable text. Points can be anchored to a frame size, either passed in or taken from the
// Director's view, so the test that installs a view resets the Director before and after. The last
// tests check side effects instead: pieces appended to a caller's container, lines in the shared
// log record, and a file in the current folder.
TEST(TextConvert, ValueToText) {
    EXPECT_EQ(toStr(true), "yes");
    EXPECT_EQ(toStr(false), "no");
    EXPECT_EQ(toStr(-42), "-42");
    EXPECT_EQ(toStr(0.5f), "0.50");
    EXPECT_EQ(toStr(0.456f), "0.46");
    // Six decimals here, whatever the 2 in the name suggests; toStr gives two.
    EXPECT_EQ(floatToStr2(0.5f), "0.500000");
    // Unsigned values are written as signed 32-bit ones: 4294967295 has all 32 bits set, which
    // reads as -1.
    EXPECT_EQ(toStr(4294967295u), "-1");
    // 33 set bits cut to the low 32 leave 0xFFFFFFFF, so this also becomes -1.
    EXPECT_EQ(toStr(static_cast<uint64_t>(0x1FFFFFFFFull)), "-1");
    EXPECT_EQ(toStr("literal"), "literal");
    EXPECT_EQ(toStr(std::string("moved")), "moved");
    EXPECT_EQ(pointToStr(eng::Vec2(12, -3.5f)), "12.00x-3.50");
    EXPECT_EQ(toStr(eng::Size(3, 4)), "3.00x4.00");
    EXPECT_EQ(rectToStr(eng::Rect(1, 2, 3, 4)), "1.00x2.00,3.00x4.00");
    EXPECT_EQ(rectToStr(eng::Rect(0, 0, 100, 50)), "0.00x0.00,100.00x50.00");
}

// The old fixed 32-byte slot could not hold these; the text must read back as the same number.
TEST(TextConvert, LargeFloatsKeepTheirDigits) {
    float big = 3.0e30f;
    std::string text = toStr(big);
    // 3.0e30 has 31 digits before the point; the point and two decimals make 34 characters.
    EXPECT_GT(text.size(), 31u);
    EXPECT_FLOAT_EQ(strTo<float>(text), big);
    EXPECT_FLOAT_EQ(strTo<float>(floatToStr2(-1.0e25f)), -1.0e25f);
}

TEST(TextConvert, TextToValue) {
    struct BoolCase {
        const char* text;
        bool value;
    };
    // The match is exact: case counts, a trailing space is not trimmed and "1" is not true. toStr
    // writes a true as "yes", which is accepted here, so it reads back unchanged.
    const BoolCase flags[] = {{"true", true},  {"True", true}, {"yes", true},   {"Yes", true}, {"YES", false},
                              {"TRUE", false}, {"1", false},   {"yes ", false}, {"", false}};
    for (const BoolCase& c : flags) EXPECT_EQ(strTo<bool>(c.text), c.value) << c.text;

    // Parsing skips leading spaces and stops at the first character that is not a digit. Text
    // without a number gives 0, and a number out of range is clamped to the nearest limit instead
    // of wrapping.
    const std::pair<const char*, int> ints[] = {{"", 0},
                                                {"12abc", 12},
                                                {"abc", 0},
                                                {"  -7", -7},
                                                {"99999999999", INT32_MAX},
                                                {"-99999999999", INT32_MIN}};
    for (const auto& c : ints) EXPECT_EQ(strTo<int32_t>(c.first), c.second) << c.first;

    // A negative number wraps at the width of the target type. Since toStr writes 4294967295 as
    // "-1", that value survives the trip to text and back.
    EXPECT_EQ(strTo<uint32_t>("-1"), 4294967295u);
    EXPECT_EQ(strTo<uint64_t>("-1"), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_FLOAT_EQ(strTo<float>(""), 0);
    EXPECT_FLOAT_EQ(strTo<float>("0.46"), 0.46f);
    EXPECT_EQ(strTo<std::string>("same"), "same");
}

TEST(TextConvert, PointsAgainstAFrame) {
    const eng::Size frame(1280, 720);
    struct Case {
        const char* text;
        eng::Vec2 point;
    };
    // The anchor word names the x side first and the y side second, and adds to the offset:
    // "righttop:-10x-20" is 1280 - 10 and 720 - 20. So "halfbottom" halves the width, while
    // "lefthalf" halves the height. "frame:" scales the numbers by the frame first: -0.1 * 1280 is
    // -128, and "right" brings it to 1152. Without an "x" the point is zero.
    const Case cases[] = {
        {"12.00x-3.50", {12, -3.5f}},
        {"12", {0, 0}},
        {"x5", {0, 5}},
        {"frame:0.5x0.5", {640, 360}},
        {"righttop:-10x-20", {1270, 700}},
        {"halfbottom:0x30", {640, 30}},
        {"right:frame:-0.1x0", {1152, 0}},
        {"top:1x2", {1, 722}},
        {"halftop:0x0", {640, 720}},
        {"lefthalf:5x0", {5, 360}},
        {"righthalf:0x0", {1280, 360}},
        {"right:1x1", {1281, 1}},
    };
    for (const Case& c : cases) {
        eng::Vec2 p = strToPoint(c.text, frame);
        EXPECT_FLOAT_EQ(p.x, c.point.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.point.y) << c.text;
    }
    // With an empty frame the anchors add zero and the bare offset remains.
    eng::Vec2 none = strToPoint("righttop:-10x-20", eng::Size());
    EXPECT_EQ(none, eng::Vec2(-10, -20));
}

TEST(TextConvert, PointsUseTheViewOrNothing) {
    // Drops a view left by an earlier test, so the first check runs with none.
    eng::Director::reset();
    EXPECT_EQ(strToPoint("righttop:-10x-20"), eng::Vec2(-10, -20));
    eng::Director::getInstance()->setOpenGLView(eng::GLView::createWithRect("t", eng::Rect(0, 0, 1280, 720)));
    EXPECT_EQ(strToPoint("righttop:-10x-20"), eng::Vec2(1270, 700));
    EXPECT_EQ(strTo<eng::Size>("frame:0.5x1"), eng::Size(640, 720));
    eng::Director::reset();
}

TEST(TextConvert, RectanglesColoursAndBlends) {
    EXPECT_EQ(strToRect("1x2,3x4"), eng::Rect(1, 2, 3, 4));
    EXPECT_EQ(strToRect("1x2"), eng::Rect(1, 2, 0, 0));
    // Pairs after the second are ignored, and a missing second pair gives a zero size.
    EXPECT_EQ(strToRect("1x2,3x4,9x9"), eng::Rect(1, 2, 3, 4));
    EXPECT_EQ(strToRect(""), eng::Rect());

    EXPECT_EQ(strToColor3B("ff8000"), eng::Color3B(255, 128, 0));
    EXPECT_EQ(strToColor3B(""), eng::Color3B(255, 255, 255));
    EXPECT_EQ(strToColor4B("00000080"), eng::Color4B(0, 0, 0, 128));
    EXPECT_EQ(strToColor4B(""), eng::Color4B(255, 255, 255, 255));
    // Missing digit pairs read as 0, unlike empty text, which gives white.
    EXPECT_EQ(strToColor3B("ff"), eng::Color3B(255, 0, 0));
    EXPECT_EQ(strToColor3B("zz10"), eng::Color3B(0, 16, 0));

    struct BlendCase {
        const char* name;
        eng::BlendFunc blend;
    };
    const BlendCase blends[] = {{"additive", {0x302, 1}},
                                {"alphapremultiplied", {1, 0x303}},
                                {"alphanonpremultiplied", {0x302, 0x303}},
                                {"disable", {1, 0}},
                                {"Additive", {1, 0}},
                                {"", {1, 0}}};
    for (const BlendCase& c : blends) EXPECT_EQ(strTo<eng::BlendFunc>(c.name), c.blend) << c.name;
    EXPECT_EQ(toStr(eng::BlendFunc{0x302, 1}), "additive");
    EXPECT_EQ(toStr(eng::BlendFunc{1, 0}), "disable");
    // A pair without a name becomes empty text, and empty text reads back as {1, 0}, so {1, 1} is
    // lost when stored.
    EXPECT_EQ(blendFuncToStr(eng::BlendFunc{1, 1}), "");
}

TEST(TextConvert, SplitAppendsPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // Leading and doubled separators give empty pieces, but a trailing one adds nothing: "," is
    // one empty piece, not two.
    const Case cases[] = {{"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {",a", {"", "a"}}, {"a,", {"a"}},
                          {",", {""}},         {"abc", {"abc"}},         {"", {}}};
    for (const Case& c : cases) {
        // The piece already there must survive, since split appends and does not clear.
        std::vector<std::string> pieces{"kept"};
        split(pieces, c.text, ',');
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(pieces, expected) << c.text;
        std::list<std::string> list;
        split(list, c.text, ',');
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), c.pieces) << c.text;
    }
}

TEST(TextConvert, LogOncePrintsEachTextOnce) {
    eng::LogRecord::setEcho(false);
    eng::LogRecord::clear();
    log_once("seen %d", 1);
    log_once("seen %d", 1);
    // The finished text is what is remembered, not the format, so a new number prints again.
    log_once("seen %d", 2);
    ASSERT_EQ(eng::LogRecord::lines().size(), 2u);
    EXPECT_EQ(eng::LogRecord::lines()[0].text, "seen 1");
    EXPECT_EQ(eng::LogRecord::lines()[1].text, "seen 2");
    std::string huge(20000, 'x');
    log_once("%s", huge.c_str());
    // The 20000 characters are cut to 16380.
    EXPECT_EQ(eng::LogRecord::lines().back().text.size(), 16380u);
}

TEST(TextConvert, FileLogAppendsToTheWorkingFolder) {
    std::string folder = coretest::makeTempDir("filelog");
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    fileLog("a");
    fileLog("b");
    EXPECT_EQ(coretest::readFile(folder + "log.txt"), "ab");
    // Leave the folder before deleting it: some systems refuse to remove the current one, and
    // later tests may rely on relative paths.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace
