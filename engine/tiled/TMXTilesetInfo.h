// One tileset of a TMX map: its first global tile id, tile geometry, image and tile properties.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace eng {

class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;

    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    Vec2 tileOffset;
    // The image as the map names it, resolved against the map's (or the .tsx file's) folder; it is not
    // loaded here, and may not exist. Empty for a collection of single images.
    std::string imageSource;
    Size imageSize;
    // The .tsx file it came from, "" when embedded in the map.
    std::string sourceFile;
    ValueMap properties;
    // Tile properties by global id (firstGid + local id).
    ValueMapIntKey tileProperties;

    // Whether the global id (flags removed) falls in this tileset's range.
    bool containsGid(uint32_t gid) const;
    // The tile's rectangle in the image, from margin, spacing and columns (columns 0: from the image width).
    Rect getRectForGID(uint32_t gid) const;
};

}  // namespace eng
