// Typed reads of JSON object members with the data tables' defaults.
#include "core/JsonFields.h"

// Looks up a member by name and converts it only when its JSON kind fits, so absent and mistyped
// members end in the same default. Each getter goes through this lookup, which gives null for a
// value that is no object, sparing callers that check. The returned pointer refers into the
// caller's document and lives no longer than it.
const rapidjson::Value* JsonFields::find(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string JsonFields::getText(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* member = find(object, name);
    // The explicit length keeps text after an embedded zero character.
    return member && member->IsString() ? std::string(member->GetString(), member->GetStringLength()) : "";
}

int JsonFields::getInt(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* member = find(object, name);
    return member && member->IsInt() ? member->GetInt() : 0;
}

float JsonFields::getNumber(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* member = find(object, name);
    // Integers pass too, but a float holds them exactly only up to 16777216: 16777217 reads as
    // 16777216.
    return member && member->IsNumber() ? static_cast<float>(member->GetDouble()) : 0;
}

bool JsonFields::getFlag(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* member = find(object, name);
    return member && member->IsTrue();
}

std::vector<int> JsonFields::getIntList(const rapidjson::Value& object, const char* name) {
    std::vector<int> list;
    const rapidjson::Value* member = find(object, name);
    if (!member || !member->IsArray()) return list;
    for (const auto& element : member->GetArray()) {
        // Skipped elements close the gap, so positions can shift: [10, "x", 30] gives 10 and 30,
        // with 30 at index 1.
        if (element.IsInt()) list.push_back(element.GetInt());
    }
    return list;
}

std::vector<float> JsonFields::getNumberList(const rapidjson::Value& object, const char* name) {
    std::vector<float> list;
    const rapidjson::Value* member = find(object, name);
    if (!member || !member->IsArray()) return list;
    for (const auto& element : member->GetArray()) {
        if (element.IsNumber()) list.push_back(static_cast<float>(element.GetDouble()));
    }
    return list;
}
