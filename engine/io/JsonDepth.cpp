// One linear pass over the text, tracking strings so that brackets inside them are not counted.
#include "engine/io/JsonDepth.h"

namespace eng {

int JsonDepth::measure(const char* text, std::size_t size, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character never ends the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string JsonDepth::refusal(const char* what) {
    return std::string(what) + " nested deeper than " + std::to_string(kMaxDepth) + " levels; refused";
}

JsonDepth::Parse JsonDepth::parse(rapidjson::Document& document, const std::string& text) {
    if (!within(text)) return Parse::TooDeep;
    document.Parse(text.data(), text.size());
    return document.HasParseError() ? Parse::Malformed : Parse::Parsed;
}

}  // namespace eng
