// Tileset ranges and tile rectangles.
#include "engine/tiled/TMXTilesetInfo.h"

namespace eng {

// Maps global tile ids onto one tileset: a range test, in which a tileCount of 0 or less means no
// upper limit, and the tile's pixel rectangle in the image.
bool TMXTilesetInfo::containsGid(uint32_t gid) const {
    return gid >= firstGid && (tileCount <= 0 || gid - firstGid < static_cast<uint32_t>(tileCount));
}

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    int perRow = columns;
    if (perRow <= 0 && tileSize.width + spacing > 0) {
        // The last tile has no spacing after it, hence the added spacing: width 68, margin 1,
        // spacing 2 and tiles of 32 give 68 / 34 = 2.
        perRow = static_cast<int>((imageSize.width - 2 * margin + spacing) / (tileSize.width + spacing));
    }
    if (perRow <= 0 || gid < firstGid) return Rect(0, 0, tileSize.width, tileSize.height);
    uint32_t local = gid - firstGid;
    float x = static_cast<float>(margin) + (tileSize.width + spacing) * static_cast<float>(local % perRow);
    float y = static_cast<float>(margin) + (tileSize.height + spacing) * static_cast<float>(local / perRow);
    return Rect(x, y, tileSize.width, tileSize.height);
}

}  // namespace eng
