// The string cipher: XXTEA under a caller's key, written in base64, optionally wrapped in noise characters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Byte strings are std::string; results are values the caller owns.
class RkEncodeManager {
public:
    using Key = std::array<uint8_t, 16>;
    using KeyWords = std::array<uint32_t, 4>;

    static RkEncodeManager* getInstance();
    // Drops the singleton; the next getInstance makes a fresh one, as a new process would.
    static void destroyInstance();

    // The base64 text of the encrypted bytes; with noise, 16 filler characters in front and 8 behind.
    std::string encryptString(const std::string& text, const std::string& key, bool withNoise);
    // The decrypted text up to its first zero byte; empty on any failure.
    std::string decryptString(const std::string& text, const std::string& key, bool withNoise);

    // A key shorter than 16 bytes is zero-filled; a longer one is cut to 16.
    std::string xxtea_encrypt(const std::string& data, const std::string& key);
    std::optional<std::string> xxtea_decrypt(const std::string& data, const std::string& key);
    // Always appends the byte length as one more word; the output is 4 bytes per word.
    std::string do_xxtea_encrypt(const std::string& data, const Key& key);
    // Fails for an empty input and when the decrypted length word does not fit the data.
    std::optional<std::string> do_xxtea_decrypt(const std::string& data, const Key& key);
    // In place; fewer than two words are left as they are.
    void xxtea_long_encrypt(std::vector<uint32_t>& words, const KeyWords& key);
    void xxtea_long_decrypt(std::vector<uint32_t>& words, const KeyWords& key);
    // Little-endian words, the last partial one zero-filled; with the flag, one more word holds the length.
    std::vector<uint32_t> xxtea_to_long_array(const std::string& bytes, bool includeLength);
    // With the flag, the last word gives the byte count, which must lie within the last two words.
    std::optional<std::string> xxtea_to_byte_array(const std::vector<uint32_t>& words, bool includeLength);
    Key fix_key_length(const std::string& key);

    // The fixed text that noise is cut from.
    static const std::string& noiseFiller();

private:
    static RkEncodeManager* m_sIntance;
    RkEncodeManager() = default;
};
