// The nesting bound for JSON text that comes from outside (server replies, cached replies, host texts).
// Every recursive parser of such text is handed the text only after it passes this check, so a reply
// nested hundreds of thousands of levels deep is refused instead of exhausting the stack.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace eng {

class JsonDepth {
public:
    // Deeper nesting of arrays and objects than this is refused. Real replies nest a handful of levels.
    static constexpr int kMaxDepth = 512;

    // The deepest nesting of arrays and objects in the text, brackets inside strings not counted. Counting
    // stops as soon as the limit is passed (the result is then limit + 1), so the scan is one linear pass
    // and reads nothing beyond size. A closing bracket without its opening one is left to the parser,
    // which rejects the text at that point.
    static int measure(const char* text, std::size_t size, int limit = kMaxDepth);

    // Whether the text nests no deeper than kMaxDepth.
    static bool within(const char* text, std::size_t size) { return measure(text, size) <= kMaxDepth; }
    static bool within(const std::string& text) { return within(text.data(), text.size()); }

    // The log line for a refused text: "<what> nested deeper than 512 levels; refused".
    static std::string refusal(const char* what);

    enum class Parse { Parsed, TooDeep, Malformed };
    // The bounded parse with the default (strict) rules: TooDeep leaves the document untouched; Malformed
    // is a syntax error. A text within the bound parses exactly as a plain Parse would.
    static Parse parse(rapidjson::Document& document, const std::string& text);
};

}  // namespace eng
