// The simulated host's own JSON reading and writing of bridge texts (independent of the native side's codec).
#include "host/HostJson.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/io/JsonDepth.h"
#include "engine/io/Log.h"

namespace host {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Converts between JSON text and trees of eng::Value, recursing over arrays and objects in both
// directions. Incoming text goes from readMessage through a parse that can refuse deep nesting
// into a rapidjson document, and toValue then copies it member by member, since the document dies
// when readMessage returns. Outgoing values go through write into writeValue, which streams them
// into a buffer; messageText first wraps a name and its params in a map. Nothing is kept between
// calls.
eng::Value toValue(const rapidjson::Value& json) {
    if (json.IsBool()) return eng::Value(json.GetBool());
    // Must come before IsNumber, which is also true for integers. 7 stays an int, while 7.0 and
    // 3000000000, which does not fit an int, become doubles.
    if (json.IsInt()) return eng::Value(json.GetInt());
    if (json.IsNumber()) return eng::Value(json.GetDouble());
    if (json.IsString()) return eng::Value(std::string(json.GetString(), json.GetStringLength()));
    if (json.IsArray()) {
        eng::ValueVector list;
        for (const auto& element : json.GetArray()) list.push_back(toValue(element));
        return eng::Value(list);
    }
    if (json.IsObject()) {
        eng::ValueMap map;
        for (const auto& member : json.GetObject()) {
            // When a key occurs twice the last one wins: {"a":1,"a":2} gives a = 2.
            map[std::string(member.name.GetString(), member.name.GetStringLength())] = toValue(member.value);
        }
        return eng::Value(map);
    }
    return eng::Value();
}

void writeValue(Writer& out, const eng::Value& value) {
    switch (value.getType()) {
        case eng::Value::Type::INTEGER:
            out.Int(value.asInt());
            break;
        case eng::Value::Type::DOUBLE:
            // JSON has no form for NaN or infinity. The writer would refuse them and put nothing
            // after the key, which breaks the text.
            if (std::isfinite(value.asDouble())) {
                out.Double(value.asDouble());
            } else {
                out.Null();
            }
            break;
        case eng::Value::Type::BOOLEAN:
            out.Bool(value.asBool());
            break;
        case eng::Value::Type::STRING: {
            const std::string text = value.asString();
            out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            break;
        }
        case eng::Value::Type::VECTOR:
            out.StartArray();
            for (const auto& element : value.asValueVector()) writeValue(out, element);
            out.EndArray();
            break;
        case eng::Value::Type::MAP: {
            std::vector<const eng::ValueMap::value_type*> members;
            for (const auto& member : value.asValueMap()) members.push_back(&member);
            // Pointers are sorted, so no value is copied, and equal maps give equal text whatever
            // order the map iterates in.
            std::sort(members.begin(), members.end(), [](auto a, auto b) { return a->first < b->first; });
            out.StartObject();
            for (auto member : members) {
                out.Key(member->first.data(), static_cast<rapidjson::SizeType>(member->first.size()));
                writeValue(out, member->second);
            }
            out.EndObject();
            break;
        }
        default:
            out.Null();
            break;
    }
}

}  // namespace

bool HostJson::readMessage(const std::string& text, std::string& name, eng::Value& params) {
    rapidjson::Document document;
    eng::JsonDepth::Parse parsed = eng::JsonDepth::parse(document, text);
    if (parsed == eng::JsonDepth::Parse::TooDeep) {
        eng::log("SimulatedHost: %s", eng::JsonDepth::refusal("bridge text").c_str());
        return false;
    }
    // All failures return before name or params is assigned, so the caller's variables then keep
    // their old contents.
    if (parsed != eng::JsonDepth::Parse::Parsed || !document.IsObject()) return false;
    auto nameMember = document.FindMember("calling_method_name");
    if (nameMember == document.MemberEnd() || !nameMember->value.IsString()) return false;
    name.assign(nameMember->value.GetString(), nameMember->value.GetStringLength());
    auto paramsMember = document.FindMember("calling_method_params");
    // A missing member and an explicit null both end as an empty value.
    params = paramsMember == document.MemberEnd() ? eng::Value() : toValue(paramsMember->value);
    return true;
}

std::string HostJson::write(const eng::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    writeValue(out, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string HostJson::messageText(const std::string& name, const eng::Value& params) {
    eng::ValueMap message;
    message["calling_method_name"] = eng::Value(name);
    // messageText("ready", eng::Value()) gives {"calling_method_name":"ready"}.
    if (!params.isNull()) message["calling_method_params"] = params;
    return write(eng::Value(message));
}

}  // namespace host
