// Checks a designer file's JSON member by member and turns it into node descriptions and timeline data.
#include "engine/designer/detail/DesignerParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace eng {

namespace {

using rapidjson::Value;

// Thrown inside the parser only; parse() turns it into the error text.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ends the current check by throwing, so callers go on as if the tested condition holds. Being
// noreturn lets choice() finish on it without a return value. The message is place, colon, reason,
// such as "root.size: expected an array of 2".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ParseError(where + ": " + what);
}

// Where a node sits is kept for error texts only; deep nesting of long names must not make every node
// carry its ancestors' names in full (a small file could otherwise ask for gigabytes).
constexpr std::size_t kMaxPlaceBytes = 300;
// Counted in bytes, not characters; the "..." that nameInPlace() adds comes on top, so a shortened
// name takes at most 43 bytes.
constexpr std::size_t kMaxNameInPlace = 40;

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx. The mask keeps the
// top two bits, so ASCII and lead bytes give false and mark a place where text may be cut.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The last kMaxPlaceBytes of a place, cut at a character boundary.
std::string boundedPlace(const std::string& place) {
    // The tail is kept because it names the innermost node, the one an error is about.
    if (place.size() <= kMaxPlaceBytes) return place;
    // A place of 310 bytes starts at byte 10, or up to three bytes later when valid UTF-8 has a
    // character across that point.
    std::size_t from = place.size() - kMaxPlaceBytes;
    while (from < place.size() && isContinuationByte(place[from])) ++from;
    // The result is at most 303 bytes. children() builds a child's place from its parent's and
    // bounds it again, so the length does not grow with depth.
    return "..." + place.substr(from);
}

// The first kMaxNameInPlace bytes of a name, cut at a character boundary.
std::string nameInPlace(const char* name, std::size_t length) {
    // From here on length is above 40, so name[40], the first byte looked at below, lies inside
    // the name.
    if (length <= kMaxNameInPlace) return std::string(name, length);
    // Steps back so that a character across the limit is dropped whole: with a three-byte
    // character at bytes 39 to 41, name[40] is a continuation byte, end becomes 39, and 39 bytes
    // are kept.
    std::size_t end = kMaxNameInPlace;
    while (end > 0 && isContinuationByte(name[end])) --end;
    return std::string(name, end) + "...";
}

// Accepted for every type, so even a Sprite or a Text may have "children". Of these keys, "type"
// is read by node() itself and "children" is treated apart in member(); the others have a handler
// there.
const std::set<std::string> kCommonKeys = {"type",   "name",  "tag",      "position", "anchor",
                                           "size",   "scale", "rotation", "skew",     "visible",
                                           "zOrder", "color", "opacity",  "userData", "children"};
// Shared by the rows of the widget types in typeKeys(); plain nodes such as Sprite or Particle
// refuse these keys.
const std::set<std::string> kWidgetKeys = {"enabled", "touchEnabled", "bright"};
const std::set<std::string> kLayoutKeys = {"spriteFrame",       "image",    "backgroundColor",
                                           "backgroundOpacity", "clipping", "layoutType"};

// Builds the union of whole key sets and single keys. The sets are passed by pointer because an
// initializer_list of sets would copy them; a key present in several parts is held once.
std::set<std::string> join(std::initializer_list<const std::set<std::string>*> parts,
                           std::initializer_list<const char*> extra = {}) {
    std::set<std::string> all;
    for (const auto* part : parts) all.insert(part->begin(), part->end());
    for (const char* key : extra) all.insert(key);
    return all;
}

// Keys allowed per type, in addition to the common ones.
const std::map<std::string, std::set<std::string>>& typeKeys() {
    // Works as the list of known types too: node() refuses a type that has no row. A key added
    // here also needs a handler in member(), apart from those that node() or member() treat by
    // name.
    static const std::map<std::string, std::set<std::string>> table = {
        {"Node", {}},
        {"Particle",
         {"image", "totalParticles", "duration", "emissionRate", "life", "lifeVar", "angle", "angleVar",
          "speed", "speedVar", "gravity", "posVar", "startSize", "endSize", "startColor", "endColor",
          "additive"}},
        {"Armature", {"armature", "movement"}},
        {"LayerColor", {}},
        {"Sprite", {"spriteFrame", "image"}},
        {"Button", join({&kWidgetKeys}, {"normal", "pressed", "disabled", "textureType", "title",
                                         "titleFontSize", "titleFontName", "titleColor"})},
        {"Text",
         join({&kWidgetKeys}, {"text", "fontSize", "fontName", "textColor", "hAlign", "vAlign", "areaSize"})},
        {"ImageView", join({&kWidgetKeys}, {"spriteFrame", "image"})},
        {"LoadingBar", join({&kWidgetKeys}, {"spriteFrame", "image", "percent", "direction"})},
        {"Layout", join({&kWidgetKeys, &kLayoutKeys})},
        {"ListView", join({&kWidgetKeys, &kLayoutKeys}, {"direction", "itemsMargin", "gravity"})},
        {"ScrollView", join({&kWidgetKeys, &kLayoutKeys}, {"direction", "innerSize"})},
        {"PageView", join({&kWidgetKeys, &kLayoutKeys})},
    };
    return table;
}

// Takes JSON integers as well as reals, since both convert to double. Callers that need a range go
// through bounded().
double number(const Value& v, const std::string& where) {
    if (!v.IsNumber()) fail(where, "expected a number");
    double d = v.GetDouble();
    if (!std::isfinite(d)) fail(where, "number is not finite");
    return d;
}

// The range, both ends included, is tested on the double before narrowing, so a value such as
// 1e300 is refused and not cast to float.
float bounded(const Value& v, const std::string& where, double lo, double hi) {
    double d = number(v, where);
    if (d < lo || d > hi) fail(where, "number out of range");
    return static_cast<float>(d);
}

// RapidJSON's IsInt looks at how the number was stored, so 5 passes while 5.0 and 3000000000 are
// refused as not being integers. Both limits are included.
int integer(const Value& v, const std::string& where, long lo, long hi) {
    if (!v.IsInt()) fail(where, "expected an integer");
    int i = v.GetInt();
    if (i < lo || i > hi) fail(where, "integer out of range");
    return i;
}

// Only the JSON literals pass; 0, 1 and "true" are refused.
bool boolean(const Value& v, const std::string& where) {
    if (!v.IsBool()) fail(where, "expected true or false");
    return v.GetBool();
}

// The limit counts bytes, not characters. Copying by length keeps a zero character inside the
// text, where a copy up to the terminator would stop early.
std::string string(const Value& v, const std::string& where,
                   std::size_t maxBytes = DesignerParser::kMaxString) {
    if (!v.IsString()) fail(where, "expected a string");
    if (v.GetStringLength() > maxBytes) fail(where, "string too long");
    return std::string(v.GetString(), v.GetStringLength());
}

// Compares exactly, case included, and returns one of the allowed words or throws. Callers rely on
// this: after testing all words but one, they take the last for granted. An empty string is not
// among the words allowed here, so an empty field later means "not given".
std::string choice(const Value& v, const std::string& where, std::initializer_list<const char*> allowed) {
    std::string s = string(v, where);
    for (const char* a : allowed) {
        if (s == a) return s;
    }
    fail(where, "unknown value \"" + s + "\"");
}

// Demands the exact length, so callers may index the elements without further checks; RapidJSON
// asserts on an index out of range. The reference returned is the argument itself and lives as
// long as the document.
const Value& array(const Value& v, const std::string& where, rapidjson::SizeType count) {
    if (!v.IsArray() || v.Size() != count) fail(where, "expected an array of " + std::to_string(count));
    return v;
}

// Both elements share the limits and the place, so an error names the member but not which of the
// two numbers was wrong.
Vec2 pair(const Value& v, const std::string& where, double lo, double hi) {
    const Value& a = array(v, where, 2);
    return Vec2(bounded(a[0], where, lo, hi), bounded(a[1], where, lo, hi));
}

// The lower limit of 0 refuses negative sizes; a zero width or height passes.
Size size(const Value& v, const std::string& where) {
    Vec2 p = pair(v, where, 0, DesignerParser::kMaxCoordinate);
    return Size(p.x, p.y);
}

// Takes one number for both axes or a pair: 2 gives (2, 2) and [1, -1] gives (1, -1). Zero and
// negative factors are in range.
Vec2 scale(const Value& v, const std::string& where) {
    if (v.IsNumber()) {
        float s = bounded(v, where, -DesignerParser::kMaxScale, DesignerParser::kMaxScale);
        return Vec2(s, s);
    }
    return pair(v, where, -DesignerParser::kMaxScale, DesignerParser::kMaxScale);
}

// integer() has already limited the channels to 0..255, so the casts to a byte lose nothing.
Color3B color3(const Value& v, const std::string& where) {
    const Value& a = array(v, where, 3);
    return Color3B(static_cast<uint8_t>(integer(a[0], where, 0, 255)),
                   static_cast<uint8_t>(integer(a[1], where, 0, 255)),
                   static_cast<uint8_t>(integer(a[2], where, 0, 255)));
}

// Alpha has no default: an array of three, good for color3(), is refused here.
Color4B color4(const Value& v, const std::string& where) {
    const Value& a = array(v, where, 4);
    return Color4B(static_cast<uint8_t>(integer(a[0], where, 0, 255)),
                   static_cast<uint8_t>(integer(a[1], where, 0, 255)),
                   static_cast<uint8_t>(integer(a[2], where, 0, 255)),
                   static_cast<uint8_t>(integer(a[3], where, 0, 255)));
}

// bounded() includes its lower limit, so zero needs its own test. It is made on the float, which
// also catches a tiny positive double, such as 1e-60, that became 0 in the narrowing.
float fontSize(const Value& v, const std::string& where) {
    float s = bounded(v, where, 0, Font::kMaxFontSize);
    if (s <= 0) fail(where, "font size must be positive");
    return s;
}

// Walks the document of one file and copies what it needs into descriptions. The object carries
// only the running counts, so a fresh one is needed per file. Any failed check leaves by
// exception, through all levels of recursion.
class Parser {
public:
    // Reads one node and, through member() and children(), its subtree. The root comes in at depth
    // 0 and a child one deeper than its parent. The limits are tested before anything of the node
    // is read, so the recursion depth stays bounded whatever the file holds.
    NodeDescription node(const Value& v, const std::string& where, int depth) {
        if (depth > DesignerParser::kMaxDepth) fail(where, "nodes nested too deeply");
        // Counts over the whole tree, not per parent, because the counter belongs to the parser.
        if (++_nodes > DesignerParser::kMaxNodes) fail(where, "too many nodes");
        if (!v.IsObject()) fail(where, "expected a node object");
        NodeDescription description;
        description.path = where;
        // The type is looked up before the other members because it decides which keys are allowed
        // and what "gravity" means, while JSON members may come in any order.
        auto typeIt = v.FindMember("type");
        if (typeIt == v.MemberEnd()) fail(where, "missing \"type\"");
        description.type = string(typeIt->value, where + ".type");
        // "Panel" is a second name for "Layout". Renaming it here, before the key lookup, means
        // the table, checkType() and the finished description only meet "Layout".
        if (description.type == "Panel") description.type = "Layout";
        auto keys = typeKeys().find(description.type);
        if (keys == typeKeys().end()) fail(where, "unknown type \"" + description.type + "\"");
        // Adds the name to the place before the members are read, so that later errors show it
        // wherever "name" stands in the object, as in "root (menu).size". A name that is not a
        // string is left for its handler to refuse.
        if (v.HasMember("name") && v["name"].IsString()) {
            const Value& name = v["name"];
            description.path =
                boundedPlace(where + " (" + nameInPlace(name.GetString(), name.GetStringLength()) + ")");
        }
        // Kept aside until all members are read, because "textureType" may stand before or after
        // the images it applies to.
        std::string textureType = "plist";
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            std::string key(m->name.GetString(), m->name.GetStringLength());
            // An unknown key fails the file instead of being skipped, so a misspelt member shows
            // up as an error.
            if (!kCommonKeys.count(key) && !keys->second.count(key)) {
                fail(description.path, "unknown key \"" + key + "\" for type " + description.type);
            }
            // Only the Button row has this key, so other types are refused above before they get
            // here.
            if (key == "textureType") {
                textureType = choice(m->value, description.path + ".textureType", {"plist", "local"});
            } else if (key != "type") {
                // Members are handled in file order. RapidJSON keeps repeated keys, so for a plain
                // member such as "tag" the later value replaces the earlier one.
                member(description, key, m->value, depth);
            }
        }
        // Runs for all types, but matters only to a Button: "local" makes its three images files,
        // and the default "plist" leaves them as not files.
        for (ImageRef* ref : {&description.normal, &description.pressed, &description.disabled})
            ref->isFile = textureType == "local";
        // Has to come last: the checks compare members with each other and look at the finished
        // children.
        checkType(description);
        return description;
    }

    // Works in two passes. The loop reads the single values and refuses unknown keys; clips and
    // tracks follow, because their frame numbers are checked against the duration, which may be
    // written after them.
    void timeline(const Value& v, TimelineData& out) {
        const std::string where = "timeline";
        if (!v.IsObject()) fail(where, "expected an object");
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            std::string key(m->name.GetString(), m->name.GetStringLength());
            const std::string at = where + "." + key;
            if (key == "duration") {
                out.duration = integer(m->value, at, 0, DesignerParser::kMaxDuration);
            } else if (key == "speed") {
                // Zero is allowed, a negative speed is not.
                out.speed = bounded(m->value, at, 0, DesignerParser::kMaxScale);
            } else if (key != "clips" && key != "tracks") {
                fail(where, "unknown key \"" + key + "\"");
            }
        }
        // With "duration": 120 written below a clip that ends at 90, the clip is still checked
        // against 120. Without a duration the limit is 0, so only frame 0 is accepted.
        if (v.HasMember("clips")) clips(v["clips"], out);
        if (v.HasMember("tracks")) tracks(v["tracks"], out);
    }

private:
    // Stores one member in the description by looking up a handler for its key. node() has already
    // checked that the key is allowed for the type.
    void member(NodeDescription& s, const std::string& key, const Value& v, int depth) {
        using Handler = std::function<void(NodeDescription&, const Value&, const std::string&)>;
        // Static, so that the lambdas below can use it without capturing it; they stay in a static
        // table and outlive this call.
        static const float C = DesignerParser::kMaxCoordinate;
        // Built on the first call and then shared by all parsers. The handlers capture nothing and
        // work only on their arguments, so the table holds no state of a particular file.
        static const std::map<std::string, Handler> handlers = {
            {"name", [](NodeDescription& n, const Value& x, const std::string& w) { n.name = string(x, w); }},
            {"tag", [](NodeDescription& n, const Value& x, const std::string& w) { n.tag = integer(x, w, INT32_MIN, INT32_MAX); }},
            {"position", [](NodeDescription& n, const Value& x, const std::string& w) { n.position = pair(x, w, -C, C); }},
            {"anchor", [](NodeDescription& n, const Value& x, const std::string& w) { n.anchor = pair(x, w, -C, C); }},
            {"size", [](NodeDescription& n, const Value& x, const std::string& w) { n.size = size(x, w); }},
            {"scale", [](NodeDescription& n, const Value& x, const std::string& w) { n.scale = scale(x, w); }},
            {"rotation", [](NodeDescription& n, const Value& x, const std::string& w) {
                 n.rotation = bounded(x, w, -DesignerParser::kMaxAngle, DesignerParser::kMaxAngle); }},
            {"skew", [](NodeDescription& n, const Value& x, const std::string& w) {
                 n.skew = pair(x, w, -DesignerParser::kMaxAngle, DesignerParser::kMaxAngle); }},
            {"visible", [](NodeDescription& n, const Value& x, const std::string& w) { n.visible = boolean(x, w); }},
            {"zOrder", [](NodeDescription& n, const Value& x, const std::string& w) { n.zOrder = integer(x, w, INT32_MIN, INT32_MAX); }},
            {"color", [](NodeDescription& n, const Value& x, const std::string& w) { n.color = color3(x, w); }},
            {"opacity", [](NodeDescription& n, const Value& x, const std::string& w) { n.opacity = integer(x, w, 0, 255); }},
            {"userData", [](NodeDescription& n, const Value& x, const std::string& w) { n.userData = string(x, w); }},
            {"spriteFrame", [](NodeDescription& n, const Value& x, const std::string& w) { setImage(n, string(x, w), false, w); }},
            {"image", [](NodeDescription& n, const Value& x, const std::string& w) { setImage(n, string(x, w), true, w); }},
            {"normal", [](NodeDescription& n, const Value& x, const std::string& w) { n.normal.name = string(x, w); }},
            {"pressed", [](NodeDescription& n, const Value& x, const std::string& w) { n.pressed.name = string(x, w); }},
            {"disabled", [](NodeDescription& n, const Value& x, const std::string& w) { n.disabled.name = string(x, w); }},
            {"title", [](NodeDescription& n, const Value& x, const std::string& w) { n.title = string(x, w, DesignerParser::kMaxText); }},
            {"titleFontSize", [](NodeDescription& n, const Value& x, const std::string& w) { n.titleFontSize = fontSize(x, w); }},
            {"titleFontName", [](NodeDescription& n, const Value& x, const std::string& w) { n.titleFontName = string(x, w); }},
            {"titleColor", [](NodeDescription& n, const Value& x, const std::string& w) { n.titleColor = color3(x, w); }},
            {"text", [](NodeDescription& n, const Value& x, const std::string& w) { n.text = string(x, w, DesignerParser::kMaxText); }},
            {"fontSize", [](NodeDescription& n, const Value& x, const std::string& w) { n.fontSize = fontSize(x, w); }},
            {"fontName", [](NodeDescription& n, const Value& x, const std::string& w) { n.fontName = string(x, w); }},
            {"textColor", [](NodeDescription& n, const Value& x, const std::string& w) { n.textColor = color4(x, w); }},
            {"hAlign", [](NodeDescription& n, const Value& x, const std::string& w) {
                 std::string a = choice(x, w, {"left", "center", "right"});
                 // choice() let through only three words, so what is neither left nor center must
                 // be "right".
                 n.hAlign = a == "left" ? TextHAlignment::LEFT : a == "center" ? TextHAlignment::CENTER : TextHAlignment::RIGHT; }},
            {"vAlign", [](NodeDescription& n, const Value& x, const std::string& w) {
                 std::string a = choice(x, w, {"top", "center", "bottom"});
                 n.vAlign = a == "top" ? TextVAlignment::TOP : a == "center" ? TextVAlignment::CENTER : TextVAlignment::BOTTOM; }},
            {"areaSize", [](NodeDescription& n, const Value& x, const std::string& w) { n.areaSize = size(x, w); }},
            {"enabled", [](NodeDescription& n, const Value& x, const std::string& w) { n.enabled = boolean(x, w); }},
            {"touchEnabled", [](NodeDescription& n, const Value& x, const std::string& w) { n.touchEnabled = boolean(x, w); }},
            {"bright", [](NodeDescription& n, const Value& x, const std::string& w) { n.bright = boolean(x, w); }},
            {"percent", [](NodeDescription& n, const Value& x, const std::string& w) { n.percent = static_cast<float>(number(x, w)); }},
            {"backgroundColor", [](NodeDescription& n, const Value& x, const std::string& w) { n.backgroundColor = color3(x, w); }},
            {"backgroundOpacity", [](NodeDescription& n, const Value& x, const std::string& w) { n.backgroundOpacity = integer(x, w, 0, 255); }},
            {"clipping", [](NodeDescription& n, const Value& x, const std::string& w) { n.clipping = boolean(x, w); }},
            {"layoutType", [](NodeDescription& n, const Value& x, const std::string& w) {
                 n.layoutType = choice(x, w, {"absolute", "vertical", "horizontal"}); }},
            {"direction", [](NodeDescription& n, const Value& x, const std::string& w) {
                 // The union of the words of all types that have a direction; checkType() narrows
                 // it per type.
                 n.direction = choice(x, w, {"left", "right", "vertical", "horizontal", "both"}); }},
            {"itemsMargin", [](NodeDescription& n, const Value& x, const std::string& w) { n.itemsMargin = bounded(x, w, 0, C); }},
            {"gravity", [](NodeDescription& n, const Value& x, const std::string& w) {
                 // Accepts the words for both list directions; checkType() tests that the word
                 // suits the direction, which may not have been read yet.
                 n.gravity = choice(x, w, {"left", "right", "centerHorizontal", "top", "bottom", "centerVertical"}); }},
            {"innerSize", [](NodeDescription& n, const Value& x, const std::string& w) { n.innerSize = size(x, w); }},
            {"totalParticles", [](NodeDescription& n, const Value& x, const std::string& w) {
                 n.particle.totalParticles = integer(x, w, 0, DesignerParser::kMaxParticles); }},
            {"duration", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.duration = bounded(x, w, -1, 1e6); }},
            {"emissionRate", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.emissionRate = bounded(x, w, 0, 1e6); }},
            {"life", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.life = bounded(x, w, 0, 1e4); }},
            {"lifeVar", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.lifeVar = bounded(x, w, 0, 1e4); }},
            {"angle", [](NodeDescription& n, const Value& x, const std::string& w) {
                 n.particle.angle = bounded(x, w, -DesignerParser::kMaxAngle, DesignerParser::kMaxAngle); }},
            {"angleVar", [](NodeDescription& n, const Value& x, const std::string& w) {
                 n.particle.angleVar = bounded(x, w, 0, DesignerParser::kMaxAngle); }},
            {"speed", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.speed = bounded(x, w, -C, C); }},
            {"speedVar", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.speedVar = bounded(x, w, 0, C); }},
            {"posVar", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.posVar = pair(x, w, 0, C); }},
            {"startSize", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.startSize = bounded(x, w, 0, C); }},
            {"endSize", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.endSize = bounded(x, w, -1, C); }},
            {"startColor", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.startColor = color4(x, w); }},
            {"endColor", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.endColor = color4(x, w); }},
            {"additive", [](NodeDescription& n, const Value& x, const std::string& w) { n.particle.additive = boolean(x, w); }},
            {"armature", [](NodeDescription& n, const Value& x, const std::string& w) { n.armature = string(x, w); }},
            {"movement", [](NodeDescription& n, const Value& x, const std::string& w) { n.movement = string(x, w); }},
        };
        const std::string where = s.path + "." + key;
        // Treated apart because it needs the depth and this parser's node count, neither of which
        // a handler receives.
        if (key == "children") {
            children(s, v, depth);
            return;
        }
        // Must come before the lookup: the "gravity" handler in the table expects one of the list
        // words and would refuse a pair of numbers.
        if (key == "gravity" && s.type == "Particle") {  // a force here, a placement on lists
            s.particle.gravity = pair(v, where, -C, C);
            return;
        }
        // at() throws std::out_of_range for a key without a handler. That is not a ParseError, so
        // parse() would not turn it into an error text; a key allowed in typeKeys() therefore
        // needs an entry above.
        handlers.at(key)(s, v, where);
    }

    // Both keys fill the same image field and differ only in isFile, so the second one is refused
    // instead of replacing the first.
    static void setImage(NodeDescription& n, const std::string& name, bool isFile, const std::string& where) {
        if (n.image.present()) fail(where, "give either \"spriteFrame\" or \"image\", not both");
        n.image.name = name;
        n.image.isFile = isFile;
    }

    // Calls back into node() for the elements and keeps their order. As node() returns only after
    // its own checks, the parent's checkType() sees children that are complete.
    void children(NodeDescription& s, const Value& v, int depth) {
        if (!v.IsArray()) fail(s.path + ".children", "expected an array");
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            // The index goes into the place, giving for instance "root (menu)/children[2]", to
            // which node() then adds the child's own name.
            s.children.push_back(
                node(v[i], boundedPlace(s.path + "/children[" + std::to_string(i) + "]"), depth + 1));
        }
    }

    // Checks that depend on more than one member.
    static void checkType(const NodeDescription& s) {
        if (s.type == "Text" && s.size) fail(s.path, "a Text is sized by \"areaSize\", not \"size\"");
        // An empty direction means the member was not given, which is fine here and for a list.
        if (s.type == "LoadingBar" && !s.direction.empty() && s.direction != "left" &&
            s.direction != "right") {
            fail(s.path + ".direction", "a loading bar direction is \"left\" or \"right\"");
        }
        if (s.type == "ListView" && !s.direction.empty() && s.direction != "vertical" &&
            s.direction != "horizontal") {
            fail(s.path + ".direction", "a list direction is \"vertical\" or \"horizontal\"");
        }
        // choice() lets five words through, so refusing these two leaves "vertical", "horizontal"
        // and "both".
        if (s.type == "ScrollView" && (s.direction == "left" || s.direction == "right")) {
            fail(s.path + ".direction", "a scroll direction is \"vertical\", \"horizontal\" or \"both\"");
        }
        if (s.type == "ListView" || s.type == "PageView") {
            // The test is by type name and covers direct children only; a Layout used as an item
            // may itself hold a Sprite. A "Panel" child passes, since it was renamed to "Layout".
            // A new widget type has to be added here as well.
            static const std::set<std::string> widgets = {"Button", "Text",     "ImageView",  "LoadingBar",
                                                          "Layout", "ListView", "ScrollView", "PageView"};
            for (const NodeDescription& child : s.children) {
                if (!widgets.count(child.type))
                    fail(child.path, "items and pages must be widgets, not " + child.type);
            }
        }
        // The gravity of a list must lie across its direction: left, right or centerHorizontal for
        // a vertical list, the other three for a horizontal one.
        if (s.type == "ListView" && !s.gravity.empty()) {
            // A list without a direction counts as vertical.
            bool horizontal = s.direction == "horizontal";
            bool gravityHorizontal =
                s.gravity == "left" || s.gravity == "right" || s.gravity == "centerHorizontal";
            // Equal flags mean that gravity and direction do not fit. A vertical list with "left"
            // compares false with true and passes; with "top" it compares false with false and
            // fails.
            if (horizontal == gravityHorizontal)
                fail(s.path + ".gravity", "gravity does not suit the list direction");
        }
    }

    // Needs out.duration to be final, as the clip ranges are checked against it.
    void clips(const Value& v, TimelineData& out) {
        if (!v.IsArray()) fail("timeline.clips", "expected an array");
        if (v.Size() > DesignerParser::kMaxClips) fail("timeline.clips", "too many clips");
        // Names seen so far in this file, to find a clip given twice.
        std::set<std::string> names;
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            const std::string where = "timeline.clips[" + std::to_string(i) + "]";
            const Value& c = v[i];
            if (!c.IsObject()) fail(where, "expected an object");
            for (auto m = c.MemberBegin(); m != c.MemberEnd(); ++m) {
                std::string key(m->name.GetString(), m->name.GetStringLength());
                if (key != "name" && key != "start" && key != "end")
                    fail(where, "unknown key \"" + key + "\"");
            }
            // Tested before the members are read, because RapidJSON's operator[] asserts when the
            // member is absent.
            if (!c.HasMember("name") || !c.HasMember("start") || !c.HasMember("end")) {
                fail(where, "a clip needs \"name\", \"start\" and \"end\"");
            }
            AnimationInfo info;
            info.name = string(c["name"], where + ".name");
            info.startIndex = integer(c["start"], where + ".start", 0, out.duration);
            // Using the start as the lower limit ensures the end is never before it. With a
            // duration of 60 and a start of 10, the end may be 10 to 60; 10 gives a clip of one
            // frame.
            info.endIndex = integer(c["end"], where + ".end", info.startIndex, out.duration);
            // Clips are looked up by name, so a second one of the same name would be ambiguous.
            // insert() reports through its second result whether the name was new.
            if (!names.insert(info.name).second) fail(where, "clip \"" + info.name + "\" given twice");
            out.clips.push_back(info);
        }
    }

    // Also needs the final duration. This limit is on the number of tracks; the key frames are
    // limited separately in track().
    void tracks(const Value& v, TimelineData& out) {
        if (!v.IsArray()) fail("timeline.tracks", "expected an array");
        if (v.Size() > DesignerParser::kMaxTracks) fail("timeline.tracks", "too many tracks");
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            out.tracks.push_back(track(v[i], "timeline.tracks[" + std::to_string(i) + "]", out.duration));
        }
    }

    TimelineTrack track(const Value& t, const std::string& where, int duration) {
        static const std::map<std::string, TrackProperty> properties = {
            {"position", TrackProperty::POSITION}, {"scale", TrackProperty::SCALE},
            {"rotation", TrackProperty::ROTATION}, {"opacity", TrackProperty::OPACITY},
            {"visible", TrackProperty::VISIBLE},   {"color", TrackProperty::COLOR}};
        if (!t.IsObject()) fail(where, "expected an object");
        for (auto m = t.MemberBegin(); m != t.MemberEnd(); ++m) {
            std::string key(m->name.GetString(), m->name.GetStringLength());
            if (key != "path" && key != "property" && key != "frames")
                fail(where, "unknown key \"" + key + "\"");
        }
        if (!t.HasMember("property") || !t.HasMember("frames"))
            fail(where, "a track needs \"property\" and \"frames\"");
        TimelineTrack track;
        // The path is optional; without it, or with an empty one, the list stays empty.
        if (t.HasMember("path")) track.path = splitPath(string(t["path"], where + ".path"));
        std::string property = string(t["property"], where + ".property");
        auto p = properties.find(property);
        if (p == properties.end()) fail(where + ".property", "unknown property \"" + property + "\"");
        // Set before the frames are read, since the property decides what form keyFrame() expects
        // of a value.
        track.property = p->second;
        const Value& frames = t["frames"];
        // Refusing an empty array keeps the promise that a track has at least one key frame.
        if (!frames.IsArray() || frames.Empty()) fail(where + ".frames", "expected a non-empty array");
        for (rapidjson::SizeType i = 0; i < frames.Size(); ++i) {
            // Counts across all tracks of the file, so many short tracks cannot get past the
            // limit.
            if (++_keyFrames > DesignerParser::kMaxKeyFrames) fail(where, "too many key frames");
            KeyFrame k =
                keyFrame(frames[i], where + ".frames[" + std::to_string(i) + "]", track.property, duration);
            // Equal numbers are refused too, so neighbouring key frames are always at least one
            // frame apart. Frames are not sorted here; the file has to list them in order.
            if (!track.frames.empty() && k.frame <= track.frames.back().frame) {
                fail(where + ".frames[" + std::to_string(i) + "]", "frames must be in increasing order");
            }
            track.frames.push_back(k);
        }
        return track;
    }

    // Splits at slashes and keeps empty parts: "a/b" gives "a" and "b", while "a/" gives "a" and
    // an empty name.
    static std::vector<std::string> splitPath(const std::string& path) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // The test for an empty path is needed because 0 <= 0 would otherwise add one empty part.
        // The <= lets a trailing slash give its last, empty part; after the last part start is
        // size + 1 and the loop ends.
        while (!path.empty() && start <= path.size()) {
            std::size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            parts.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        return parts;
    }

    // Reads one key frame, with the form of "value" depending on the track's property. Slots of
    // the value array that the property does not use stay 0.
    static KeyFrame keyFrame(const Value& f, const std::string& where, TrackProperty property, int duration) {
        if (!f.IsObject()) fail(where, "expected an object");
        for (auto m = f.MemberBegin(); m != f.MemberEnd(); ++m) {
            std::string key(m->name.GetString(), m->name.GetStringLength());
            if (key != "frame" && key != "value" && key != "tween")
                fail(where, "unknown key \"" + key + "\"");
        }
        if (!f.HasMember("frame") || !f.HasMember("value"))
            fail(where, "a key frame needs \"frame\" and \"value\"");
        KeyFrame k;
        // Frame numbers run from 0 to the duration, both included, as the duration is the index of
        // the last frame.
        k.frame = integer(f["frame"], where + ".frame", 0, duration);
        // Without "tween" the key frame interpolates, as with "linear".
        if (f.HasMember("tween")) k.step = choice(f["tween"], where + ".tween", {"linear", "step"}) == "step";
        const Value& v = f["value"];
        const std::string at = where + ".value";
        const float C = DesignerParser::kMaxCoordinate;
        switch (property) {
            case TrackProperty::POSITION: {
                Vec2 p = pair(v, at, -C, C);
                k.value[0] = p.x;
                k.value[1] = p.y;
                break;
            }
            case TrackProperty::SCALE: {
                // Like a node's scale, this may be one number for both axes.
                Vec2 s = scale(v, at);
                k.value[0] = s.x;
                k.value[1] = s.y;
                break;
            }
            case TrackProperty::ROTATION:
                k.value[0] = bounded(v, at, -DesignerParser::kMaxAngle, DesignerParser::kMaxAngle);
                break;
            case TrackProperty::OPACITY:
                k.value[0] = static_cast<float>(integer(v, at, 0, 255));
                break;
            case TrackProperty::VISIBLE:
                k.value[0] = boolean(v, at) ? 1.0f : 0.0f;
                // Visibility has nothing between 0 and 1, so it holds its value until the next key
                // frame. This comes after "tween" was read and overrides a "linear" there.
                k.step = true;
                break;
            case TrackProperty::COLOR: {
                Color3B c = color3(v, at);
                k.value[0] = c.r;
                k.value[1] = c.g;
                k.value[2] = c.b;
                break;
            }
        }
        return k;
    }

    // Nodes entered so far in the whole tree, counted by node().
    int _nodes = 0;
    // Key frames read so far in all tracks, counted by track().
    std::size_t _keyFrames = 0;
};

// Checks the outermost object before any part is read. Neither "root" nor "timeline" is required,
// so {} passes; that a node is wanted but absent is for the caller to report.
void checkTopLevel(const rapidjson::Document& doc) {
    if (!doc.IsObject()) fail("file", "expected a JSON object");
    for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
        std::string key(m->name.GetString(), m->name.GetStringLength());
        if (key != "version" && key != "root" && key != "timeline")
            fail("file", "unknown key \"" + key + "\"");
    }
    // A file without a version is accepted. IsInt comes first because RapidJSON's GetInt asserts
    // on a value of another kind.
    if (doc.HasMember("version") && (!doc["version"].IsInt() || doc["version"].GetInt() != 1)) {
        fail("version", "only version 1 is known");
    }
}

}  // namespace

// Gives true with out filled, or false with error set and out empty; error is left untouched on
// success. Failed checks reach the caller as a result, not as a ParseError.
bool DesignerParser::parse(const char* data, std::size_t size, DesignerDocument& out, std::string& error) {
    // Clears what an earlier call may have left, so that the early returns below also hand back an
    // empty document.
    out = DesignerDocument();
    if (!data || size == 0) {
        error = "empty file";
        return false;
    }
    // Repeated here because bytes handed over directly have not been through the loader's test of
    // the file size.
    if (size > kMaxFileBytes) {
        error = "file larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    // Owns all JSON values for the length of this call. The parser copies strings and numbers out,
    // so nothing in the result refers to it afterwards.
    rapidjson::Document doc;
    // Iterative parsing: deeply nested input must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(data, size);
    if (doc.HasParseError()) {
        error = std::string("bad JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    // Only ParseError is caught; other exceptions, such as std::bad_alloc, pass through to the
    // caller.
    try {
        checkTopLevel(doc);
        Parser parser;
        // One parser reads both parts. They do not depend on each other, but with faults in both
        // it is the timeline's that is reported.
        if (doc.HasMember("timeline")) parser.timeline(doc["timeline"], out.timeline);
        if (doc.HasMember("root")) out.root = parser.node(doc["root"], "root", 0);
    } catch (const ParseError& e) {
        // The timeline may already be filled in when the node tree fails, so the whole result is
        // dropped and not handed out in part.
        out = DesignerDocument();
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace eng
