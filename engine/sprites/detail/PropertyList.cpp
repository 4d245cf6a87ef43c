// XML property-list reading on tinyxml2.
#include "engine/sprites/detail/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// Builds a tree of Value objects from property-list XML, and separately reads number lists out of
// strings. parse finds the top element and gives it to Reader::read, which chooses by element
// name; readDict and readArray call read again one level deeper for their children. The first
// failure returns false through every level, so a list is read whole or not at all.
constexpr int kMaxDepth = 64;

struct Reader {
    std::string error;

    // Keeps the first message only, and returns false so that a caller can report and leave in one
    // statement.
    bool fail(const std::string& why, const tinyxml2::XMLElement* at) {
        if (error.empty()) error = why + " (line " + std::to_string(at ? at->GetLineNum() : 0) + ")";
        return false;
    }

    bool read(const tinyxml2::XMLElement* e, int depth, Value* out);
    bool readDict(const tinyxml2::XMLElement* e, int depth, Value* out);
    bool readArray(const tinyxml2::XMLElement* e, int depth, Value* out);
    bool readInteger(const tinyxml2::XMLElement* e, Value* out);
    bool readReal(const tinyxml2::XMLElement* e, Value* out);
};

// GetText gives null for an element such as <string/>; the empty string lets callers compare and
// convert without a null check.
const char* textOf(const tinyxml2::XMLElement* e) {
    const char* t = e->GetText();
    return t ? t : "";
}

bool Reader::read(const tinyxml2::XMLElement* e, int depth, Value* out) {
    // The top element has depth 0, so depth 64 is still read and 65 is refused. This bounds the
    // recursion on deeply nested input.
    if (depth > kMaxDepth) return fail("property list nested too deeply", e);
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) return readDict(e, depth, out);
    if (std::strcmp(name, "array") == 0) return readArray(e, depth, out);
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0) {
        *out = Value(textOf(e));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) return readInteger(e, out);
    if (std::strcmp(name, "real") == 0) return readReal(e, out);
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        *out = Value(std::strcmp(name, "true") == 0);
        return true;
    }
    return fail(std::string("unknown property-list element <") + name + ">", e);
}

bool Reader::readDict(const tinyxml2::XMLElement* e, int depth, Value* out) {
    ValueMap map;
    // Each round uses two siblings, a key and its value: key is moved onto the value at the end,
    // and the loop step then goes on to the next key. A repeated key keeps its last value.
    for (const tinyxml2::XMLElement* key = e->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) return fail("a dict entry without <key>", key);
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value) return fail("a dict key without a value", key);
        Value v;
        if (!read(value, depth + 1, &v)) return false;
        map[textOf(key)] = std::move(v);
        key = value;
    }
    *out = Value(map);
    return true;
}

bool Reader::readArray(const tinyxml2::XMLElement* e, int depth, Value* out) {
    ValueVector list;
    for (const tinyxml2::XMLElement* item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
        Value v;
        if (!read(item, depth + 1, &v)) return false;
        list.push_back(std::move(v));
    }
    *out = Value(list);
    return true;
}

bool Reader::readInteger(const tinyxml2::XMLElement* e, Value* out) {
    const char* text = textOf(e);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long long n = std::strtoll(text, &end, 10);
    // The number must reach the end of the text: "12" passes, while "12px" and an empty element
    // fail.
    if (end == text || *end != '\0' || errno == ERANGE) return fail("bad <integer>", e);
    *out = (n >= INT_MIN && n <= INT_MAX) ? Value(static_cast<int>(n)) : Value(static_cast<double>(n));
    return true;
}

bool Reader::readReal(const tinyxml2::XMLElement* e, Value* out) {
    const char* text = textOf(e);
    char* end = nullptr;
    double d = std::strtod(text, &end);
    if (end == text || *end != '\0') return fail("bad <real>", e);
    *out = Value(d);
    return true;
}

}  // namespace

Value PropertyList::parse(const std::string& xml, std::string* error) {
    tinyxml2::XMLDocument doc;
    Reader reader;
    Value result;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        reader.error = std::string("not XML: ") + doc.ErrorStr();
    } else {
        const tinyxml2::XMLElement* root = doc.RootElement();
        // The <plist> wrapper is optional; without it the root element is itself read as the
        // value.
        const tinyxml2::XMLElement* top =
            root && std::strcmp(root->Name(), "plist") == 0 ? root->FirstChildElement() : root;
        if (!top) {
            reader.error = "empty property list";
        } else if (!reader.read(top, 0, &result)) {
            result = Value();
        }
    }
    // Written on success too, when it becomes empty, so an old message does not survive.
    if (error) *error = reader.error;
    return result;
}

// Braces, commas, spaces and tabs are all plain separators and nesting is not checked, so
// "{{2,3},{4,5}}" and "2 3 4 5" read alike. On failure out may already hold some of the numbers.
bool PropertyList::parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // The count is tested before the write, so a surplus number cannot run past out. strtof
        // accepts "inf" and "nan" and turns "1e99" into infinity, which the finite test refuses.
        if (end == p || found == count || !std::isfinite(v)) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

}  // namespace eng
