// The host channel's wire form, byte for byte out and value for value in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "services/MessageJson.h"

namespace {

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

// Fixes the message name to "m", so that the cases differ only in their params.
std::string out(const Value& value) {
    return MessageJson::messageText("m", value);
}

// Builds the expected text around params that are already in wire form; the argument is inserted
// as it is, without quoting or escaping.
std::string withParams(const std::string& json) {
    return R"({"calling_method_name":"m","calling_method_params":)" + json + "}";
}

// What is expected when the top-level value has no wire form: the params member is left out
// altogether, not written as null.
const std::string kNameOnly = R"({"calling_method_name":"m"})";

// Lets a map be written inline as a Value, also inside another map or a vector.
Value map(std::initializer_list<std::pair<const std::string, Value>> members) {
    return Value(ValueMap(members));
}

// One row of the outgoing table: the label printed on failure, the value sent and the complete
// message expected.
struct OutCase {
    const char* what;
    Value value;
    std::string text;
};

// A value without wire form (empty, not finite, byte, unsigned, float, integer-keyed map, broken
// UTF-8) removes the params at top level, but inside a map or vector only that entry is skipped.
// So a lone float gives the name only, while a map holding just a float still gives {}.
TEST(WireFormTest, OutgoingValuesHaveTheirExactText) {
    const OutCase cases[] = {
        {"empty", Value(), kNameOnly},
        {"integer", Value(3), withParams("3")},
        {"negative integer", Value(-2147483647 - 1), withParams("-2147483648")},
        {"zero real", Value(0.0), withParams("0.0")},
        {"negative zero", Value(-0.0), withParams("-0.0")},
        {"whole real", Value(1.0), withParams("1.0")},
        {"short real", Value(2.5), withParams("2.5")},
        {"real with 17 digits", Value(0.1), withParams("0.10000000000000001")},
        {"large real", Value(1e300), withParams("1.0000000000000001e300")},
        {"not finite", Value(std::numeric_limits<double>::infinity()), kNameOnly},
        {"not a number", Value(std::nan("")), kNameOnly},
        {"true", Value(true), withParams("true")},
        {"false", Value(false), withParams("false")},
        {"plain text", Value("abc"), withParams(R"("abc")")},
        {"slash is not escaped", Value("a/b"), withParams(R"("a/b")")},
        {"quote and backslash", Value("q\"b\\"), withParams(R"("q\"b\\")")},
        {"control characters", Value("\n\t\x01\x1f"), withParams(R"("\n\t\u0001\u001f")")},
        {"zero byte", Value(std::string("a\0b", 3)), withParams(R"("a\u0000b")")},
        {"beyond ASCII", Value("caf\xc3\xa9 \xe2\x82\xac"), withParams(R"("caf\u00e9 \u20ac")")},
        {"beyond the basic plane", Value("\xf0\x9f\x98\x80"), withParams(R"("\ud83d\ude00")")},
        {"an escaped backslash before u stays", Value("\\u00E9"), withParams(R"("\\u00E9")")},
        {"not UTF-8", Value("\xff\xfe"), kNameOnly},
        {"byte", Value(static_cast<unsigned char>(7)), kNameOnly},
        {"unsigned", Value(7u), kNameOnly},
        {"float", Value(1.5f), kNameOnly},
        {"integer-keyed map", Value(eng::ValueMapIntKey{{1, Value(1)}}), kNameOnly},
        {"map of a float only", map({{"f", Value(1.5f)}}), withParams("{}")},
        {"empty map", Value(ValueMap()), withParams("{}")},
        {"vector skips elements without form", Value(ValueVector{Value(1), Value(2.0f), Value("x")}),
         withParams(R"([1,"x"])")},
        {"empty vector", Value(ValueVector()), withParams("[]")},
        {"members in key order", map({{"b", Value("x")}, {"a", Value(1)}, {"c", Value(false)}}),
         withParams(R"({"a":1,"b":"x","c":false})")},
        {"member without form", map({{"a", Value()}, {"b", Value(1)}}), withParams(R"({"b":1})")},
        {"key not UTF-8", map({{"\xff", Value(1)}, {"k", Value(2)}}), withParams(R"({"k":2})")},
        {"key beyond ASCII", map({{"\xc3\xa9", Value(1)}}), withParams(R"({"\u00e9":1})")},
        {"nested", map({{"v", Value(ValueVector{map({{"x", Value(0.5)}}), Value(ValueVector{})})}}),
         withParams(R"({"v":[{"x":0.5},[]]})")},
    };
    // A non-fatal check, so one wrong row does not hide the others.
    for (const auto& c : cases) EXPECT_EQ(out(c.value), c.text) << c.what;
}

TEST(WireFormTest, TheNameIsWrittenLikeAnyTextAndABrokenNameSendsNothing) {
    EXPECT_EQ(MessageJson::messageText("n\xc3\xa4me", Value()), R"({"calling_method_name":"n\u00e4me"})");
    // The name is required, so one that is not UTF-8 yields an empty text even though the params
    // are valid; broken params alone would only be left out.
    EXPECT_EQ(MessageJson::messageText("\xff", Value(1)), "");
}

TEST(WireFormTest, TheDocumentedAnalyticsMessageLeavesAsShown) {
    ValueMap params{{"eventName", Value("Mission Complete")},
                    {"vMap", map({{"missionId", Value(3)}, {"stars", Value(2)}})},
                    {"valueToSum", Value(0.0)}};
    // Keys are ordered by byte value, so vMap comes before valueToSum: 'M' is 0x4D and 'a' is
    // 0x61. The zero sum is a double and keeps its ".0".
    EXPECT_EQ(MessageJson::messageText("logEvent", Value(params)),
              R"({"calling_method_name":"logEvent","calling_method_params":)"
              R"({"eventName":"Mission Complete","vMap":{"missionId":3,"stars":2},"valueToSum":0.0}})");
}

// One row of the incoming table. An empty Value is expected both for absent params and for null
// ones.
struct InCase {
    const char* what;
    std::string text;
    Value params;
};

TEST(WireFormTest, IncomingTextsBecomeValues) {
    auto in = [](const std::string& params) {
        return R"({"calling_method_name":"r","calling_method_params":)" + params + "}";
    };
    // Integers keep their low 32 bits, read as signed: 4294967297 is 2^32 + 1 and gives 1, while
    // 2147483648 is 2^31 and wraps to the lowest int. An exponent alone makes a number real, so
    // 2e3 is 2000.0. Null entries in arrays and objects are kept as empty values, whereas outgoing
    // messages skip them, so the two directions do not mirror each other.
    const InCase cases[] = {
        {"no params", R"({"calling_method_name":"r"})", Value()},
        {"null params", in("null"), Value()},
        {"integer", in("-5"), Value(-5)},
        {"only the low 32 bits remain", in("4294967297"), Value(1)},
        {"low 32 bits of a large negative", in("-4294967297"), Value(-1)},
        {"just past the 32-bit range", in("2147483648"), Value(-2147483647 - 1)},
        {"real", in("1.5"), Value(1.5)},
        {"real with exponent", in("2e3"), Value(2000.0)},
        {"flags", in("[true,false]"), Value(ValueVector{Value(true), Value(false)})},
        {"null elements stay empty", in(R"([1,null,"a"])"),
         Value(ValueVector{Value(1), Value(), Value("a")})},
        {"escapes", in(R"("\u00e9\ud83d\ude00\/")"), Value("\xc3\xa9\xf0\x9f\x98\x80/")},
        {"zero character", in(R"("a\u0000b")"), Value(std::string("a\0b", 3))},
        {"object", in(R"({"a":{"b":[1]},"c":null})"),
         map({{"a", map({{"b", Value(ValueVector{Value(1)})}})}, {"c", Value()}})},
    };
    for (const auto& c : cases) {
        // Fresh outputs for each row, so that nothing left by the previous text can satisfy the
        // checks.
        std::string name, error;
        Value params;
        // Fatal, unlike the checks after it: name and params are worth comparing only once the
        // text was read as a message.
        ASSERT_EQ(MessageJson::readMessage(c.text, name, params, error), MessageJson::Read::Message)
            << c.what;
        EXPECT_EQ(name, "r") << c.what;
        EXPECT_EQ(params, c.params) << c.what << ": " << params.getDescription();
    }
}

TEST(WireFormTest, TextsWithoutANameAreDroppedWithoutAnError) {
    // Each text is valid JSON but lacks a string name at the top of an object. The last one has a
    // proper message, but inside an array, which is not searched.
    for (const char* text : {"[1]", "{}", R"({"calling_method_name":5})", R"({"calling_method_name":null})",
                             R"([{"calling_method_name":"r"}])"}) {
        std::string name, error;
        Value params;
        EXPECT_EQ(MessageJson::readMessage(text, name, params, error), MessageJson::Read::Unnamed) << text;
        EXPECT_EQ(error, "") << text;
    }
}

TEST(WireFormTest, MalformedTextsGiveTheParsersLineAndMessage) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"x", "error: on line 1: '[' or '{' expected near 'x'\n"},
        {"\"text\"", "error: on line 1: '[' or '{' expected near '\"text\"'\n"},
        {"{\n\n  bad", "error: on line 3: string or '}' expected near 'bad'\n"},
        {"", "error: on line 1: '[' or '{' expected near end of file\n"},
    };
    for (const auto& c : cases) {
        std::string name, error;
        Value params;
        EXPECT_EQ(MessageJson::readMessage(c.text, name, params, error), MessageJson::Read::Malformed)
            << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// Apart from its size the text is a well-formed message: the string alone holds 5 * 2^20 = 5242880
// characters. The refusal is therefore about length, and it is reported as Malformed like a syntax
// error.
TEST(WireFormTest, AnOversizedTextIsRefusedBeforeParsing) {
    std::string text =
        R"({"calling_method_name":"r","calling_method_params":")" + std::string(5u << 20, 'a') + "\"}";
    std::string name, error;
    Value params;
    EXPECT_EQ(MessageJson::readMessage(text, name, params, error), MessageJson::Read::Malformed);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the line number and wording open.
    EXPECT_EQ(error.rfind("error: on line ", 0), 0u);
}

}  // namespace
