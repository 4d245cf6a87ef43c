// A tiled map loaded from a TMX file, for its data: sizes, properties, object groups, layers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefContainers.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/tiled/TMXMapInfo.h"

namespace eng {

// Headless: the map is not a scene node and draws nothing; the game reads its data only. Object
// coordinates follow the file (see TMXObjectGroup): y is measured downwards from the map's top edge.
class TMXTiledMap : public Ref {
public:
    // Through FileUtils; nullptr on failure, with one log line saying why (also in TMXMapInfo::lastError).
    // Autoreleased.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourcePath);

    const Size& getMapSize() const { return _info->getMapSize(); }
    const Size& getTileSize() const { return _info->getTileSize(); }
    int getMapOrientation() const { return _info->getOrientation(); }

    const ValueMap& getProperties() const { return _info->getProperties(); }
    // Null when the map has no such property.
    Value getProperty(const std::string& name) const;
    // The tile properties of a global id (flags ignored); empty when it has none.
    ValueMap getPropertiesForGID(uint32_t gid) const;

    // The first group of that name; nullptr when none.
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _info->getObjectGroups(); }
    // The first tile layer of that name; nullptr when none.
    TMXLayerInfo* getLayerInfo(const std::string& name) const;
    const Vector<TMXLayerInfo*>& getLayers() const { return _info->getLayers(); }
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _info->getTilesets(); }
    // The tileset a global id (flags ignored) belongs to; nullptr for 0 or an id below every tileset.
    TMXTilesetInfo* getTilesetForGID(uint32_t gid) const;

    TMXMapInfo* getMapInfo() const { return _info.get(); }

private:
    TMXTiledMap() = default;
    static TMXTiledMap* wrap(TMXMapInfo* info, const std::string& what);
    RefPtr<TMXMapInfo> _info;
};

}  // namespace eng
