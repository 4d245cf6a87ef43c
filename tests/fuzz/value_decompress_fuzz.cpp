// Value decompression on any text (stored values and the cached reply come back through it), and the
// round trip of any text through compression.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "services/RkUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RkUtils* utils = RkUtils::getInstance();
    const std::string input = fuzz::text(data, size);
    utils->deCompress(input);
    utils->zLib_decompress_string(input);
    utils->base64_decompress_string(input);
    fuzz::require(utils->deCompress(utils->compress(input)) == input);
    fuzz::endOfInput();
    return 0;
}
