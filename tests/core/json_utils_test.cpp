// JSON value conversion: writing variants, reading kinds, the pretty printer, and hostile or malformed input.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/JsonUtils.h"
#include "core/MyData.h"
#include "core/ValueJsonStringVisitor.h"
#include "core/core_fixture.h"
#include "engine/io/FileUtils.h"
#include "support/DataTables.h"

namespace {

using eng::Value;

// Checks JsonUtils in both directions: engine values to JSON text, and JSON text through rapidjson
// back to engine values. Small literal cases fix the exact output and the number rules; the
// JsonSuite tests then push whole files, valid and malformed, through the same functions and
// through the MyData loaders. A failed read shows up as an empty container, not as an exception,
// so callers cannot tell bad input from an empty document.
TEST(JsonWrite, ScalarsArraysAndMaps) {
    EXPECT_EQ(JsonUtils::toJsonString(eng::ValueMap()), "{}");
    EXPECT_EQ(JsonUtils::toJsonString(eng::ValueVector()), "[]");
    EXPECT_EQ(JsonUtils::toJsonString(eng::ValueMap{{"a", Value(1)}}), "{\"a\":1}");
    EXPECT_EQ(JsonUtils::toJsonString(eng::ValueVector{Value(1), Value("x"), Value(true), Value()}),
              "[1,\"x\",true,null]");
    // JSON object keys must be strings, so an integer key is written in quotes.
    EXPECT_EQ(ValueJsonStringVisitor::visitMap(eng::ValueMapIntKey{{7, Value(false)}}), "{\"7\":false}");
    // A byte is written as its number, not as the character A.
    EXPECT_EQ(JsonUtils::toJsonString(Value(static_cast<unsigned char>(65))), "65");
    // Above the largest signed 32-bit value, 2147483647; going through a signed int would print a
    // negative number.
    EXPECT_EQ(JsonUtils::toJsonString(Value(4000000000u)), "4000000000");
    // A float is written with seven decimals, a double with sixteen.
    EXPECT_EQ(JsonUtils::toJsonString(Value(0.5f)), "0.5000000");
    EXPECT_EQ(JsonUtils::toJsonString(Value(0.25)), "0.2500000000000000");
    EXPECT_EQ(JsonUtils::toJsonString(std::vector<std::string>{"a", "b"}), "[\"a\",\"b\"]");
    // JSON has no infinities: null keeps the output readable.
    EXPECT_EQ(JsonUtils::toJsonString(Value(1.0 / 0.0)), "null");
}

// Writes each text and reads it back, so escaping and unescaping must agree for quotes,
// backslashes, control characters and multi-byte UTF-8.
TEST(JsonWrite, TextsAreEscapedAndReadBackTheSame) {
    const std::string texts[] = {"quote \" here", "back\\slash", "line\nbreak\ttab",
                                 std::string("ctl\x01\x1f", 5), "caf\xc3\xa9"};
    for (const std::string& text : texts) {
        // Wrapped in an array because the readers accept an array or an object at the root, not a
        // bare string.
        std::string json = JsonUtils::toJsonString(eng::ValueVector{Value(text)});
        eng::ValueVector back = JsonUtils::getValueVectorFromJsonString(json);
        ASSERT_EQ(back.size(), 1u) << json;
        EXPECT_EQ(back[0].asString(), text) << json;
    }
    // quote() adds the surrounding quotes itself: the four characters a, quote, b, backslash
    // become eight.
    EXPECT_EQ(ValueJsonStringVisitor::quote("a\"b\\"), "\"a\\\"b\\\\\"");
}

// The kind a number gets depends on its size, and one array covers the steps from a plain integer
// up to the largest unsigned 64-bit value.
TEST(JsonRead, NumberKindsAndContainers) {
    eng::ValueVector v = JsonUtils::getValueVectorFromJsonString(
        "[1, 2.5, 3000000000, 4294967296, \"s\", null, {}, -9223372036854775808, 18446744073709551615, "
        "true]");
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0].getType(), Value::Type::INTEGER);
    EXPECT_EQ(v[0].asInt(), 1);
    EXPECT_EQ(v[1].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(v[1].asDouble(), 2.5);
    EXPECT_EQ(v[2].getType(), Value::Type::INTEGER);
    // 3000000000 fits 32 bits only without a sign, and asInt() gives it back wrapped: 3000000000 -
    // 4294967296 = -1294967296.
    EXPECT_EQ(v[2].asInt(), -1294967296);
    // From 2^32 on, a whole number no longer fits an integer value and is kept as its decimal
    // text, so no digit is lost.
    EXPECT_EQ(v[3].getType(), Value::Type::STRING);
    EXPECT_EQ(v[3].asString(), "4294967296");
    EXPECT_EQ(v[4].asString(), "s");
    EXPECT_TRUE(v[5].isNull());
    EXPECT_EQ(v[6].getType(), Value::Type::MAP);
    EXPECT_TRUE(v[6].asValueMap().empty());
    EXPECT_EQ(v[7].asString(), "-9223372036854775808");
    // Beyond the signed 64-bit range not even the text is kept: the element becomes null but still
    // holds its place, so later indexes do not shift.
    EXPECT_TRUE(v[8].isNull());
    EXPECT_TRUE(v[9].asBool());

    eng::ValueMap m = JsonUtils::getValueMapFromJsonString("{\"k\":1,\"k\":2,\"s\":\"a\\u0000b\"}");
    // With a repeated key the last value wins.
    EXPECT_EQ(m.at("k").asInt(), 2);
    // The text ends at the embedded zero character, so the b behind it is dropped.
    EXPECT_EQ(m.at("s").asString(), "a");
}

// A root of the wrong kind, a trailing comma, empty text, a comment behind the value and a missing
// file end the same way: in an empty container.
TEST(JsonRead, WrongRootsAndSyntaxGiveEmptyResults) {
    EXPECT_TRUE(JsonUtils::getValueMapFromJsonString("[1]").empty());
    EXPECT_TRUE(JsonUtils::getValueMapFromJsonString("{\"a\":1,}").empty());
    EXPECT_TRUE(JsonUtils::getValueVectorFromJsonString("{}").empty());
    EXPECT_TRUE(JsonUtils::getValueVectorFromJsonString("").empty());
    EXPECT_TRUE(JsonUtils::getValueVectorFromJsonString("[1] // comment").empty());
    EXPECT_TRUE(JsonUtils::getValueMapFromJsonFile("no/such/file.json").empty());
    rapidjson::Document parsed;
    parsed.Parse("[7]");
    EXPECT_TRUE(JsonUtils::getValueMapFromRapidJson(parsed).empty());
    EXPECT_EQ(JsonUtils::getValueVectorFromRapidJson(parsed).size(), 1u);
    // Turns an already parsed document back into compact text.
    EXPECT_EQ(JsonUtils::parseStringFromJsonValue(parsed), "[7]");
}

// The limit is exact: kMaxDepth nested arrays are read, one more is refused. It bounds how deep
// recursive conversion can go on input that is nothing but brackets.
TEST(JsonRead, NestingBeyondTheLimitIsRefused) {
    std::string deep(JsonUtils::kMaxDepth + 1, '[');
    deep += std::string(JsonUtils::kMaxDepth + 1, ']');
    EXPECT_TRUE(JsonUtils::getValueVectorFromJsonString(deep).empty());
    std::string fits(JsonUtils::kMaxDepth, '[');
    fits += std::string(JsonUtils::kMaxDepth, ']');
    // Size 1, since the outermost array holds a single element, the next array.
    EXPECT_EQ(JsonUtils::getValueVectorFromJsonString(fits).size(), 1u);
    // Brackets inside texts do not count.
    EXPECT_EQ(JsonUtils::getValueVectorFromJsonString("[\"" + deep + "\"]").size(), 1u);
}

// The printer works on text without parsing it. It indents by two spaces per level, keeps an empty
// pair closed up and puts spaces around the colon.
TEST(JsonPretty, IndentsAsSpecified) {
    EXPECT_EQ(JsonUtils::convertToJsonFormat("[1,[2,3],{}]"), "[\n  1,\n  [\n    2,\n    3\n  ],\n  {}\n]");
    EXPECT_EQ(JsonUtils::convertToJsonFormat(eng::ValueMap{{"a", Value(1)}}), "{\n  \"a\" : 1\n}");
    // The blank inside the brackets is copied as it stands, so the pair does not count as empty:
    // two spaces of indent plus that blank make three.
    EXPECT_EQ(JsonUtils::convertToJsonFormat("[ ]"), "[\n   \n]");
    // Brackets, colons and commas inside a string stay untouched, also behind an escaped quote,
    // which must not end the string.
    EXPECT_EQ(JsonUtils::convertToJsonFormat("[\"a:b,[c]\\\"{\"]"), "[\n  \"a:b,[c]\\\"{\"\n]");
    // Surplus closing brackets take the level below zero and no indent is written there. The
    // levels run -1, -2, then -1 inside the opening bracket, which is why the 1 stands at the
    // margin.
    EXPECT_EQ(JsonUtils::convertToJsonFormat("]][1]"), "\n]\n][\n1\n]");
}

// Output stays linear in the input even for pathological nesting.
TEST(JsonPretty, DeepInputStaysBounded) {
    std::string deep(100000, '[');
    std::string pretty = JsonUtils::convertToJsonFormat(deep);
    // Per bracket: the character, a line break and at most 2 * kMaxDepth spaces. Without a cap on
    // the indent, 100000 levels would need about 10 billion spaces.
    EXPECT_LE(pretty.size(), deep.size() * (2 + 2 * JsonUtils::kMaxDepth));
}

std::vector<std::filesystem::path> suiteFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* sub : {"/jsontestsuite/test_parsing", "/jsontestsuite/test_transform"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(DEADHOLM_TESTDATA_DIR) + sub)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes runs visit the files in the same
    // order.
    std::sort(files.begin(), files.end());
    return files;
}

// Malformed files are in the set on purpose. For most of them the test asks only that the
// conversions return; the contents are compared with nothing.
TEST(JsonSuite, ConversionsSurviveEveryFileAndAcceptTheValidOnes) {
    auto files = suiteFiles();
    // A missing or nearly empty data folder would otherwise let the loop pass without testing
    // anything.
    ASSERT_GT(files.size(), 300u);
    for (const auto& file : files) {
        std::string text = coretest::readFile(file.string());
        std::string name = file.filename().string();
        rapidjson::Document document;
        bool parsed = JsonUtils::parseDocument(document, text);
        // By the suite's naming, y_ marks files a parser must accept. Files with other prefixes
        // may parse or not.
        if (name.rfind("y_", 0) == 0) {
            EXPECT_TRUE(parsed) << name;
        }
        eng::ValueMap map = JsonUtils::getValueMapFromJsonString(text);
        eng::ValueVector vector = JsonUtils::getValueVectorFromJsonString(text);
        if (parsed) JsonUtils::toJsonString(JsonUtils::parseValueFromJsonValue(document));
        // Runs on the raw text even when parsing failed, because the printer does not depend on
        // valid JSON.
        JsonUtils::convertToJsonFormat(text);
        // A document has one root, so at most one of the two readers can return something.
        EXPECT_TRUE(map.empty() || vector.empty()) << name;
    }
}

// Every data-table loader and the conversation loader, fed every suite file in place of its own file.
TEST(JsonSuite, DataLoadersSurviveEveryFile) {
    std::string root = coretest::makeTempDir("jsonsuite");
    eng::FileUtils* fileUtils = eng::FileUtils::getInstance();
    fileUtils->setResourceRoot(root);
    // With no search paths left, lookups depend on the temporary root alone.
    fileUtils->setSearchPaths({});
    MyData* data = MyData::getInstance();
    for (const auto& file : suiteFiles()) {
        std::string text = coretest::readFile(file.string());
        for (const char* table : testsupport::kDataTables) coretest::writeFile(root + table, text);
        coretest::writeFile(root + "meno/meno1.json", text);
        // The loaded tables live in the singleton. Destroying it gives the next file an empty one,
        // and the old pointer is fetched anew because it no longer points to a live object.
        MyData::destroyInstance();
        data = MyData::getInstance();
        data->load();
        data->loadDataCharacterUpgrade();
        // Name and number together lead to meno/meno1.json, the file written just above.
        data->loadDataConversation("meno", "meno", 1);
    }
    // Drops whatever the last suite file left in the tables, so that later tests in this process
    // start from a new instance.
    MyData::destroyInstance();
    data = MyData::getInstance();
    std::filesystem::remove_all(root);
}

}  // namespace
