// Reading JSON into the engine's variant values, writing them back, and pretty-printing JSON text.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/io/JsonDepth.h"

class JsonUtils {
public:
    // Documents nested deeper than this are refused as malformed, so hostile input cannot exhaust the stack.
    static constexpr int kMaxDepth = eng::JsonDepth::kMaxDepth;

    // Parses with the default (strict) rules; false on a syntax error or nesting beyond kMaxDepth.
    static bool parseDocument(rapidjson::Document& document, const std::string& text);

    static std::string toJsonString(const eng::ValueMap& map);
    static std::string toJsonString(const eng::ValueVector& values);
    static std::string toJsonString(const eng::Value& value);
    static std::string toJsonString(const std::vector<std::string>& texts);

    static eng::Value parseValueFromJsonValue(const rapidjson::Value& json);
    static std::string parseStringFromJsonValue(const rapidjson::Value& json);
    static eng::ValueMap getValueMapFromRapidJson(const rapidjson::Value& json);
    static eng::ValueVector getValueVectorFromRapidJson(const rapidjson::Value& json);

    // Empty on a parse error or a root of the other kind.
    static eng::ValueMap getValueMapFromJsonString(const std::string& text);
    static eng::ValueVector getValueVectorFromJsonString(const std::string& text);
    // Through the engine's file utilities and search paths; a missing file reads as an empty text.
    static eng::ValueMap getValueMapFromJsonFile(const std::string& path);
    static eng::ValueVector getValueVectorFromJsonFile(const std::string& path);

    static std::string convertToJsonFormat(const std::string& text);
    static std::string convertToJsonFormat(const eng::ValueMap& map);
};
