// One tile layer of a TMX map: size, properties and its tiles with their flip flags split off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace eng {

class TMXLayerInfo : public Ref {
public:
    // The flag bits of a global tile id in the file, and the same bits as kept in `flags` (>> 28).
    static constexpr uint32_t kFlippedHorizontally = 0x80000000u;
    static constexpr uint32_t kFlippedVertically = 0x40000000u;
    static constexpr uint32_t kFlippedDiagonally = 0x20000000u;
    static constexpr uint32_t kRotatedHexagonal120 = 0x10000000u;
    static constexpr uint32_t kFlagMask = 0xF0000000u;

    TMXLayerInfo() = default;

    std::string name;
    Size layerSize;  // in tiles
    ValueMap properties;
    bool visible = true;
    float opacity = 1;
    Vec2 offset;  // offsetx, offsety as in the file
    // Row by row from the top-left tile: the global ids without flags, and the flags >> 28.
    std::vector<uint32_t> gids;
    std::vector<uint8_t> flags;

    // Splits raw file values into `gids` and `flags`.
    void setRawGids(const std::vector<uint32_t>& raw);
    // 0 outside the layer; *flags gets the file's flag bits (0 when none).
    uint32_t getTileGIDAt(int x, int y, uint32_t* flagBits = nullptr) const;
};

}  // namespace eng
