// The sprite-frame cache and its reader of property-list sprite sheets.
#include "engine/sprites/SpriteFrameCache.h"

#include <algorithm>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/sprites/TextureCache.h"
#include "engine/sprites/detail/PropertyList.h"

namespace eng {

namespace {

// Turns property-list sprite sheets into named frames and looks them up again by name. Loading
// resolves the sheet to its full path, parses it, fetches one texture for the whole sheet, then
// passes each entry through the reader for its format, which fills a common FrameData. Two tables
// are kept in step: the name table that look-ups use, and a record per sheet of what it added,
// which drives removal and the loaded check. A sheet stays loaded until its record is dropped,
// whatever happens to its single names.
SpriteFrameCache* gInstance = nullptr;

// Keeps the trailing slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and a bare name gives "".
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A dot before the last slash belongs to a folder, not to an extension: "v1.2/menu" becomes
// "v1.2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
std::string withPngExtension(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// Returns a reference into the map, or to the shared null value when the key is absent, so the map
// must outlive the result.
const Value& member(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

// Parses into a local array first, so *out is untouched when the text is not exactly four numbers.
bool readRect(const ValueMap& map, const char* key, Rect* out) {
    float n[4];
    if (!PropertyList::parseNumbers(member(map, key).asString(), n, 4)) return false;
    *out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readVec(const ValueMap& map, const char* key, float* a, float* b) {
    float n[2];
    if (!PropertyList::parseNumbers(member(map, key).asString(), n, 2)) return false;
    *a = n[0];
    *b = n[1];
    return true;
}

// The geometry of one frame entry, whatever the sheet's format.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// This format spells each number under its own key and has no rotation or aliases, so those keep
// their defaults. An entry without a positive width and height is refused.
bool readFormat0(const ValueMap& m, FrameData* f) {
    f->rect = Rect(member(m, "x").asFloat(), member(m, "y").asFloat(), member(m, "width").asFloat(),
                   member(m, "height").asFloat());
    f->offset = Vec2(member(m, "offsetX").asFloat(), member(m, "offsetY").asFloat());
    f->originalSize = Size(member(m, "originalWidth").asFloat(), member(m, "originalHeight").asFloat());
    // If either original side is missing or not positive, the frame counts as untrimmed: a 40 by
    // 20 rect with original size 0 by 20 gets 40 by 20.
    if (f->originalSize.width <= 0 || f->originalSize.height <= 0) f->originalSize = f->rect.size;
    return f->rect.size.width > 0 && f->rect.size.height > 0;
}

bool readFormat1or2(const ValueMap& m, FrameData* f) {
    if (!readRect(m, "frame", &f->rect) || !readVec(m, "offset", &f->offset.x, &f->offset.y) ||
        !readVec(m, "sourceSize", &f->originalSize.width, &f->originalSize.height)) {
        return false;
    }
    f->rotated = member(m, "rotated").asBool();
    return true;
}

bool readFormat3(const ValueMap& m, FrameData* f) {
    Size spriteSize;
    if (!readRect(m, "textureRect", &f->rect) ||
        !readVec(m, "spriteSize", &spriteSize.width, &spriteSize.height) ||
        !readVec(m, "spriteOffset", &f->offset.x, &f->offset.y) ||
        !readVec(m, "spriteSourceSize", &f->originalSize.width, &f->originalSize.height)) {
        return false;
    }
    // Only the origin of textureRect is kept; the size comes from spriteSize. With textureRect
    // "{{2,4},{30,50}}" and spriteSize "{50,30}" the rect becomes 2, 4, 50, 30.
    f->rect.size = spriteSize;
    f->rotated = member(m, "textureRotated").asBool();
    for (const Value& alias : member(m, "aliases").asValueVector()) {
        // Aliases that are empty or not strings are skipped without rejecting the frame.
        if (alias.getType() == Value::Type::STRING && !alias.asString().empty())
            f->aliases.push_back(alias.asString());
    }
    return true;
}

bool readFrame(int format, const ValueMap& m, FrameData* f) {
    switch (format) {
        case 0:
            return readFormat0(m, f);
        case 1:
        case 2:
            return readFormat1or2(m, f);
        case 3:
            return readFormat3(m, f);
        default:
            return false;
    }
}

std::string textureNameFromMetadata(const ValueMap& metadata) {
    std::string name = member(metadata, "textureFileName").asString();
    if (name.empty()) name = member(metadata, "realTextureFileName").asString();
    return name;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    // Clearing the pointer lets the next getInstance build a fresh cache instead of returning the
    // deleted one.
    gInstance = nullptr;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addFrames(plist, "", true);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    addFrames(plist, textureFile, false);
}

void SpriteFrameCache::addFrames(const std::string& plist, const std::string& textureFile,
                                 bool textureFromMetadata) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        logWarning("SpriteFrameCache: sprite sheet %s not found", plist.c_str());
        return;
    }
    // Keyed by full path, so different spellings that resolve to one file count as one sheet. This
    // comes before the image is chosen: a second call naming another textureFile keeps the first
    // image.
    if (_sheets.count(fullPath)) return;
    std::string error;
    // dict, frames and metadata below refer into root, so it has to live until the loop is done.
    Value root = PropertyList::parse(files->getStringFromFile(fullPath), &error);
    const ValueMap& dict = root.asValueMap();
    const ValueMap& frames = member(dict, "frames").asValueMap();
    const ValueMap& metadata = member(dict, "metadata").asValueMap();
    int format = member(metadata, "format").asInt();
    if (root.getType() != Value::Type::MAP || member(dict, "frames").getType() != Value::Type::MAP ||
        format < 0 || format > 3) {
        log("SpriteFrameCache: sprite sheet %s unreadable: %s", plist.c_str(),
            error.empty() ? "not a frames property list of format 0 to 3" : error.c_str());
        return;
    }

    std::string texturePath;
    if (textureFromMetadata) {
        std::string name = textureNameFromMetadata(metadata);
        if (name.empty()) {
            texturePath = withPngExtension(fullPath);
        } else {
            // A name starting with a slash is taken as a full path; otherwise "menu.png" in
            // "/res/ui/menu.plist" becomes "/res/ui/menu.png".
            texturePath = name[0] == '/' ? name : folderOf(fullPath) + name;
        }
    } else {
        texturePath = files->fullPathForFilename(textureFile);
        // An unresolved name is kept as given, so the frames still record which image they wanted.
        if (texturePath.empty()) texturePath = textureFile;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);

    // The record is made only after the sheet has passed its checks, so a failed load can be tried
    // again. From here the sheet counts as loaded even if each of its frames is skipped.
    SheetEntries& entries = _sheets[fullPath];
    for (const auto& entry : frames) {
        FrameData data;
        if (!readFrame(format, entry.second.asValueMap(), &data)) {
            log("SpriteFrameCache: %s: frame %s skipped, its geometry is unreadable", plist.c_str(),
                entry.first.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, texturePath, data.rect, data.rotated, data.offset,
                                                 data.originalSize);
        if (!frame) continue;
        _frames.insert(entry.first, frame);
        entries.emplace_back(entry.first, frame);
        for (const std::string& alias : data.aliases) {
            // An alias shares the frame object instead of getting a clone, and is recorded too so
            // that removing the sheet also finds it.
            _frames.insert(alias, frame);
            entries.emplace_back(alias, frame);
        }
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return !fullPath.empty() && _sheets.count(fullPath) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    auto sheet = _sheets.find(fullPath);
    if (fullPath.empty() || sheet == _sheets.end()) return;
    for (const auto& entry : sheet->second) {
        // The name goes only if it still maps to the frame this sheet added. If sheets A and B
        // both define "hero" and B's frame holds the name, removing A leaves it. The record's own
        // reference keeps A's frame alive, so its address cannot be reused by another frame and
        // match by accident.
        if (_frames.at(entry.first) == entry.second.get()) _frames.erase(entry.first);
    }
    _sheets.erase(sheet);
}

// A null frame or an empty name is ignored. Frames added here enter no sheet's record, so removing
// a sheet spares them unless it added that very frame under the same name.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !name.empty()) _frames.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    return _frames.at(name);
}

// The sheet's record is left alone: the sheet still counts as loaded and still lists the name, and
// adding it again does not bring the frame back until removeSpriteFramesFromFile has run.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    // Dropping the records as well is what allows the same sheets to be loaded again afterwards.
    _sheets.clear();
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNamesFromFile(const std::string& plist) const {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    auto sheet = _sheets.find(fullPath);
    std::vector<std::string> names;
    if (sheet == _sheets.end()) return names;
    // Names come from the sheet's record, not the live table, so one that was since removed or
    // taken over is still listed.
    for (const auto& entry : sheet->second) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
