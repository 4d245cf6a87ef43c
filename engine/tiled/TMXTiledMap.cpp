// Tiled maps: creation with a logged reason on failure, and look-ups into the parsed data.
#include "engine/tiled/TMXTiledMap.h"

#include <new>

#include "engine/io/Log.h"

namespace eng {

// Expects the result of a TMXMapInfo create call made just before, since the logged reason is
// whatever lastError() holds at that moment.
TMXTiledMap* TMXTiledMap::wrap(TMXMapInfo* info, const std::string& what) {
    if (!info) {
        logWarning("TMXTiledMap: cannot load %s: %s", what.c_str(), TMXMapInfo::lastError().c_str());
        return nullptr;
    }
    auto* map = new (std::nothrow) TMXTiledMap();
    if (!map) return nullptr;
    // The info arrives autoreleased; the RefPtr member keeps it alive as long as the map, which
    // the header's getters rely on when they use _info unchecked.
    map->_info = info;
    map->autorelease();
    return map;
}

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return wrap(TMXMapInfo::create(tmxFile), tmxFile);
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourcePath) {
    return wrap(TMXMapInfo::createWithXML(xml, resourcePath), "map text");
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    const ValueMap& properties = getProperties();
    auto it = properties.find(name);
    return it == properties.end() ? Value() : it->second;
}

ValueMap TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
    TMXTilesetInfo* tileset = getTilesetForGID(gid);
    if (!tileset) return ValueMap();
    // The keys are global ids without flags, so 0x80000005 (tile 5 flipped horizontally) is looked
    // up as 5.
    auto it = tileset->tileProperties.find(static_cast<int>(gid & ~TMXLayerInfo::kFlagMask));
    return it == tileset->tileProperties.end() ? ValueMap() : it->second.asValueMap();
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (TMXObjectGroup* group : getObjectGroups()) {
        if (group->getGroupName() == name) return group;
    }
    return nullptr;
}

TMXLayerInfo* TMXTiledMap::getLayerInfo(const std::string& name) const {
    for (TMXLayerInfo* layer : getLayers()) {
        if (layer->name == name) return layer;
    }
    return nullptr;
}

TMXTilesetInfo* TMXTiledMap::getTilesetForGID(uint32_t gid) const {
    uint32_t id = gid & ~TMXLayerInfo::kFlagMask;
    TMXTilesetInfo* found = nullptr;
    for (TMXTilesetInfo* tileset : getTilesets()) {
        // The highest firstGid not above the id wins, whatever the order of the tilesets: with
        // firstGids 1 and 101, id 100 gives the first and 150 the second. On equal firstGids the
        // later tileset wins. tileCount is not consulted, so an id past the last tile still gets a
        // tileset.
        if (id != 0 && tileset->firstGid <= id && (!found || tileset->firstGid >= found->firstGid))
            found = tileset;
    }
    return found;
}

}  // namespace eng
