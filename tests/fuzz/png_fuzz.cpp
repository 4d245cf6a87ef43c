// The PNG reader on any bytes: a picture or a clear failure, within the side, area and chunk bounds.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/sprites/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image;
    if (image.initWithImageData(data, size)) {
        fuzz::require(image.getWidth() > 0 && image.getHeight() > 0);
        fuzz::require(static_cast<long>(image.getWidth()) * image.getHeight() <= eng::Image::kMaxPixels);
        fuzz::require(image.getDataLen() == static_cast<size_t>(image.getWidth()) * image.getHeight() * 4);
        image.hasAlpha();
    } else {
        fuzz::require(!image.getLastError().empty() && image.getData().empty());
    }
    return 0;
}
