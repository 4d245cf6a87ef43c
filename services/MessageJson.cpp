// The host channel's wire form: engine values to and from the JSON text of one message.
#include "services/MessageJson.h"

#include <jansson.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/io/JsonDepth.h"

namespace {

constexpr const char* kNameMember = "calling_method_name";
constexpr const char* kParamsMember = "calling_method_params";
// A reply larger than this is not something the host sends; refuse it before parsing.
constexpr std::size_t kMaxIncomingBytes = 4u * 1024u * 1024u;

struct JsonFree {
    void operator()(json_t* json) const { json_decref(json); }
};
using JsonPtr = std::unique_ptr<json_t, JsonFree>;

json_t* toJson(const eng::Value& value);

json_t* arrayOf(const eng::ValueVector& list) {
    json_t* array = json_array();
    for (const auto& element : list) {
        if (json_t* item = toJson(element)) json_array_append_new(array, item);
    }
    return array;
}

json_t* objectOf(const eng::ValueMap& map) {
    json_t* object = json_object();
    for (const auto& member : map) {
        // A key that is not valid UTF-8 is refused by the library, which then frees the value.
        if (json_t* item = toJson(member.second)) {
            json_object_setn_new(object, member.first.data(), member.first.size(), item);
        }
    }
    return object;
}

// Null for the kinds that have no JSON form: empty, byte, unsigned, float, integer-keyed map,
// a text that is not UTF-8 and a real that is not finite.
json_t* toJson(const eng::Value& value) {
    switch (value.getType()) {
        case eng::Value::Type::INTEGER:
            return json_integer(value.asInt());
        case eng::Value::Type::DOUBLE:
            return json_real(value.asDouble());
        case eng::Value::Type::BOOLEAN:
            return json_boolean(value.asBool());
        case eng::Value::Type::STRING: {
            const std::string text = value.asString();
            return json_stringn(text.data(), text.size());
        }
        case eng::Value::Type::VECTOR:
            return arrayOf(value.asValueVector());
        case eng::Value::Type::MAP:
            return objectOf(value.asValueMap());
        default:
            return nullptr;
    }
}

eng::Value toValue(const json_t* json) {
    switch (json_typeof(json)) {
        case JSON_OBJECT: {
            eng::ValueMap map;
            for (void* it = json_object_iter(const_cast<json_t*>(json)); it;
                 it = json_object_iter_next(const_cast<json_t*>(json), it)) {
                map[std::string(json_object_iter_key(it), json_object_iter_key_len(it))] =
                    toValue(json_object_iter_value(it));
            }
            return eng::Value(map);
        }
        case JSON_ARRAY: {
            eng::ValueVector list;
            for (std::size_t i = 0; i < json_array_size(json); ++i)
                list.push_back(toValue(json_array_get(json, i)));
            return eng::Value(list);
        }
        case JSON_STRING:
            return eng::Value(std::string(json_string_value(json), json_string_length(json)));
        // Only the low 32 bits of an integer remain.
        case JSON_INTEGER:
            return eng::Value(
                static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(json_integer_value(json)))));
        case JSON_REAL:
            return eng::Value(json_real_value(json));
        case JSON_TRUE:
            return eng::Value(true);
        case JSON_FALSE:
            return eng::Value(false);
        default:
            return eng::Value();
    }
}

// The library writes the hex digits of \u escapes in upper case; the wire form has them in lower case.
// Escapes are walked pairwise so that an escaped backslash followed by "u" is left alone.
void lowerUnicodeEscapes(std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') continue;
        if (text[i + 1] == 'u') {
            for (std::size_t k = i + 2; k < i + 6 && k < text.size(); ++k) {
                text[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            }
        }
        ++i;
    }
}

}  // namespace

std::string MessageJson::messageText(const std::string& name, const eng::Value& value) {
    json_t* nameJson = json_stringn(name.data(), name.size());
    if (!nameJson) return "";
    JsonPtr message(json_object());
    json_object_set_new(message.get(), kNameMember, nameJson);
    if (!value.isNull()) {
        if (json_t* params = toJson(value)) json_object_set_new(message.get(), kParamsMember, params);
    }
    char* dumped = json_dumps(message.get(),
                              JSON_COMPACT | JSON_ENSURE_ASCII | JSON_SORT_KEYS | JSON_REAL_PRECISION(17));
    if (!dumped) return "";
    std::string text(dumped);
    std::free(dumped);
    lowerUnicodeEscapes(text);
    return text;
}

MessageJson::Read MessageJson::readMessage(const std::string& text, std::string& name, eng::Value& params,
                                           std::string& error) {
    char line[512];
    if (text.size() > kMaxIncomingBytes) {
        std::snprintf(line, sizeof line, "error: on line %d: %s\n", 0, "message text too long");
        error = line;
        return Read::Malformed;
    }
    // The library has a nesting bound of its own, but the values built from the tree are converted
    // recursively here: the text is held to the bound every parse of outside text keeps.
    if (!eng::JsonDepth::within(text)) {
        std::snprintf(line, sizeof line, "error: on line %d: %s\n", 0,
                      eng::JsonDepth::refusal("message").c_str());
        error = line;
        return Read::Malformed;
    }
    json_error_t parseError;
    JsonPtr root(json_loadb(text.data(), text.size(), JSON_ALLOW_NUL, &parseError));
    if (!root) {
        std::snprintf(line, sizeof line, "error: on line %d: %s\n", parseError.line, parseError.text);
        error = line;
        return Read::Malformed;
    }
    const json_t* nameJson = json_object_get(root.get(), kNameMember);
    if (!nameJson || !json_is_string(nameJson)) return Read::Unnamed;
    name.assign(json_string_value(nameJson), json_string_length(nameJson));
    const json_t* paramsJson = json_object_get(root.get(), kParamsMember);
    params = paramsJson ? toValue(paramsJson) : eng::Value();
    return Read::Message;
}
