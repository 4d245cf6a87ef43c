// Global texture options: premultiplied alpha of compressed textures and the key of encrypted archives.
#pragma once

#include <array>
#include <cstdint>

namespace eng {

namespace TextureArchive {

void setCompressedTexturesPremultiplied(bool premultiplied);
bool compressedTexturesPremultiplied();

// The archive key arrives in four 32-bit parts, 0 to 3; another index is refused (false).
bool setKeyPart(int index, uint32_t value);
std::array<uint32_t, 4> key();
// True once every part has been given.
bool keyComplete();
// Forgets the options; for tests.
void reset();

}  // namespace TextureArchive

}  // namespace eng
