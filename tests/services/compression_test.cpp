// Value compression and the base64 codec: the exact stored forms and the lenient decoding rules.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "services/RkUtils.h"

namespace {

// These tests fix the stored form of values, which is a zlib stream written as base64, and the
// rules for reading it back. compress() and deCompress() are checked as a pair; the codec below
// them is checked alone, with encode() passing a string's bytes and length so that zero bytes
// survive. Unreadable stored text gives an empty string, whereas a compression that cannot start
// throws.
std::string encode(const std::string& bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size()));
}

struct CompressCase {
    const char* text;
    const char* stored;
};

TEST(CompressionTest, KnownTextsGiveTheirExactStoredFormsAndBack) {
    const CompressCase cases[] = {
        {"", "eNoDAAAAAAE="},
        {"abc", "eNpLTEoGAAJNASc="},
    };
    // Both directions are compared with fixed text, so a change that still round-trips but alters
    // the stored form is noticed. Even the empty text has a stored form of its own.
    for (const auto& c : cases) {
        EXPECT_EQ(RkUtils::getInstance()->compress(c.text), c.stored) << c.text;
        EXPECT_EQ(RkUtils::getInstance()->deCompress(c.stored), c.text) << c.stored;
    }
}

TEST(CompressionTest, DecompressionIgnoresWhatFollowsTheEndOfTheData) {
    // The base64 part ends at the '=', so a line break, letters or a space after it are never
    // decoded.
    for (const char* stored : {"eNpLTEoGAAJNASc=\n", "eNpLTEoGAAJNASc=garbage", "eNpLTEoGAAJNASc= tail"}) {
        EXPECT_EQ(RkUtils::getInstance()->deCompress(stored), "abc") << stored;
    }
}

TEST(CompressionTest, DamagedOrForeignTextsDecompressToEmpty) {
    const char* bad[] = {
        "",                    // nothing stored
        "eNpLTEoG\nAAJNASc=",  // decoding stops at the line break, the cut stream is rejected
        "12345",               // a plain number
        "eNpLTEoGAAJMASc=",    // wrong checksum
        "AAAAAAAAAAAA",        // bad header
        "eNpLTEoGAA==",        // truncated stream
    };
    // The caller sees the same empty string for damaged data as for a stored empty text.
    for (const char* text : bad) EXPECT_EQ(RkUtils::getInstance()->deCompress(text), "") << text;
}

TEST(CompressionTest, LongValuesRoundTripOverSeveralOutputRounds) {
    std::mt19937 random(7);
    std::string text;
    // Random bytes hardly shrink, which keeps the compressed data above the 32768 bytes asserted
    // below. A repetitive text of this length would become far too small for that.
    for (int i = 0; i < 200000; ++i) text += static_cast<char>(random() & 0xFF);
    std::string stored = RkUtils::getInstance()->compress(text);
    ASSERT_GT(base64_decode(stored).size(), 32768u);
    EXPECT_EQ(RkUtils::getInstance()->deCompress(stored), text);
}

TEST(CompressionTest, CompressionIsDeterministicAndUsesTheZlibFormatAtLevelNine) {
    std::string text(5000, 'z');
    std::string first = RkUtils::getInstance()->compress(text);
    EXPECT_EQ(RkUtils::getInstance()->compress(text), first);
    std::string bytes = base64_decode(first);
    ASSERT_GE(bytes.size(), 2u);
    // 0x78 0xDA is the zlib header for deflate with a 32 KB window at the highest compression
    // level.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xDA);
}

TEST(CompressionTest, AnInflationBombDecompressesToEmpty) {
    // Twenty megabytes of zeros compress to a tiny fraction, so the stored text looks harmless;
    // the size shows only while inflating, and the result is then given up as a whole.
    std::string huge(20u * 1024u * 1024u, '\0');
    std::string stored = RkUtils::getInstance()->compress(huge);
    EXPECT_EQ(RkUtils::getInstance()->deCompress(stored), "");
}

TEST(CompressionTest, AnInvalidLevelIsAReportedFailure) {
    // zlib accepts levels from -1 to 9, so 42 is refused before any data is compressed.
    EXPECT_THROW(RkUtils::getInstance()->zLib_compress_string("abc", 42), std::runtime_error);
}

// Holds std::string instead of the char pointers used above, because some rows contain zero bytes.
struct Base64Case {
    std::string bytes;
    std::string text;
};

TEST(Base64Test, EncodingFollowsTheStandardAlphabetAndFilling) {
    const Base64Case cases[] = {
        {"", ""},        {"A", "QQ=="},          {"AB", "QUI="},
        {"ABC", "QUJD"}, {"foobar", "Zm9vYmFy"}, {std::string("\xfb\xff\x00", 3), "+/8A"},
    };
    // The last row covers the end of the alphabet: FB FF 00 splits into the six-bit values 62, 63,
    // 60 and 0, written as +/8A.
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.bytes), c.text) << c.text;
        EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Test, DecodingStopsAtTheFirstCharacterThatEndsTheData) {
    const Base64Case cases[] = {
        {"A", "QQ"},
        {"", "Q"},
        {"AB", "QUI"},
        {"ABC", "QUJD=QUJD"},
        {"ABC", "QUJD\nQUJD"},
        {"ABC", "QUJD-QUJD"},
        {"ABC", std::string("QUJD\0QUJD", 9)},
    };
    // Missing '=' signs are accepted: "QQ" carries 12 bits and gives one byte, "QUI" carries 18
    // and gives two. A lone "Q" has 6 bits, less than a byte, and gives nothing.
    for (const auto& c : cases) EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
}

TEST(Base64Test, TheUncompressedHelpersAreThePlainCodec) {
    auto* utils = RkUtils::getInstance();
    EXPECT_EQ(utils->base64_compress_string("foobar"), "Zm9vYmFy");
    EXPECT_EQ(utils->base64_decompress_string("Zm9vYmFy"), "foobar");
    EXPECT_EQ(utils->base64_decompress_string(""), "");
}

}  // namespace
