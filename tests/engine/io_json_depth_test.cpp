// The nesting bound for JSON text from outside: what counts as a level, strings, and where counting stops.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/JsonDepth.h"

namespace {

std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonDepthTest, LevelsAreArraysAndObjectsOutsideStrings) {
    struct Case {
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"", 0},
        {"17", 0},
        {"[]", 1},
        {"[[],{},[{}]]", 3},
        {R"({"a":{"b":[1,{"c":null}]}})", 4},
        {R"("[[[{{{")", 0},                // brackets inside a string
        {R"(["\"[[[", "\\", ["x"]])", 2},  // escaped quote and escaped backslash
        {R"({"k\u005b":"]]]]"})", 1},      // a closing run inside a string leaves the level alone
        {"]]]][[", 2},                     // stray closers never make room for more openers
        {"[\"never closed [[[[[[", 1},
        {"[[[[", 4},  // unbalanced: the deepest point is what counts
        {nested(512), 512},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::JsonDepth::measure(c.text.data(), c.text.size()), c.depth) << c.text;
}

TEST(JsonDepthTest, TheBoundIsInclusiveAndCountingStopsPastIt) {
    EXPECT_TRUE(eng::JsonDepth::within(nested(eng::JsonDepth::kMaxDepth)));
    EXPECT_FALSE(eng::JsonDepth::within(nested(eng::JsonDepth::kMaxDepth + 1)));
    std::string deep(200000, '[');
    EXPECT_EQ(eng::JsonDepth::measure(deep.data(), deep.size()), eng::JsonDepth::kMaxDepth + 1);
    EXPECT_EQ(eng::JsonDepth::measure("[[[[[", 5, 2), 3);
    // The size is respected: nothing past it is read.
    EXPECT_EQ(eng::JsonDepth::measure("[[[[[", 2), 2);
}

TEST(JsonDepthTest, TheBoundedParseMatchesAPlainParseWithinTheBound) {
    const std::string texts[] = {R"({"a":[1,2,{"b":"[["}]})", nested(eng::JsonDepth::kMaxDepth, "7"), "[1,",
                                 "x", ""};
    for (const std::string& text : texts) {
        rapidjson::Document bounded;
        rapidjson::Document plain;
        plain.Parse(text.data(), text.size());
        eng::JsonDepth::Parse got = eng::JsonDepth::parse(bounded, text);
        EXPECT_EQ(got == eng::JsonDepth::Parse::Parsed, !plain.HasParseError()) << text;
        if (got == eng::JsonDepth::Parse::Parsed) {
            EXPECT_TRUE(bounded == plain) << text;
        }
    }
    rapidjson::Document document;
    std::string tooDeep = "{\"a\":" + nested(eng::JsonDepth::kMaxDepth) + "}";
    EXPECT_EQ(eng::JsonDepth::parse(document, tooDeep), eng::JsonDepth::Parse::TooDeep);
    EXPECT_TRUE(document.IsNull()) << "a refused text leaves the document untouched";
    EXPECT_EQ(eng::JsonDepth::refusal("reply"), "reply nested deeper than 512 levels; refused");
}

}  // namespace
