// Tile layers: flag splitting and look-up by tile position.
#include "engine/tiled/TMXLayerInfo.h"

namespace eng {

// Stores each file value as a 28-bit tile id and a separate four-bit flag value, which look-up
// shifts back into place: 0x80000005 becomes id 5 and flags 8, and is read back as 5 with flag
// bits 0x80000000.
void TMXLayerInfo::setRawGids(const std::vector<uint32_t>& raw) {
    gids.resize(raw.size());
    flags.resize(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        gids[i] = raw[i] & ~kFlagMask;
        flags[i] = static_cast<uint8_t>(raw[i] >> 28);
    }
}

uint32_t TMXLayerInfo::getTileGIDAt(int x, int y, uint32_t* flagBits) const {
    int w = static_cast<int>(layerSize.width);
    int h = static_cast<int>(layerSize.height);
    if (flagBits) *flagBits = 0;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    // The layer size is set separately from the tiles, so a position inside it can still lie past
    // the stored data.
    if (i >= gids.size()) return 0;
    if (flagBits) *flagBits = static_cast<uint32_t>(flags[i]) << 28;
    return gids[i];
}

}  // namespace eng
