// The compressor reuses one deflate stream: every value still gets the bytes a fresh stream gives, in any
// order of sizes and levels, after a failure, and from several threads at once.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/RkUtils.h"

namespace {

// What a stream of its own gives for the text.
std::string freshDeflate(const std::string& text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(text.data()),
                        static_cast<uLong>(text.size()), level),
              Z_OK);
    out.resize(size);
    return out;
}

std::vector<std::string> texts() {
    std::mt19937 random(11);
    std::string noise, words;
    for (int i = 0; i < 70000; ++i) noise += static_cast<char>(random() & 0xFF);
    for (int i = 0; i < 5000; ++i) words += "zombie " + std::to_string(i % 97) + ", ";
    return {"", "1", "true", "1,2;3,null", words, noise, "12345", std::string(40000, 'a'), "0.500000"};
}

}  // namespace

TEST(CompressionStream, EveryValueGetsTheBytesOfAFreshStream) {
    RkUtils* utils = RkUtils::getInstance();
    const std::vector<std::string> all = texts();
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : all) {
            for (int level : {Z_BEST_COMPRESSION, 1, Z_BEST_COMPRESSION}) {
                EXPECT_EQ(utils->zLib_compress_string(text, level), freshDeflate(text, level))
                    << text.size() << " bytes at level " << level;
            }
            const std::string stored = utils->compress(text);
            const std::string bytes = freshDeflate(text, Z_BEST_COMPRESSION);
            EXPECT_EQ(stored, base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<uint32_t>(bytes.size())));
            EXPECT_EQ(utils->deCompress(stored), text);
        }
        // A failed compression leaves nothing behind for the next one.
        EXPECT_THROW(utils->zLib_compress_string("abc", 42), std::runtime_error);
    }
}

TEST(CompressionStream, ShortTextsOfEveryLengthGetTheBytesOfTheDefaultStream) {
    // Short values are where matches, hash collisions and block ends could make the compact stream differ:
    // texts up to and past its length limit, from alphabets small enough to repeat.
    std::mt19937 random(5);
    RkUtils* utils = RkUtils::getInstance();
    for (int length = 0; length <= 600; ++length) {
        for (int alphabet : {2, 5, 40, 256}) {
            std::string text;
            for (int i = 0; i < length; ++i) {
                if (alphabet < 256 && i >= 8 && random() % 4 == 0) {  // copy an earlier piece, near or far
                    const int from = static_cast<int>(random() % (i - 3));
                    const int span = std::min<int>(3 + random() % 40, length - i);
                    for (int k = 0; k < span; ++k, ++i) text += text[from + k];
                    --i;
                } else {
                    text += static_cast<char>('a' + random() % alphabet);
                }
            }
            text.resize(length);
            ASSERT_EQ(utils->zLib_compress_string(text, Z_BEST_COMPRESSION),
                      freshDeflate(text, Z_BEST_COMPRESSION))
                << length << " bytes from " << alphabet << " symbols";
        }
    }
}

TEST(CompressionStream, ThreadsCompressingAtOnceEachGetTheirOwnBytes) {
    RkUtils* utils = RkUtils::getInstance();
    const std::vector<std::string> all = texts();
    std::vector<std::string> expected;
    for (const std::string& text : all) expected.push_back(freshDeflate(text, Z_BEST_COMPRESSION));
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                const std::size_t k = (i * 7 + t) % all.size();
                if (utils->zLib_compress_string(all[k], Z_BEST_COMPRESSION) != expected[k]) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
