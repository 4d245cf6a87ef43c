// TMX parsing on tinyxml2: strict about sizes and references, lenient about attributes it ignores.
#include "engine/tiled/detail/TMXReader.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/tiled/detail/TMXLayerData.h"

namespace eng {

namespace {

// Walks a TMX document and fills the TMXMapInfo it was given: map attributes and properties first,
// then tilesets, then layers and object groups in document order. Methods return false on failure
// and the reason travels up in _error, with layer and object group names added on the way.
// Tilesets must come before objects, because loadTemplate moves tile ids by means of the tilesets
// already read. Objects are assembled from an optional template, the element's own attributes,
// defaults and custom properties, in that order.
constexpr int kMaxDepth = 32;
// Sides up to 1,048,576 are whole numbers that a float holds exactly, so they survive being stored
// in a Size and cast back.
constexpr int kMaxMapSide = 1 << 20;
// Limits the points of one polygon or polyline, not of the whole map.
constexpr std::size_t kMaxPoints = 1 << 16;

// Names that mergeProperties keeps custom properties from using; a new attribute key for objects
// must be added here too.
const char* const kObjectKeys[] = {"name",    "type",     "id",      "x",     "y",        "width",
                                   "height",  "rotation", "visible", "gid",   "gidFlags", "points",
                                   "polygon", "polyline", "ellipse", "point", "capsule",  "text"};
// Keys that describe an object's shape, which readShape clears together before it stores a new
// one.
const char* const kShapeKeys[] = {"points", "polygon", "polyline", "ellipse", "point", "capsule", "text"};

std::string text(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? v : "";
}

float floatAttribute(const tinyxml2::XMLElement* e, const char* name, float fallback) {
    float v = fallback;
    // The query leaves v untouched when the attribute is absent or not a number, so the fallback
    // stands.
    e->QueryFloatAttribute(name, &v);
    return std::isfinite(v) ? v : fallback;
}

int intAttribute(const tinyxml2::XMLElement* e, const char* name, int fallback) {
    int v = fallback;
    e->QueryIntAttribute(name, &v);
    return v;
}

// A required size attribute: present, a whole number, within [0, kMaxMapSide].
bool sizeAttribute(const tinyxml2::XMLElement* e, const char* name, int* out) {
    return e->QueryIntAttribute(name, out) == tinyxml2::XML_SUCCESS && *out >= 0 && *out <= kMaxMapSide;
}

// Gives each path one spelling, since template cache keys and tileset matching compare paths as
// plain strings. "maps/../sets/./a.tsx" becomes "sets/a.tsx".
std::string normalise(const std::string& path) {
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." removes the folder before it. With nothing left to remove, a relative path
            // keeps it ("../a" stays as it is), while an absolute path cannot climb above its root
            // ("/../a" becomes "/a").
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

std::string resolve(const std::string& folder, const std::string& relative) {
    if (relative.empty()) return "";
    // An absolute reference ignores the folder. An empty folder must not be joined, as the added
    // slash would make the path absolute.
    if (relative[0] == '/' || folder.empty()) return normalise(relative);
    return normalise(folder + "/" + relative);
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// "x,y x,y ..." → a list of {"x","y"} maps; false on a malformed pair.
bool parsePoints(const char* textValue, ValueVector* out) {
    const char* p = textValue ? textValue : "";
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (!*p) break;
        char* end = nullptr;
        float x = std::strtof(p, &end);
        // The comma must directly follow x, but strtof skips blanks before y, so "1, 2" passes and
        // "1 ,2" does not.
        if (end == p || *end != ',') return false;
        p = end + 1;
        float y = std::strtof(p, &end);
        if (end == p || !std::isfinite(x) || !std::isfinite(y) || out->size() >= kMaxPoints) return false;
        p = end;
        ValueMap point;
        point["x"] = Value(x);
        point["y"] = Value(y);
        out->push_back(Value(point));
    }
    return true;
}

void mergeProperties(const ValueMap& properties, ValueMap* object) {
    for (const auto& kv : properties) {
        bool reserved = false;
        // A reserved name is dropped even when the object has no such attribute, so a custom "gid"
        // cannot make a plain object look like a tile.
        for (const char* key : kObjectKeys) reserved = reserved || kv.first == key;
        if (!reserved) (*object)[kv.first] = kv.second;
    }
}

void setDefault(ValueMap* object, const char* key, const Value& value) {
    // Only missing keys are filled, so values from the element or its template stay.
    if (object->find(key) == object->end()) (*object)[key] = value;
}

void fillObjectDefaults(ValueMap* object) {
    setDefault(object, "name", Value(""));
    setDefault(object, "type", Value(""));
    setDefault(object, "id", Value(0));
    for (const char* key : {"x", "y", "width", "height", "rotation"}) setDefault(object, key, Value(0.0f));
    setDefault(object, "visible", Value(true));
}

// Splits a raw id into tile number and flags. The shift keeps the top four bits, so 0x80000005
// gives gidFlags 8.
void setGid(ValueMap* attributes, uint32_t raw) {
    (*attributes)["gid"] = Value(static_cast<int>(raw & ~TMXLayerInfo::kFlagMask));
    (*attributes)["gidFlags"] = Value(static_cast<int>(raw >> 28));
}

}  // namespace

TMXReader::TMXReader(TMXMapInfo* info, std::string folder) : _info(info), _folder(std::move(folder)) {}

bool TMXReader::fail(const std::string& why) {
    // The first reason is kept, as it lies closest to the cause. Callers that add a layer or group
    // name assign _error directly for that reason.
    if (_error.empty()) _error = why;
    return false;
}

bool TMXReader::read(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return fail(std::string("not well-formed XML: ") + doc.ErrorStr());
    }
    const Element* map = doc.RootElement();
    if (!map || std::strcmp(map->Name(), "map") != 0) return fail("the root element is not <map>");
    // The elements belong to doc, so all reading has to finish before this method returns.
    return readMap(map);
}

bool TMXReader::readMap(const Element* map) {
    int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    // Zero passes as a size; a missing, negative or non-numeric one does not.
    if (!sizeAttribute(map, "width", &width) || !sizeAttribute(map, "height", &height)) {
        return fail("the map's width or height is missing or out of range");
    }
    if (!sizeAttribute(map, "tilewidth", &tileWidth) || !sizeAttribute(map, "tileheight", &tileHeight)) {
        return fail("the map's tile width or height is missing or out of range");
    }
    _info->_mapSize = Size(static_cast<float>(width), static_cast<float>(height));
    _info->_tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    std::string orientation = map->Attribute("orientation") ? text(map, "orientation") : "orthogonal";
    _info->_orientationName = orientation;
    // An unknown orientation is not an error: it is stored as Other, and its name is kept beside
    // it.
    _info->_orientation = orientation == "orthogonal"  ? TMXMapInfo::TMXOrientationOrtho
                          : orientation == "isometric" ? TMXMapInfo::TMXOrientationIso
                          : orientation == "staggered" ? TMXMapInfo::TMXOrientationStaggered
                          : orientation == "hexagonal" ? TMXMapInfo::TMXOrientationHex
                                                       : TMXMapInfo::TMXOrientationOther;
    if (!readProperties(map, &_info->_properties, 0)) return false;
    // Tilesets are read before any layer or object group, wherever they stand in the file, because
    // templates need the full list to translate tile ids.
    for (const Element* e = map->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset")) {
        if (!readTileset(e)) return false;
    }
    return readLayers(map, 0);
}

bool TMXReader::readTileset(const Element* e) {
    int firstGid = 0;
    // The first id is taken from the map's own element even for an external tileset, since it
    // depends on the map and not on the tileset file.
    if (e->QueryIntAttribute("firstgid", &firstGid) != tinyxml2::XML_SUCCESS || firstGid < 1) {
        return fail("a tileset has no valid firstgid");
    }
    TMXTilesetInfo* tileset = new TMXTilesetInfo();
    // Handing the object to the pool right away means the early returns below need no cleanup.
    tileset->autorelease();
    tileset->firstGid = static_cast<uint32_t>(firstGid);
    std::string source = text(e, "source");
    if (source.empty()) {
        if (!readTilesetBody(e, _folder, tileset)) return false;
    } else {
        std::string path = resolve(_folder, source);
        std::string xml = FileUtils::getInstance()->getStringFromFile(path);
        if (xml.empty())
            return fail("external tileset \"" + source + "\" not found (looked for " + path + ")");
        tinyxml2::XMLDocument doc;
        if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
            return fail("external tileset \"" + source + "\" is not well-formed XML: " + doc.ErrorStr());
        }
        const Element* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "tileset") != 0) {
            return fail("external tileset \"" + source + "\" has no <tileset> root");
        }
        // This resolved path is what loadTemplate compares with a template's tileset path, so both
        // must come from resolve.
        tileset->sourceFile = path;
        // Images named in an external file are relative to that file's folder, not to the map's.
        if (!readTilesetBody(root, folderOf(path), tileset)) return false;
    }
    _info->_tilesets.pushBack(tileset);
    return true;
}

bool TMXReader::readTilesetBody(const Element* e, const std::string& folder, TMXTilesetInfo* tileset) {
    // Relies on firstGid being set by the caller, because the tile properties below are stored
    // under global ids.
    tileset->name = text(e, "name");
    tileset->tileSize = Size(floatAttribute(e, "tilewidth", 0), floatAttribute(e, "tileheight", 0));
    tileset->spacing = intAttribute(e, "spacing", 0);
    tileset->margin = intAttribute(e, "margin", 0);
    tileset->tileCount = intAttribute(e, "tilecount", 0);
    tileset->columns = intAttribute(e, "columns", 0);
    if (const Element* offset = e->FirstChildElement("tileoffset")) {
        tileset->tileOffset = Vec2(floatAttribute(offset, "x", 0), floatAttribute(offset, "y", 0));
    }
    if (const Element* image = e->FirstChildElement("image")) {
        tileset->imageSource = resolve(folder, text(image, "source"));
        tileset->imageSize = Size(floatAttribute(image, "width", 0), floatAttribute(image, "height", 0));
    }
    if (!readProperties(e, &tileset->properties, 0)) return false;
    for (const Element* tile = e->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        int id = intAttribute(tile, "id", -1);
        // A tile with a missing or negative id is skipped, and so is one whose global id would
        // overflow an int. With firstGid 101, local id 4 is stored under 105.
        if (id < 0 || id > INT_MAX - static_cast<int>(tileset->firstGid)) continue;
        ValueMap properties;
        if (!readProperties(tile, &properties, 0)) return false;
        if (!properties.empty())
            tileset->tileProperties[static_cast<int>(tileset->firstGid) + id] = Value(properties);
    }
    return true;
}

bool TMXReader::readLayers(const Element* parent, int depth) {
    // Bounds the recursion: the map itself is depth 0, so 32 nested groups pass and a 33rd fails.
    if (depth > kMaxDepth) return fail("group layers nested too deeply");
    // Going through all children in one loop keeps layers from groups in document order among
    // their neighbours; other element names are passed over.
    for (const Element* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Name();
        bool ok = true;
        if (std::strcmp(name, "layer") == 0) {
            ok = readLayer(e);
        } else if (std::strcmp(name, "objectgroup") == 0) {
            ok = readObjectGroup(e);
        } else if (std::strcmp(name, "group") == 0) {
            ok = readLayers(e, depth + 1);
        }
        if (!ok) return false;
    }
    return true;
}

bool TMXReader::readLayer(const Element* e) {
    TMXLayerInfo* layer = new TMXLayerInfo();
    layer->autorelease();
    layer->name = text(e, "name");
    // The map's size is the default, and a layer that states its own width or height replaces it.
    int width = static_cast<int>(_info->_mapSize.width);
    int height = static_cast<int>(_info->_mapSize.height);
    // An absent attribute is fine, but one that is present and invalid fails, instead of falling
    // back to the map's size.
    if ((e->Attribute("width") && !sizeAttribute(e, "width", &width)) ||
        (e->Attribute("height") && !sizeAttribute(e, "height", &height))) {
        return fail("layer \"" + layer->name + "\" has a bad width or height");
    }
    layer->layerSize = Size(static_cast<float>(width), static_cast<float>(height));
    layer->visible = intAttribute(e, "visible", 1) != 0;
    layer->opacity = floatAttribute(e, "opacity", 1);
    layer->offset = Vec2(floatAttribute(e, "offsetx", 0), floatAttribute(e, "offsety", 0));
    if (!readProperties(e, &layer->properties, 0)) return false;
    const Element* data = e->FirstChildElement("data");
    if (!data) return fail("layer \"" + layer->name + "\" has no data");
    if (!readLayerData(data, layer)) {
        _error = "layer \"" + layer->name + "\": " + _error;
        return false;
    }
    // The layer joins the map only after its data has decoded to the right count.
    _info->_layers.pushBack(layer);
    return true;
}

bool TMXReader::readLayerData(const Element* data, TMXLayerInfo* layer) {
    if (data->FirstChildElement("chunk"))
        return fail("infinite maps (layer data in chunks) are not supported");
    // Multiplied as std::size_t, because two valid sides can exceed an int: 100,000 by 100,000 is
    // ten billion.
    std::size_t count =
        static_cast<std::size_t>(layer->layerSize.width) * static_cast<std::size_t>(layer->layerSize.height);
    if (count > TMXLayerData::kMaxTiles) return fail("the layer has more tiles than allowed");
    std::vector<uint32_t> raw;
    const char* encoding = data->Attribute("encoding");
    if (encoding) {
        // GetText gives null for an empty element. It is decoded as empty text, which fails on the
        // tile count unless the layer has no cells.
        const char* body = data->GetText();
        if (!TMXLayerData::decode(encoding, text(data, "compression"), body ? body : "", count, &raw,
                                  &_error)) {
            return false;
        }
    } else {
        for (const Element* tile = data->FirstChildElement("tile"); tile;
             tile = tile->NextSiblingElement("tile")) {
            // Checked before the push, so extra elements cannot grow the vector past the layer's
            // size.
            if (raw.size() == count) return fail("XML layer data holds more tiles than the layer");
            // A tile element without a gid stands for an empty cell, which is 0.
            unsigned gid = 0;
            tile->QueryUnsignedAttribute("gid", &gid);
            raw.push_back(gid);
        }
        if (raw.size() != count) {
            return fail("XML layer data holds " + std::to_string(raw.size()) + " tiles, the layer " +
                        std::to_string(count));
        }
    }
    // The values still carry their flip flags here.
    layer->setRawGids(raw);
    return true;
}

bool TMXReader::readObjectGroup(const Element* e) {
    TMXObjectGroup* group = new TMXObjectGroup();
    group->autorelease();
    group->setGroupName(text(e, "name"));
    group->setPositionOffset(Vec2(floatAttribute(e, "offsetx", 0), floatAttribute(e, "offsety", 0)));
    if (!readProperties(e, &group->getProperties(), 0)) return false;
    for (const Element* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        ValueMap object;
        if (!readObject(o, &object)) {
            // Adds the group's name in front of the reason left by readObject, as fail would keep
            // the old text unchanged.
            _error = "object group \"" + group->getGroupName() + "\": " + _error;
            return false;
        }
        group->getObjects().push_back(Value(object));
    }
    _info->_objectGroups.pushBack(group);
    return true;
}

bool TMXReader::readObject(const Element* e, ValueMap* out) {
    ObjectParts parts;
    std::string source = text(e, "template");
    // The template goes in first so that the element's own attributes can overwrite it.
    if (!source.empty() && !loadTemplate(source, &parts)) return false;
    if (!overlayObject(e, &parts)) return false;
    *out = std::move(parts.attributes);
    // Defaults come after both sources; applied any earlier, they could not be told from values
    // the file states.
    fillObjectDefaults(out);
    mergeProperties(parts.properties, out);
    return true;
}

// Sets what the element states, over what `parts` already holds (a template, or nothing).
bool TMXReader::overlayObject(const Element* e, ObjectParts* parts) {
    ValueMap& a = parts->attributes;
    // Only attributes that are present are written, so an object that states just x and y keeps
    // the size, name and rotation of its template.
    if (e->Attribute("id")) a["id"] = Value(intAttribute(e, "id", 0));
    if (e->Attribute("name")) a["name"] = Value(text(e, "name"));
    if (e->Attribute("class")) a["type"] = Value(text(e, "class"));
    // Comes after "class" so that "type" wins when an element has both.
    if (e->Attribute("type")) a["type"] = Value(text(e, "type"));
    for (const char* key : {"x", "y", "width", "height", "rotation"}) {
        if (e->Attribute(key)) a[key] = Value(floatAttribute(e, key, 0));
    }
    if (e->Attribute("visible")) a["visible"] = Value(intAttribute(e, "visible", 1) != 0);
    unsigned gid = 0;
    // A stated gid replaces the template's tile number and flags together, so old flip flags never
    // combine with a new tile.
    if (e->QueryUnsignedAttribute("gid", &gid) == tinyxml2::XML_SUCCESS) setGid(&a, gid);
    if (!readShape(e, &a)) return false;
    // Properties are overlaid by name: one that the object repeats replaces the template's, and
    // the others remain.
    return readProperties(e, &parts->properties, 0);
}

bool TMXReader::readShape(const Element* e, ValueMap* attributes) {
    const Element* shape = nullptr;
    // The first child with a shape name decides, and later ones are ignored.
    for (const Element* c = e->FirstChildElement(); c && !shape; c = c->NextSiblingElement()) {
        for (const char* kind : {"polygon", "polyline", "ellipse", "point", "capsule", "text"}) {
            if (std::strcmp(c->Name(), kind) == 0) shape = c;
        }
    }
    // Without a shape of its own, the object keeps the one from its template.
    if (!shape) return true;
    // Clears the inherited shape completely, so an ellipse placed over a polygon template does not
    // keep the old points.
    for (const char* key : kShapeKeys) attributes->erase(key);
    const char* kind = shape->Name();
    if (std::strcmp(kind, "text") == 0) {
        const char* body = shape->GetText();
        (*attributes)["text"] = Value(body ? body : "");
        return true;
    }
    (*attributes)[kind] = Value(true);
    if (std::strcmp(kind, "polygon") == 0 || std::strcmp(kind, "polyline") == 0) {
        ValueVector points;
        if (!parsePoints(shape->Attribute("points"), &points))
            return fail(std::string("bad ") + kind + " points");
        (*attributes)["points"] = Value(points);
    }
    return true;
}

// A template's object, with its tile id moved from the template's own tileset to the map's copy of
// that tileset (dropped when the map has no such tileset).
bool TMXReader::loadTemplate(const std::string& source, ObjectParts* parts) {
    std::string path = resolve(_folder, source);
    // Each template is parsed once per reader. The cached tile id has already been moved to the
    // map's numbering, which holds because the tilesets no longer change at this stage.
    auto cached = _templates.find(path);
    if (cached != _templates.end()) {
        *parts = cached->second;
        return true;
    }
    std::string xml = FileUtils::getInstance()->getStringFromFile(path);
    if (xml.empty()) return fail("object template \"" + source + "\" not found (looked for " + path + ")");
    tinyxml2::XMLDocument doc;
    const Element* root =
        doc.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS ? doc.RootElement() : nullptr;
    const Element* object = root ? root->FirstChildElement("object") : nullptr;
    if (!root || std::strcmp(root->Name(), "template") != 0 || !object) {
        return fail("object template \"" + source + "\" is not a readable template");
    }
    ObjectParts loaded;
    // Templates may not chain, so loading one never leads to loading another.
    if (object->Attribute("template"))
        return fail("object template \"" + source + "\" refers to another template");
    if (!overlayObject(object, &loaded)) return false;
    if (loaded.attributes.count("gid")) {
        const Element* ts = root->FirstChildElement("tileset");
        std::string tsPath = ts ? resolve(folderOf(path), text(ts, "source")) : "";
        int templateFirst = ts ? intAttribute(ts, "firstgid", 1) : 1;
        const TMXTilesetInfo* match = nullptr;
        for (TMXTilesetInfo* t : _info->_tilesets) {
            // The empty path is ruled out because tilesets embedded in the map have an empty
            // sourceFile too and would match it.
            if (!tsPath.empty() && t->sourceFile == tsPath) match = t;
        }
        if (match) {
            // The id is made local to the template's tileset and then counted from the map's
            // firstGid: gid 6 with template first id 1 is local 5, which becomes 106 when the
            // map's copy starts at 101.
            int local = loaded.attributes["gid"].asInt() - templateFirst;
            loaded.attributes["gid"] = Value(static_cast<int>(match->firstGid) + local);
        } else {
            // The flags go along with the id, since they describe a tile the object no longer has.
            loaded.attributes.erase("gid");
            loaded.attributes.erase("gidFlags");
        }
    }
    // The cache takes its copy before the move below empties `loaded`.
    _templates[path] = loaded;
    *parts = std::move(loaded);
    return true;
}

// Calls readTypedValue for each property and is called back by it for class members, with depth
// counting the nesting. An owner without a properties element succeeds and leaves *out as it was.
bool TMXReader::readProperties(const Element* owner, ValueMap* out, int depth) {
    const Element* properties = owner->FirstChildElement("properties");
    if (!properties) return true;
    for (const Element* p = properties->FirstChildElement("property"); p;
         p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        // A property without a name has no key to be stored under, so it is skipped without
        // failing the map.
        if (!name) continue;
        Value value;
        if (!readTypedValue(p, text(p, "type"), &value, depth)) return false;
        (*out)[name] = std::move(value);
    }
    return true;
}

// string, color, file and unknown types stay text; int and object become int; float a double; bool a
// flag; class a map of its members; list a vector of its items.
bool TMXReader::readTypedValue(const Element* e, const std::string& type, Value* out, int depth) {
    // Classes and lists can contain each other, so this one test bounds the recursion through
    // both.
    if (depth > kMaxDepth) return fail("properties nested too deeply");
    const char* attribute = e->Attribute("value");
    // The value attribute comes first; the element's text is used when it is absent, as with
    // strings of several lines.
    const char* body = attribute ? attribute : e->GetText();
    std::string value = body ? body : "";
    char* end = nullptr;
    if (type == "int" || type == "object") {
        errno = 0;
        long n = std::strtol(value.c_str(), &end, 10);
        // Text that is not entirely a number, or does not fit an int, is kept as a string: "12px"
        // and "3000000000" both stay text.
        bool whole = !value.empty() && *end == '\0' && errno != ERANGE && n >= INT_MIN && n <= INT_MAX;
        *out = whole ? Value(static_cast<int>(n)) : Value(value);
    } else if (type == "float") {
        double d = std::strtod(value.c_str(), &end);
        *out = (!value.empty() && *end == '\0') ? Value(d) : Value(value);
    } else if (type == "bool") {
        *out = Value(value == "true" || value == "1");
    } else if (type == "class") {
        ValueMap members;
        // Members are read like ordinary properties, one level deeper, so they may be typed and
        // nested themselves.
        if (!readProperties(e, &members, depth + 1)) return false;
        *out = Value(members);
    } else if (type == "list") {
        ValueVector items;
        for (const Element* item = e->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item")) {
            Value v;
            // Each item names its own type, so one list can mix numbers, text and further lists.
            if (!readTypedValue(item, text(item, "type"), &v, depth + 1)) return false;
            items.push_back(std::move(v));
        }
        *out = Value(items);
    } else {
        *out = Value(value);
    }
    return true;
}

}  // namespace eng
