// Conversions between values and their text forms, splitting and logging.
#include "core/TextConvert.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"

namespace {

// Formats into a text of the needed length: no shared scratch buffer, no truncation of long numbers.
std::string formatNumber(const char* format, double value) {
    // The first snprintf has no buffer and only counts the characters, leaving out the terminator:
    // 12.5 with "%.2f" needs 5. The text is made 6 long so the second call has room for the
    // terminator, then cut back to 5.
    int needed = std::snprintf(nullptr, 0, format, value);
    if (needed <= 0) return std::string();
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, value);
    text.resize(static_cast<size_t>(needed));
    return text;
}

// One table serves both directions: blendFuncToStr searches it by value, strToBlendFunc by name.
struct NamedBlend {
    const char* name;
    eng::BlendFunc blend;
};

// Keep "disable" at index 1, because strToBlendFunc falls back to that position.
const NamedBlend kNamedBlends[] = {
    {"additive", {0x302, 1}},
    {"disable", {1, 0}},
    {"alphapremultiplied", {1, 0x303}},
    {"alphanonpremultiplied", {0x302, 0x303}},
};

// Tells how a prefix changes the point that follows it. A row with a nonzero scale multiplies and
// its add fields are not used; the other rows only add.
struct PointPrefix {
    const char* prefix;
    float scaleX, scaleY;  // fraction of the frame multiplied into the point ("frame:")
    float addX, addY;      // fraction of the frame added to the point
};

// With an 800x600 frame, "right:-10x20" gives (790, 20) and "halftop:0x-50" gives (400, 550). The
// colon ends each prefix, so "right:" cannot match "righttop:" and the order of rows does not
// matter.
const PointPrefix kPointPrefixes[] = {
    {"frame:", 1, 1, 0, 0},       {"right:", 0, 0, 1, 0},         {"top:", 0, 0, 0, 1},
    {"righttop:", 0, 0, 1, 1},    {"halfbottom:", 0, 0, 0.5f, 0}, {"halftop:", 0, 0, 0.5f, 1},
    {"lefthalf:", 0, 0, 0, 0.5f}, {"righthalf:", 0, 0, 1, 0.5f},
};

// Reads up to two hex digits at the offset: "ff8000" from 2 reads "80", which is 128. An offset
// past the end or text that is not hex gives 0.
uint8_t hexByte(const std::string& text, size_t from) {
    if (from >= text.size()) return 0;
    unsigned int value = 0;
    if (std::sscanf(text.substr(from, 2).c_str(), "%x", &value) != 1) return 0;
    return static_cast<uint8_t>(value & 0xFF);
}

// Appends to pieces without clearing them first. Empty pieces in the middle are kept but a
// trailing one is not: "a,,b" gives "a", "", "b", while "a,b," gives just "a", "b". Empty text
// adds nothing.
template <class List>
void splitInto(List& pieces, const std::string& text, char delimiter) {
    size_t start = 0;
    while (start < text.size()) {
        size_t cut = text.find(delimiter, start);
        if (cut == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
}

}  // namespace

std::string boolToStr(bool value) {
    return value ? "yes" : "no";
}

std::string intToStr(int32_t value) {
    return std::to_string(value);
}

// Points, sizes and rects are written through this, so they keep two decimals: 1.239 becomes
// "1.24".
std::string floatToStr(float value) {
    return formatNumber("%.2f", value);
}

std::string floatToStr2(float value) {
    return formatNumber("%f", value);
}

std::string pointToStr(const eng::Vec2& point) {
    return floatToStr(point.x) + "x" + floatToStr(point.y);
}

std::string sizeToStr(const eng::Size& size) {
    return pointToStr(eng::Vec2(size.width, size.height));
}

std::string rectToStr(const eng::Rect& rect) {
    return pointToStr(rect.origin) + "," + sizeToStr(rect.size);
}

// A blend outside the table gives an empty text, which strToBlendFunc reads back as "disable".
std::string blendFuncToStr(const eng::BlendFunc& blend) {
    for (const NamedBlend& named : kNamedBlends) {
        if (named.blend == blend) return named.name;
    }
    return std::string();
}

// Only these four spellings are true; "1" and "TRUE" are false.
bool strToBool(const std::string& text) {
    return text == "true" || text == "True" || text == "yes" || text == "Yes";
}

// atoi's result is undefined outside the 32-bit range; this one saturates there instead.
int32_t strToInt(const std::string& text) {
    if (text.empty()) return 0;
    // strtoll stops at the first character that is no digit, so "12px" gives 12. It saturates at
    // the 64-bit limits itself, so the clamps below also hold for longer numbers.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float strToFloat(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<float>(std::atof(text.c_str()));
}

eng::Vec2 strToPoint(const std::string& text, const eng::Size& frame) {
    for (const PointPrefix& p : kPointPrefixes) {
        std::string prefix = p.prefix;
        if (text.compare(0, prefix.size(), prefix) != 0) continue;
        // The rest is parsed by the same function, so prefixes can be chained and the outermost
        // applies last: in an 800x600 frame "right:top:0x0" becomes (0, 600), then (800, 600).
        eng::Vec2 inner = strToPoint(text.substr(prefix.size()), frame);
        if (p.scaleX != 0 || p.scaleY != 0) return eng::Vec2(inner.x * frame.width, inner.y * frame.height);
        return eng::Vec2(inner.x + p.addX * frame.width, inner.y + p.addY * frame.height);
    }
    size_t cross = text.find('x');
    if (cross == std::string::npos) return eng::Vec2();
    return eng::Vec2(static_cast<float>(std::atof(text.substr(0, cross).c_str())),
                     static_cast<float>(std::atof(text.substr(cross + 1).c_str())));
}

eng::Vec2 strToPoint(const std::string& text) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    return strToPoint(text, view ? view->getFrameSize() : eng::Size());
}

// Sizes accept the point prefixes too: "frame:1x1" is the whole frame.
eng::Size strToSize(const std::string& text) {
    eng::Vec2 point = strToPoint(text);
    return eng::Size(point.x, point.y);
}

eng::Rect strToRect(const std::string& text) {
    std::vector<std::string> pieces;
    split(pieces, text, ',');
    // Guarantees that pieces[1] exists: a missing size becomes an empty text, and pieces after the
    // second are dropped.
    pieces.resize(2);
    eng::Vec2 size = strToPoint(pieces[1]);
    return eng::Rect(strToPoint(pieces[0]), eng::Size(size.x, size.y));
}

// Empty text is white, but missing digits count as 0: "ff" gives (255, 0, 0).
eng::Color3B strToColor3B(const std::string& text) {
    if (text.empty()) return eng::Color3B(255, 255, 255);
    return eng::Color3B(hexByte(text, 0), hexByte(text, 2), hexByte(text, 4));
}

// Alpha comes last and is 0 when left out, so an opaque red must be written "ff0000ff".
eng::Color4B strToColor4B(const std::string& text) {
    if (text.empty()) return eng::Color4B(255, 255, 255, 255);
    return eng::Color4B(hexByte(text, 0), hexByte(text, 2), hexByte(text, 4), hexByte(text, 6));
}

eng::BlendFunc strToBlendFunc(const std::string& text) {
    for (const NamedBlend& named : kNamedBlends) {
        if (text == named.name) return named.blend;
    }
    return kNamedBlends[1].blend;
}

template <>
std::string strTo<std::string>(const std::string& text) {
    return text;
}
template <>
int32_t strTo<int32_t>(const std::string& text) {
    return strToInt(text);
}
// Goes through the signed parser, so "-1" wraps to 4294967295; toStr writes that value as "-1",
// and the two undo each other.
template <>
uint32_t strTo<uint32_t>(const std::string& text) {
    return static_cast<uint32_t>(strToInt(text));
}
template <>
uint64_t strTo<uint64_t>(const std::string& text) {
    return static_cast<uint64_t>(static_cast<int64_t>(strToInt(text)));
}
template <>
bool strTo<bool>(const std::string& text) {
    return strToBool(text);
}
template <>
float strTo<float>(const std::string& text) {
    return strToFloat(text);
}
template <>
eng::Vec2 strTo<eng::Vec2>(const std::string& text) {
    return strToPoint(text);
}
template <>
eng::Size strTo<eng::Size>(const std::string& text) {
    return strToSize(text);
}
template <>
eng::Rect strTo<eng::Rect>(const std::string& text) {
    return strToRect(text);
}
template <>
eng::Color3B strTo<eng::Color3B>(const std::string& text) {
    return strToColor3B(text);
}
template <>
eng::Color4B strTo<eng::Color4B>(const std::string& text) {
    return strToColor4B(text);
}
template <>
eng::BlendFunc strTo<eng::BlendFunc>(const std::string& text) {
    return strToBlendFunc(text);
}

std::string toStr(const std::string& text) {
    return text;
}
std::string toStr(std::string&& text) {
    return std::move(text);
}
// Without this overload a literal would pick the bool one, since a pointer converts to bool ahead
// of std::string, and would print "yes".
std::string toStr(const char* text) {
    return text ? std::string(text) : std::string();
}
std::string toStr(int32_t value) {
    return intToStr(value);
}
std::string toStr(uint32_t value) {
    return intToStr(static_cast<int32_t>(value));
}
// Keeps the low 32 bits and prints them as signed: 4294967297 gives "1".
std::string toStr(uint64_t value) {
    return intToStr(static_cast<int32_t>(static_cast<uint32_t>(value)));
}
std::string toStr(bool value) {
    return boolToStr(value);
}
std::string toStr(float value) {
    return floatToStr(value);
}
std::string toStr(const eng::Vec2& value) {
    return pointToStr(value);
}
std::string toStr(const eng::Size& value) {
    return sizeToStr(value);
}
std::string toStr(const eng::Rect& value) {
    return rectToStr(value);
}
std::string toStr(const eng::BlendFunc& value) {
    return blendFuncToStr(value);
}

void split(std::list<std::string>& pieces, const std::string& text, char delimiter) {
    splitInto(pieces, text, delimiter);
}

void split(std::vector<std::string>& pieces, const std::string& text, char delimiter) {
    splitInto(pieces, text, delimiter);
}

namespace {

// The set is built on first use, so log_once also works while other static objects are being
// constructed.
std::set<std::string>& printedOnce() {
    static std::set<std::string> printed;
    return printed;
}

}  // namespace

void forgetLogOnce() {
    printedOnce().clear();
}

// Repeats are judged by the finished line, not the format: the same format with other arguments is
// logged again.
void log_once(const char* format, ...) {
    std::set<std::string>& printed = printedOnce();
    // Longer lines are cut to 16380 characters, and lines equal up to there count as the same.
    char line[16381];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (!printed.insert(line).second) return;
    // The line goes in as an argument, so a '%' inside it is not formatted a second time.
    eng::log("%s", line);
}

// Adds no line break, so callers include their own. Closing on each call hands the text to the
// system at once; if the file cannot be opened, the text is dropped silently.
void fileLog(const std::string& text) {
    FILE* file = std::fopen("log.txt", "a+");
    if (!file) file = std::fopen("log.txt", "w+");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}
