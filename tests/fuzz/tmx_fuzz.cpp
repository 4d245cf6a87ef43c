// The tiled-map reader on any text: a map, or a clear error.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/tiled/TMXMapInfo.h"
#include "engine/tiled/TMXTiledMap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml = fuzz::text(data, size);
    const std::string folder = fuzz::folders().resources.string() + "/";
    eng::TMXMapInfo* info = eng::TMXMapInfo::createWithXML(xml, folder);
    fuzz::require(info != nullptr || !eng::TMXMapInfo::lastError().empty());
    if (info) {
        // The map node over the same text, which looks up the tile sets of its cells.
        eng::TMXTiledMap* map = eng::TMXTiledMap::createWithXML(xml, folder);
        if (map) {
            for (uint32_t gid : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) map->getTilesetForGID(gid);
        }
    }
    fuzz::endOfInput();
    return 0;
}
