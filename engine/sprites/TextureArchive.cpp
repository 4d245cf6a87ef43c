// The recorded texture options. No encrypted archive is shipped, so the key is only kept.
#include "engine/sprites/TextureArchive.h"

namespace eng {
namespace TextureArchive {

namespace {
struct Options {
    bool premultiplied = false;
    std::array<uint32_t, 4> key{};
    unsigned partsGiven = 0;  // one bit per part
};
Options& options() {
    static Options o;
    return o;
}
}  // namespace

void setCompressedTexturesPremultiplied(bool premultiplied) {
    options().premultiplied = premultiplied;
}
bool compressedTexturesPremultiplied() {
    return options().premultiplied;
}

bool setKeyPart(int index, uint32_t value) {
    if (index < 0 || index > 3) return false;
    options().key[static_cast<std::size_t>(index)] = value;
    options().partsGiven |= 1u << index;
    return true;
}

std::array<uint32_t, 4> key() {
    return options().key;
}
bool keyComplete() {
    return options().partsGiven == 0xF;
}
void reset() {
    options() = Options();
}

}  // namespace TextureArchive
}  // namespace eng
