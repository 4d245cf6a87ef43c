// Downloaded promotion images go through the bounded PNG reader: a chunk that claims gigabytes costs
// nothing and saves nothing, and ancillary chunks around a real picture do not stop it being kept.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/http_fixture_services.h"

namespace {

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

// The picture's chunks with one more, `type` with the given data, right after the header.
std::string withChunk(const std::string& png, const char* type, const std::string& data) {
    std::string chunk;
    put32(chunk, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    chunk += body;
    put32(chunk, static_cast<uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class PromoHostileImageTest : public RemoteServiceTest {
protected:
    static void save(const std::string& bytes, const std::string& name) {
        RkAppsLinked::getInstance()->saveImageToMemory(std::vector<char>(bytes.begin(), bytes.end()), name);
    }
};

TEST_F(PromoHostileImageTest, AChunkClaimingTwoGigabytesIsRefusedWithoutTheMemory) {
    // Signature, header and the start of a text chunk that claims 0x7FFFFFF0 bytes: 41 bytes in all.
    std::string hostile = png(1, 1).substr(0, 33);
    put32(hostile, 0x7FFFFFF0u);
    hostile += "tEXt";
    ASSERT_EQ(hostile.size(), 41u);
    long before = peakMegabytes();
    save(hostile, "icon.png");
    EXPECT_LT(peakMegabytes() - before, 64);
    EXPECT_TRUE(hostLogHas("e:Error create file from data"));
    EXPECT_FALSE(std::filesystem::exists(writable() + "icon.png"));
}

TEST_F(PromoHostileImageTest, APictureFloodedWithTextChunksIsStillKept) {
    std::string flooded = png(4, 3);
    for (int i = 0; i < 1500; ++i) flooded = withChunk(flooded, "tEXt", std::string("Comment\0x", 9));
    flooded = withChunk(flooded, "iCCP", std::string("icc\0\0", 5) + "not a profile");
    save(flooded, "inters.png");
    eng::Image kept;
    ASSERT_TRUE(kept.initWithImageFile(writable() + "inters.png")) << kept.getLastError();
    EXPECT_EQ(kept.getWidth(), 4);
    EXPECT_EQ(kept.getHeight(), 3);
    EXPECT_EQ(kept.getData(), std::vector<uint8_t>(4 * 3 * 4, 0x80));
}

}  // namespace
