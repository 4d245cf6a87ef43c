// The sprite-sheet reader on any property list: frames are added or the sheet is refused, and removing
// the sheet takes back what it added.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/sprites/SpriteFrameCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string sheet = (fuzz::folders().resources / "sheet.plist").string();
    fuzz::writeFile(sheet, data, size);
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    // The image is named here, so the sheet's metadata cannot point the reader at another file.
    cache->addSpriteFramesWithFile(sheet, "no-such-image.png");
    for (const std::string& name : cache->getSpriteFrameNamesFromFile(sheet)) {
        fuzz::require(cache->getSpriteFrameByName(name) != nullptr);
    }
    cache->removeSpriteFramesFromFile(sheet);
    fuzz::require(cache->getSpriteFrameCount() == 0);
    eng::SpriteFrameCache::destroyInstance();
    fuzz::endOfInput();
    return 0;
}
