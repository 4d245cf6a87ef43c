// The string cipher: XXTEA as published, the base64 text, the noise around it and its failures.
#include <gtest/gtest.h>

#include <random>

#include "services/RkEncodeManager.h"
#include "services/RkUtils.h"

namespace {

// The tests run the string cipher as a whole and step by step: text becomes 32-bit words with a
// length word at the end, these are encrypted and written as base64, and noise may be put around
// the result. Decryption takes the same path backwards. The inner steps report failure as an empty
// optional, which decryptString turns into an empty string. All tests share the one instance that
// cipher() returns.
RkEncodeManager* cipher() {
    return RkEncodeManager::getInstance();
}

TEST(CipherTest, EightZeroBytesUnderTheZeroKeyGiveThePublishedBlock) {
    std::vector<uint32_t> words{0, 0};
    cipher()->xxtea_long_encrypt(words, {0, 0, 0, 0});
    EXPECT_EQ(words, (std::vector<uint32_t>{0x053704ab, 0x575d8c80}));
    // Both calls work in place, so this one starts from the encrypted words just checked.
    cipher()->xxtea_long_decrypt(words, {0, 0, 0, 0});
    EXPECT_EQ(words, (std::vector<uint32_t>{0, 0}));
}

TEST(CipherTest, AnEmptyTextEncryptsToItsLengthWordUnderAnyKey) {
    for (const char* key : {"", "k", "a much longer key than sixteen bytes"}) {
        // An empty text is just its length word, four zero bytes, which base64 writes as AAAAAA==.
        // XXTEA needs at least two words, so this single one stays unencrypted and the key has no
        // effect.
        EXPECT_EQ(cipher()->encryptString("", key, false), "AAAAAA==") << key;
    }
    EXPECT_EQ(cipher()->decryptString("AAAAAA==", "k", false), "");
}

TEST(CipherTest, LengthsOfTheEncryptedText) {
    for (const char* text : {"a", "ab", "abc", "abcd"}) {
        // One to four bytes fill one word; with the length word that makes 8 bytes, or 12 base64
        // characters. Noise adds 16 in front and 8 behind, giving 36. Five bytes need a second
        // data word: 12 bytes, 16 characters.
        EXPECT_EQ(cipher()->encryptString(text, "key", false).size(), 12u) << text;
        EXPECT_EQ(cipher()->encryptString(text, "key", true).size(), 36u) << text;
    }
    EXPECT_EQ(cipher()->encryptString("abcde", "key", false).size(), 16u);
}

TEST(CipherTest, TheNoiseIsTwoRunsOfTheFiller) {
    const std::string& filler = RkEncodeManager::noiseFiller();
    EXPECT_EQ(filler.size(), 86u);
    // The noise positions vary from call to call, so the bounds are checked over many rounds. The
    // encrypted part between them does not vary and must equal the plain result.
    for (int i = 0; i < 50; ++i) {
        std::string plain = cipher()->encryptString("secret", "key", false);
        std::string noisy = cipher()->encryptString("secret", "key", true);
        std::string front = noisy.substr(0, 16);
        std::string back = noisy.substr(noisy.size() - 8);
        EXPECT_EQ(noisy.substr(16, noisy.size() - 24), plain);
        std::size_t p = filler.find(front), q = filler.find(back);
        EXPECT_NE(p, std::string::npos);
        EXPECT_NE(q, std::string::npos);
        EXPECT_GE(p, 1u);
        EXPECT_LE(p, 66u);
        EXPECT_GE(q, 1u);
    }
}

TEST(CipherTest, EncryptionThenDecryptionGivesBackTextsWithoutZeroBytes) {
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        std::string text(random() % 70, ' ');
        // Gives values 1 to 255, because decryption ends the text at a zero byte. Keys may contain
        // zeros, and their lengths of 0 to 23 cover both padding and cutting to 16 bytes.
        for (auto& c : text) c = static_cast<char>(1 + random() % 255);
        std::string key(random() % 24, ' ');
        for (auto& c : key) c = static_cast<char>(random() % 256);
        for (bool noise : {false, true}) {
            EXPECT_EQ(cipher()->decryptString(cipher()->encryptString(text, key, noise), key, noise), text);
        }
    }
}

TEST(CipherTest, DecryptionStopsAtTheFirstZeroByteAndFailsToEmpty) {
    // The explicit length keeps the bytes after the zero, which a plain literal would lose.
    std::string withZero("ab\0cd", 5);
    EXPECT_EQ(cipher()->decryptString(cipher()->encryptString(withZero, "k", false), "k", false), "ab");
    std::string good = cipher()->encryptString("hello world", "k", false);
    // A wrong key is only required not to give the text back; the exact result is left open.
    EXPECT_NE(cipher()->decryptString(good, "other key", false), "hello world");
    EXPECT_EQ(cipher()->decryptString("", "k", false), "");
    EXPECT_EQ(cipher()->decryptString("!!!", "k", false), "");
}

TEST(CipherTest, AWrongLengthWordFails) {
    RkEncodeManager::Key key{};
    // Two words whose decrypted length word claims 100 bytes.
    std::vector<uint32_t> words{0x11111111, 100};
    cipher()->xxtea_long_encrypt(words, {0, 0, 0, 0});
    // Passing false keeps both words as raw bytes, so the false length of 100 reaches the
    // decryption, where just four data bytes stand before it.
    std::string bytes = *cipher()->xxtea_to_byte_array(words, false);
    EXPECT_FALSE(cipher()->do_xxtea_decrypt(bytes, key).has_value());
    EXPECT_FALSE(cipher()->do_xxtea_decrypt("", key).has_value());
    std::string stored = base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), 8);
    EXPECT_EQ(cipher()->decryptString(stored, "", false), "");
}

TEST(CipherTest, ShortNoisyTextsAreNotStripped) {
    std::string plain = cipher()->encryptString("hi", "k", false);
    // The noise takes 24 characters, so stripping this 25-character text would leave one. It is
    // decoded whole instead, and the padding is ignored because '@' is not a base64 character.
    std::string padded = plain + std::string(25 - plain.size(), '@');
    ASSERT_EQ(padded.size(), 25u);
    EXPECT_EQ(cipher()->decryptString(padded, "k", true), "hi");
}

TEST(CipherTest, ByteAndWordConversions) {
    // The first byte goes into the lowest bits: 'a' is 0x61 at the end of 0x64636261. The fifth
    // byte gets a word filled up with zeros, and true appends the length 5.
    EXPECT_EQ(cipher()->xxtea_to_long_array("abcde", false), (std::vector<uint32_t>{0x64636261, 0x65}));
    EXPECT_EQ(cipher()->xxtea_to_long_array("abcde", true), (std::vector<uint32_t>{0x64636261, 0x65, 5}));
    EXPECT_EQ(*cipher()->xxtea_to_byte_array({0x64636261, 0x65, 5}, true), "abcde");
    EXPECT_EQ(*cipher()->xxtea_to_byte_array({0x64636261}, false), "abcd");
    // Two data words can only belong to a text of 5 to 8 bytes, so a length of 2 is refused.
    EXPECT_FALSE(cipher()->xxtea_to_byte_array({0x64636261, 0x65, 2}, true).has_value());
    EXPECT_FALSE(cipher()->xxtea_to_byte_array({}, true).has_value());
    RkEncodeManager::Key fixed = cipher()->fix_key_length("abc");
    EXPECT_EQ(fixed[0], 'a');
    EXPECT_EQ(fixed[2], 'c');
    EXPECT_EQ(fixed[3], 0);
    EXPECT_EQ(fixed[15], 0);
    EXPECT_EQ(*cipher()->xxtea_decrypt(cipher()->xxtea_encrypt("data", "k"), "k"), "data");
}

}  // namespace
