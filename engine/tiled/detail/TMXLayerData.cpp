// TMX layer-data decoding on zlib, with every size checked against the layer's own.
#include "engine/tiled/detail/TMXLayerData.h"

#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/base/Base64.h"

namespace eng {

namespace {

// Decodes the text of a layer into exactly as many 32-bit tile values as the layer has cells. The
// decode method checks the claimed size and the format names, then sends CSV to parseCsv and
// base64 through decodeBase64, with inflateExactly in between for compressed data. Each step
// returns false on bad input, and toGids runs last, on bytes whose length is already known to be
// right.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void toGids(const std::vector<unsigned char>& bytes, std::vector<uint32_t>* gids) {
    gids->resize(bytes.size() / 4);
    for (std::size_t i = 0; i < gids->size(); ++i) {
        // The four bytes are joined low byte first, whatever the host's byte order: 1, 2, 0, 0
        // gives 513.
        const unsigned char* b = &bytes[i * 4];
        (*gids)[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
}

}  // namespace

bool TMXLayerData::decodeBase64(const char* text, std::vector<unsigned char>* out) {
    out->clear();
    uint32_t buffer = 0;
    int bits = 0;
    bool padded = false;
    for (const char* p = text; *p; ++p) {
        if (isBlank(*p)) continue;
        if (*p == '=') {
            padded = true;
            continue;
        }
        int v = base64Value(*p);
        // Once padding has been seen, only blanks and further '=' may follow, so two base64 texts
        // joined together are refused.
        if (v < 0 || padded) return false;
        // Old bits may shift out of the top of the buffer, because only the lowest `bits` bits are
        // still waiting to be written. Two characters make 12 bits: one byte goes out and 4 bits
        // stay.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return bits < 6;  // a single dangling character cannot hold a byte
}

bool TMXLayerData::inflateExactly(const std::vector<unsigned char>& in, bool gzip, std::size_t expected,
                                  std::vector<unsigned char>* out, std::string* error) {
    z_stream zs{};
    // Adding 16 to the window bits tells zlib to expect a gzip header and trailer instead of the
    // zlib ones.
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) {
        *error = "cannot start decompression";
        return false;
    }
    out->assign(expected + 1, 0);  // one spare byte reveals a stream that is too long
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out->data();
    zs.avail_out = static_cast<uInt>(out->size());
    // All input and all output space are given at once, so a single call must reach Z_STREAM_END;
    // any other result is a failure.
    int rc = inflate(&zs, Z_FINISH);
    std::size_t produced = out->size() - zs.avail_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        *error = produced > expected
                     ? "layer data is larger than the layer"
                     : std::string(gzip ? "gzip" : "zlib") + " layer data is damaged or truncated";
        return false;
    }
    // A stream can end properly and still have the wrong length, so this check is needed besides
    // the one on the return code.
    if (produced != expected) {
        *error = "layer data holds " + std::to_string(produced / 4) + " tiles, the layer " +
                 std::to_string(expected / 4);
        return false;
    }
    out->resize(expected);
    return true;
}

bool TMXLayerData::parseCsv(const char* text, std::size_t count, std::vector<uint32_t>* gids,
                            std::string* error) {
    gids->clear();
    gids->reserve(count);
    const char* p = text;
    while (*p) {
        // Commas and blanks are both plain separators, so line breaks, a trailing comma or an
        // empty field add no tile.
        if (isBlank(*p) || *p == ',') {
            ++p;
            continue;
        }
        // strtoull would accept a leading minus sign and wrap the number around, so the first
        // character must be a digit.
        if (*p < '0' || *p > '9') {
            *error = "CSV layer data holds a character that is not a tile number";
            return false;
        }
        char* end = nullptr;
        // strtoull sets errno on overflow but does not clear it, so an old ERANGE would otherwise
        // reject a good number.
        errno = 0;
        unsigned long long v = std::strtoull(p, &end, 10);
        if (errno == ERANGE || v > UINT32_MAX) {
            *error = "CSV layer data holds a tile number past 32 bits";
            return false;
        }
        // Testing before the push keeps the vector within its reserved size, however long the text
        // is.
        if (gids->size() == count) {
            *error = "CSV layer data holds more tiles than the layer";
            return false;
        }
        gids->push_back(static_cast<uint32_t>(v));
        p = end;
    }
    if (gids->size() != count) {
        *error = "CSV layer data holds " + std::to_string(gids->size()) + " tiles, the layer " +
                 std::to_string(count);
        return false;
    }
    return true;
}

bool TMXLayerData::decode(const std::string& encoding, const std::string& compression, const char* text,
                          std::size_t count, std::vector<uint32_t>* gids, std::string* error) {
    // The limit comes before any allocation and bounds count * 4 below: 4,194,304 tiles need 16
    // MiB.
    if (count > kMaxTiles) {
        *error = "layer of " + std::to_string(count) + " tiles is larger than allowed";
        return false;
    }
    if (encoding == "csv") {
        if (!compression.empty()) {
            *error = "compressed CSV layer data is not valid TMX";
            return false;
        }
        return parseCsv(text, count, gids, error);
    }
    if (encoding != "base64") {
        *error = "unknown layer encoding \"" + encoding + "\"";
        return false;
    }
    if (!compression.empty() && compression != "zlib" && compression != "gzip") {
        *error = "layer compression \"" + compression + "\" is not supported";
        return false;
    }
    std::vector<unsigned char> raw;
    if (!decodeBase64(text, &raw)) {
        *error = "base64 layer data is damaged";
        return false;
    }
    std::vector<unsigned char> bytes;
    if (compression.empty()) {
        // Without compression the byte count must match exactly, so a trailing partial tile is
        // refused here and not dropped by toGids.
        if (raw.size() != count * 4) {
            *error = "layer data holds " + std::to_string(raw.size() / 4) + " tiles, the layer " +
                     std::to_string(count);
            return false;
        }
        bytes.swap(raw);
    } else if (!inflateExactly(raw, compression == "gzip", count * 4, &bytes, error)) {
        return false;
    }
    toGids(bytes, gids);
    return true;
}

}  // namespace eng
