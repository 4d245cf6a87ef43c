// Hostile PNG input: chunks that claim more memory than the file holds, floods of ancillary chunks, and
// the decoder's own peak memory on the largest picture it accepts.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprites/Image.h"

namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// One chunk with a valid CRC; `claimed` overrides the length field (the data written stays `data`).
void putChunk(Bytes& out, const char* type, const Bytes& data, int64_t claimed = -1) {
    put32(out, claimed < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(claimed));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes signatureAndHeader(uint32_t width, uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    for (unsigned char c : {8, 6, 0, 0, 0}) ihdr.push_back(c);  // 8-bit RGBA, not interlaced
    putChunk(out, "IHDR", ihdr);
    return out;
}

// The image data of a width x height RGBA picture whose every byte is `fill`, deflated row by row so
// that no whole raw picture is ever held here.
Bytes imageData(uint32_t width, uint32_t height, unsigned char fill) {
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    Bytes row(1 + static_cast<std::size_t>(width) * 4, fill);
    row[0] = 0;
    Bytes out;
    Bytes buffer(1 << 16);
    for (uint32_t y = 0; y < height; ++y) {
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// A complete picture with the given chunks between the header and the image data.
Bytes pictureWith(uint32_t width, uint32_t height, unsigned char fill,
                  const std::vector<std::pair<const char*, Bytes>>& extra) {
    Bytes out = signatureAndHeader(width, height);
    for (const auto& chunk : extra) putChunk(out, chunk.first, chunk.second);
    putChunk(out, "IDAT", imageData(width, height, fill));
    putChunk(out, "IEND", {});
    return out;
}

// The process's peak resident memory so far, in megabytes.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(PngLimitsTest, ChunksClaimingHugeLengthsFailWithoutClaimingTheMemory) {
    struct Case {
        const char* type;
        uint32_t claimed;
    };
    // Texts, compressed texts, a colour profile, a suggested palette, an unknown ancillary chunk: each
    // header claims nearly 2 GiB and the file ends right after it (a 41-byte file).
    const Case cases[] = {{"tEXt", 0x7FFFFFF0u}, {"zTXt", 0x7FFFFFF0u}, {"iTXt", 0x7FFFFFFFu},
                          {"iCCP", 0x7FFFFFF0u}, {"sPLT", 0x7FFFFFF0u}, {"vpAg", 0x7FFFFFF0u},
                          {"eXIf", 0x7FFFFFF0u}, {"tEXt", 0x10000000u}};
    long before = peakMegabytes();
    for (const Case& c : cases) {
        Bytes png = signatureAndHeader(1, 1);
        put32(png, c.claimed);
        png.insert(png.end(), c.type, c.type + 4);
        ASSERT_EQ(png.size(), 41u);
        eng::Image image;
        EXPECT_FALSE(image.initWithImageData(png.data(), png.size())) << c.type;
        EXPECT_NE(image.getLastError().find("damaged PNG"), std::string::npos) << c.type;
        EXPECT_TRUE(image.getData().empty()) << c.type;
    }
    EXPECT_LT(peakMegabytes() - before, 64) << "a chunk header alone made the reader claim its length";
}

TEST(PngLimitsTest, AncillaryChunksAreSkippedAndLeaveThePixelsAlone) {
    Bytes plain = pictureWith(3, 2, 0x7C, {});
    std::vector<std::pair<const char*, Bytes>> extra = {
        {"gAMA", {0, 0, 0xB1, 0x8F}},
        {"iCCP", text(std::string("profile") + '\0' + '\0' + "not deflate data")},
        {"zTXt", text(std::string("Comment") + '\0' + '\0' + "junk")},
        {"vpAg", Bytes(9, 1)},
        {"sPLT", text(std::string("p") + '\0' + "\x08" + "garbage")},
    };
    // More texts than libpng would keep in memory.
    for (int i = 0; i < 2000; ++i) extra.push_back({"tEXt", text(std::string("Key") + '\0' + "value")});
    Bytes decorated = pictureWith(3, 2, 0x7C, extra);

    eng::Image reference;
    ASSERT_TRUE(reference.initWithImageData(plain.data(), plain.size())) << reference.getLastError();
    eng::Image image;
    ASSERT_TRUE(image.initWithImageData(decorated.data(), decorated.size())) << image.getLastError();
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getData(), reference.getData());
    EXPECT_EQ(image.getData(), Bytes(3 * 2 * 4, 0x7C));

    // A critical chunk the reader does not know still makes the picture unreadable.
    Bytes critical = pictureWith(3, 2, 0x7C, {{"ABCD", Bytes(4, 0)}});
    EXPECT_FALSE(image.initWithImageData(critical.data(), critical.size()));
    EXPECT_TRUE(image.getData().empty());
}

TEST(PngLimitsTest, TheLargestPictureIsDecodedIntoItsBufferOnce) {
    const uint32_t side = 4096;  // side * side == Image::kMaxPixels
    Bytes png = pictureWith(side, side, 0x5E, {});
    const long pictureMegabytes = static_cast<long>(side) * side * 4 / (1024 * 1024);  // 64
    long before = peakMegabytes();
    eng::Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size())) << image.getLastError();
    long grown = peakMegabytes() - before;
    ASSERT_EQ(image.getDataLen(), static_cast<std::size_t>(side) * side * 4);
    EXPECT_EQ(image.getData().front(), 0x5E);
    EXPECT_EQ(image.getData().back(), 0x5E);
    // One buffer of the picture (and, under AddressSanitizer, its shadow); a second copy would double it.
    EXPECT_LT(grown, pictureMegabytes * 3 / 2) << "peak grew by " << grown << " MB";

    // A second decode into the same image reuses nothing stale and a failed one gives the memory back.
    Bytes bad = png;
    bad.resize(bad.size() / 2);
    EXPECT_FALSE(image.initWithImageData(bad.data(), bad.size()));
    EXPECT_TRUE(image.getData().empty());
    EXPECT_EQ(image.getData().capacity(), 0u);
}

}  // namespace
