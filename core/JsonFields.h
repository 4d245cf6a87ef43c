// Typed reads of JSON object members with the data tables' defaults; a member of another kind reads as
// missing.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

class JsonFields {
public:
    // A JSON string; "" when missing or of another kind.
    static std::string getText(const rapidjson::Value& object, const char* name);
    // A JSON integer that fits 32 bits; 0 otherwise (a decimal is not an integer).
    static int getInt(const rapidjson::Value& object, const char* name);
    // Any JSON number as a float; 0 otherwise.
    static float getNumber(const rapidjson::Value& object, const char* name);
    // True only for JSON true.
    static bool getFlag(const rapidjson::Value& object, const char* name);
    // The integer (number) elements of a JSON array, others skipped; empty when missing.
    static std::vector<int> getIntList(const rapidjson::Value& object, const char* name);
    static std::vector<float> getNumberList(const rapidjson::Value& object, const char* name);
    // The member of that name, or null when the value is no object or lacks it.
    static const rapidjson::Value* find(const rapidjson::Value& object, const char* name);
};
