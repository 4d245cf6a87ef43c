// Reading JSON into the engine's variant values, writing them back, and pretty-printing JSON text.
#include "core/JsonUtils.h"

#include <algorithm>

#include "core/ValueJsonStringVisitor.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonDepth.h"

namespace {

// Blanks stop growing past the parser's nesting limit, so hostile input cannot make the output quadratic.
void indent(std::string& out, int depth) {
    out += '\n';
    // The lower bound matters for unbalanced text: a lone "}" brings depth to -1, which would
    // become a huge count once cast to size_t.
    out.append(2 * static_cast<size_t>(std::max(0, std::min(depth, JsonUtils::kMaxDepth))), ' ');
}

// Copies the string literal that starts at text[i] (a quote) and returns the index after it.
size_t copyLiteral(const std::string& text, size_t i, std::string& out) {
    // The opening quote is copied before the loop, which would otherwise take it for the closing
    // one.
    out += text[i++];
    while (i < text.size()) {
        char c = text[i++];
        out += c;
        if (c == '\\' && i < text.size()) {
            // The character after a backslash is copied unexamined, so an escaped quote does not
            // end the literal. A literal that is never closed runs to the end of the text.
            out += text[i++];
        } else if (c == '"') {
            break;
        }
    }
    return i;
}

}  // namespace

bool JsonUtils::parseDocument(rapidjson::Document& document, const std::string& text) {
    // Both string readers below parse through here, and the file readers through them, so they
    // share one nesting limit; any outcome but Parsed counts as failure.
    return eng::JsonDepth::parse(document, text) == eng::JsonDepth::Parse::Parsed;
}

std::string JsonUtils::toJsonString(const eng::ValueMap& map) {
    return ValueJsonStringVisitor::visitMap(map);
}

std::string JsonUtils::toJsonString(const eng::ValueVector& values) {
    return ValueJsonStringVisitor::visit(values);
}

std::string JsonUtils::toJsonString(const eng::Value& value) {
    return ValueJsonStringVisitor::visit(value);
}

std::string JsonUtils::toJsonString(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += ',';
        out += ValueJsonStringVisitor::quote(texts[i]);
    }
    return out + "]";
}

// Recurses through getValueVectorFromRapidJson and getValueMapFromRapidJson, one round per nesting
// level. The order of the number tests matters: IsNumber is true for integers as well, so it comes
// after them and receives only decimals.
eng::Value JsonUtils::parseValueFromJsonValue(const rapidjson::Value& json) {
    if (json.IsNull()) return eng::Value();
    if (json.IsBool()) return eng::Value(json.GetBool());
    if (json.IsString()) return eng::Value(std::string(json.GetString()));
    if (json.IsInt()) return eng::Value(json.GetInt());
    if (json.IsUint()) return eng::Value(static_cast<int>(json.GetUint()));
    // Integers too wide for 32 bits are kept as decimal text, so 5000000000 becomes the string
    // "5000000000" with every digit intact.
    if (json.IsInt64()) return eng::Value(std::to_string(json.GetInt64()));
    if (json.IsUint64()) return eng::Value();
    if (json.IsNumber()) return eng::Value(json.GetDouble());
    if (json.IsArray()) return eng::Value(getValueVectorFromRapidJson(json));
    // Only objects are left at this point, as every other JSON kind has returned above.
    return eng::Value(getValueMapFromRapidJson(json));
}

std::string JsonUtils::parseStringFromJsonValue(const rapidjson::Value& json) {
    return toJsonString(parseValueFromJsonValue(json));
}

eng::ValueMap JsonUtils::getValueMapFromRapidJson(const rapidjson::Value& json) {
    eng::ValueMap map;
    if (!json.IsObject()) return map;
    for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
        // When a name occurs twice the last value wins, unlike JsonFields::find, which takes the
        // first.
        map[std::string(it->name.GetString())] = parseValueFromJsonValue(it->value);
    }
    return map;
}

eng::ValueVector JsonUtils::getValueVectorFromRapidJson(const rapidjson::Value& json) {
    eng::ValueVector values;
    if (!json.IsArray()) return values;
    values.reserve(json.Size());
    for (const auto& element : json.GetArray()) values.push_back(parseValueFromJsonValue(element));
    return values;
}

eng::ValueMap JsonUtils::getValueMapFromJsonString(const std::string& text) {
    rapidjson::Document document;
    // Text that does not parse and text whose root is no object both give an empty map, so a
    // caller cannot tell either from "{}".
    if (!parseDocument(document, text)) return eng::ValueMap();
    return getValueMapFromRapidJson(document);
}

eng::ValueVector JsonUtils::getValueVectorFromJsonString(const std::string& text) {
    rapidjson::Document document;
    if (!parseDocument(document, text)) return eng::ValueVector();
    return getValueVectorFromRapidJson(document);
}

eng::ValueMap JsonUtils::getValueMapFromJsonFile(const std::string& path) {
    return getValueMapFromJsonString(eng::FileUtils::getInstance()->getStringFromFile(path));
}

eng::ValueVector JsonUtils::getValueVectorFromJsonFile(const std::string& path) {
    return getValueVectorFromJsonString(eng::FileUtils::getInstance()->getStringFromFile(path));
}

// Works character by character without parsing, so invalid text is formatted too. Blanks and line
// breaks outside literals are copied as they stand, which makes compact input, such as
// toJsonString gives, the kind that comes out evenly indented. For {"a":[1,2]} the 1 and the 2
// each get a line indented by four blanks, and the closing bracket one indented by two.
std::string JsonUtils::convertToJsonFormat(const std::string& text) {
    std::string out;
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '"') {
            // Literals are copied whole so that braces, commas and colons inside them are not
            // taken for structure. The index is already past the closing quote, hence the continue
            // around ++i.
            i = copyLiteral(text, i, out);
            continue;
        }
        // An empty pair stays on one line and leaves the depth alone; a pair with a blank between,
        // "[ ]", does not match and is broken over lines.
        if ((c == '[' && next == ']') || (c == '{' && next == '}')) {
            out += c;
            out += next;
            i += 2;
            continue;
        }
        if (c == ':') {
            out += " : ";
        } else if (c == '{' || c == '[') {
            out += c;
            indent(out, ++depth);
        } else if (c == '}' || c == ']') {
            // The depth drops before the line break, so the closing bracket lines up with the line
            // that opened it.
            indent(out, --depth);
            out += c;
        } else if (c == ',') {
            out += c;
            indent(out, depth);
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

std::string JsonUtils::convertToJsonFormat(const eng::ValueMap& map) {
    return convertToJsonFormat(toJsonString(map));
}
