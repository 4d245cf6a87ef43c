// Writes the engine's variant values as compact JSON text.
#include "core/ValueJsonStringVisitor.h"

#include <cmath>
#include <cstdio>

namespace {

// Fixed-point text of the given precision. JSON has no form for infinities or not-a-number, so those
// are written as null rather than as text no reader accepts.
std::string fixedPoint(double value, int decimals) {
    if (!std::isfinite(value)) return "null";
    // This first call only measures: with a null buffer snprintf returns the length without the
    // terminator. 0.5 at 7 decimals is "0.5000000", so needed is 9, the buffer is 10 bytes, and
    // the final resize drops the terminator again.
    int needed = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.*f", decimals, value);
    text.resize(static_cast<size_t>(needed));
    return text;
}

// Both map kinds share this; keyText turns a key into text, since JSON member names must be
// strings. Members follow the map's own iteration order, and an empty map gives "{}".
template <class Map, class KeyText>
std::string writeMap(const Map& map, KeyText keyText) {
    std::string out = "{";
    bool first = true;
    for (const auto& entry : map) {
        if (!first) out += ',';
        first = false;
        out += ValueJsonStringVisitor::quote(keyText(entry.first));
        out += ':';
        // Goes back through the type switch, so containers nest to any depth at the cost of one
        // more level of calls each.
        out += ValueJsonStringVisitor::visit(entry.second);
    }
    return out + "}";
}

}  // namespace

std::string ValueJsonStringVisitor::visit(const eng::Value& value) {
    using Type = eng::Value::Type;
    switch (value.getType()) {
        case Type::NONE:
            return "null";
        case Type::BYTE:
            return std::to_string(static_cast<unsigned>(value.asByte()));
        case Type::INTEGER:
            return std::to_string(value.asInt());
        case Type::UNSIGNED:
            return std::to_string(value.asUnsignedInt());
        case Type::FLOAT:
            // The count of decimals is fixed, so smaller magnitudes vanish: 1e-8 is written as
            // "0.0000000".
            return fixedPoint(value.asFloat(), 7);
        case Type::DOUBLE:
            return fixedPoint(value.asDouble(), 16);
        case Type::BOOLEAN:
            return value.asBool() ? "true" : "false";
        case Type::STRING:
            return quote(value.asString());
        case Type::VECTOR:
            return visit(value.asValueVector());
        case Type::MAP:
            return visitMap(value.asValueMap());
        case Type::INT_KEY_MAP:
            return visitMap(value.asIntKeyMap());
    }
    return "null";
}

std::string ValueJsonStringVisitor::visit(const eng::ValueVector& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += visit(values[i]);
    }
    return out + "]";
}

std::string ValueJsonStringVisitor::visitMap(const eng::ValueMap& map) {
    return writeMap(map, [](const std::string& key) { return key; });
}

std::string ValueJsonStringVisitor::visitMap(const eng::ValueMapIntKey& map) {
    return writeMap(map, [](int key) { return std::to_string(key); });
}

std::string ValueJsonStringVisitor::quote(const std::string& text) {
    std::string out = "\"";
    // The loop variable is unsigned because a signed char would make bytes from 0x80 up negative,
    // and the test against 0x20 would then escape every UTF-8 byte.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    // Bytes from 0x80 up are copied as they are, so UTF-8 text stays UTF-8 and
                    // malformed input is not repaired.
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}
