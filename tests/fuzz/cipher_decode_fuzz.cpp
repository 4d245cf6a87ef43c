// The string cipher's decode on any text and key, with and without the noise framing.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "services/RkEncodeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte splits the input into key and text.
    if (size == 0) return 0;
    size_t keyLength = data[0] % 40;
    if (keyLength > size - 1) keyLength = size - 1;
    const std::string key = fuzz::text(data + 1, keyLength);
    const std::string text = fuzz::text(data + 1 + keyLength, size - 1 - keyLength);
    RkEncodeManager* cipher = RkEncodeManager::getInstance();
    cipher->decryptString(text, key, false);
    cipher->decryptString(text, key, true);
    cipher->xxtea_decrypt(text, key);
    fuzz::endOfInput();
    return 0;
}
