// Decoding of TMX tile-layer data: CSV, base64, and zlib or gzip streams, with bounded sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class TMXLayerData {
public:
    // The largest layer accepted (width * height), so a hostile map cannot claim gigabytes.
    static constexpr std::size_t kMaxTiles = std::size_t(1) << 22;

    // Fills `gids` with exactly `count` raw values (flip flags still set) from the text of a <data>
    // element with the given encoding ("csv" or "base64") and compression ("", "zlib" or "gzip").
    // False with a reason in *error for anything else, for a count mismatch or for damaged data.
    static bool decode(const std::string& encoding, const std::string& compression, const char* text,
                       std::size_t count, std::vector<uint32_t>* gids, std::string* error);

    // Standard base64; blanks and line breaks are skipped, any other stray character is an error.
    static bool decodeBase64(const char* text, std::vector<unsigned char>* out);
    // Inflates a zlib (or gzip) stream that must hold exactly `expected` bytes; stops as soon as the
    // output would grow past them.
    static bool inflateExactly(const std::vector<unsigned char>& in, bool gzip, std::size_t expected,
                               std::vector<unsigned char>* out, std::string* error);
    static bool parseCsv(const char* text, std::size_t count, std::vector<uint32_t>* gids,
                         std::string* error);
};

}  // namespace eng
