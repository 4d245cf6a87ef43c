// The string cipher: XXTEA under a caller's key, written in base64, optionally wrapped in noise characters.
#include "services/RkEncodeManager.h"

#include <algorithm>

#include "engine/platform/RandomEngine.h"
#include "services/RkUtils.h"

namespace {

// Turns text into printable ciphertext and back. encryptString packs the bytes into little-endian
// words, appends the byte length, runs XXTEA over the words in place and writes the resulting
// bytes as base64, with random cuts of a fixed filler around them on request. decryptString takes
// the same steps backwards, and the recovered length word decides whether the result is accepted.
// Both sides must agree on the key and the noise flag, since the output records neither. The
// singleton holds no cipher state.
constexpr uint32_t kDelta = 0x9E3779B9u;
constexpr std::size_t kFrontNoise = 16;
constexpr std::size_t kBackNoise = 8;

// Both directions call this with the same sum, neighbours and key word, so what encryption adds
// decryption subtracts exactly. A change here makes existing ciphertext unreadable.
uint32_t mix(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e,
             const RkEncodeManager::KeyWords& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

RkEncodeManager::KeyWords keyWords(const RkEncodeManager::Key& key) {
    RkEncodeManager::KeyWords words{};
    for (std::size_t i = 0; i < key.size(); ++i)
        words[i / 4] |= static_cast<uint32_t>(key[i]) << (8 * (i % 4));
    return words;
}

// The first 16 bytes of the key, zero-filled when it is shorter.
RkEncodeManager::Key keyOf(const std::string& key) {
    RkEncodeManager::Key out{};
    std::copy_n(key.begin(), std::min(key.size(), out.size()), out.begin());
    return out;
}

std::size_t noisePosition(std::size_t fillerLength) {
    // With the 86-character filler the upper argument is 66, so even a 16-character cut starting
    // there ends at 82, inside the text.
    return static_cast<std::size_t>(eng::RandomEngine::uniformInt(1, static_cast<int>(fillerLength) - 20));
}

}  // namespace

RkEncodeManager* RkEncodeManager::m_sIntance = nullptr;

RkEncodeManager* RkEncodeManager::getInstance() {
    if (!m_sIntance) m_sIntance = new RkEncodeManager();
    return m_sIntance;
}

void RkEncodeManager::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

const std::string& RkEncodeManager::noiseFiller() {
    static const std::string filler =
        "abcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-.:;<=>?@[]^_{|}~zyxwvutsrqponmlkjihgfed";
    return filler;
}

std::string RkEncodeManager::encryptString(const std::string& text, const std::string& key, bool withNoise) {
    std::string encrypted = xxtea_encrypt(text, key);
    std::string out = base64_encode(reinterpret_cast<const unsigned char*>(encrypted.data()),
                                    static_cast<uint32_t>(encrypted.size()));
    if (!withNoise) return out;
    const std::string& filler = noiseFiller();
    std::string front = filler.substr(noisePosition(filler.size()), kFrontNoise);
    std::string back = filler.substr(noisePosition(filler.size()), kBackNoise);
    return front + out + back;
}

std::string RkEncodeManager::decryptString(const std::string& text, const std::string& key, bool withNoise) {
    std::string body = text;
    // Noise is stripped by position, not by content, because filler characters also occur in
    // base64. A text of 25 characters or fewer is taken whole even with the flag set.
    if (withNoise && text.size() > kFrontNoise + kBackNoise + 1) {
        body = text.substr(kFrontNoise, text.size() - kFrontNoise - kBackNoise);
    }
    std::optional<std::string> plain = do_xxtea_decrypt(base64_decode(body), keyOf(key));
    // A failure and an encrypted empty text both come back as an empty string; xxtea_decrypt keeps
    // them apart through its optional.
    if (!plain) return "";
    return plain->substr(0, plain->find('\0'));
}

std::string RkEncodeManager::xxtea_encrypt(const std::string& data, const std::string& key) {
    return do_xxtea_encrypt(data, key.size() < 16 ? fix_key_length(key) : keyOf(key));
}

std::optional<std::string> RkEncodeManager::xxtea_decrypt(const std::string& data, const std::string& key) {
    return do_xxtea_decrypt(data, key.size() < 16 ? fix_key_length(key) : keyOf(key));
}

std::string RkEncodeManager::do_xxtea_encrypt(const std::string& data, const Key& key) {
    std::vector<uint32_t> words = xxtea_to_long_array(data, true);
    xxtea_long_encrypt(words, keyWords(key));
    // Without the length flag the conversion has no failing branch, so the optional always holds a
    // value.
    return *xxtea_to_byte_array(words, false);
}

std::optional<std::string> RkEncodeManager::do_xxtea_decrypt(const std::string& data, const Key& key) {
    if (data.empty()) return std::nullopt;
    std::vector<uint32_t> words = xxtea_to_long_array(data, false);
    xxtea_long_decrypt(words, keyWords(key));
    return xxtea_to_byte_array(words, true);
}

void RkEncodeManager::xxtea_long_encrypt(std::vector<uint32_t>& v, const KeyWords& key) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    // Short data gets more rounds: a 5-byte text makes two data words plus the length word, so n
    // is 3 and 6 + 17 = 23 rounds run.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        for (uint32_t p = 0; p < n; ++p) {
            uint32_t y = v[(p + 1) % n];
            // z carries the word just written into the next step as its left neighbour.
            z = v[p] += mix(sum, y, z, p, e, key);
        }
    }
}

void RkEncodeManager::xxtea_long_decrypt(std::vector<uint32_t>& v, const KeyWords& key) {
    const uint32_t n = static_cast<uint32_t>(v.size());
    if (n < 2) return;
    uint32_t rounds = 6 + 52 / n;
    // Starts from the sum encryption ended with, modulo 2^32. Rounds and positions then run
    // backwards, so each step sees the neighbours its counterpart saw.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        uint32_t e = (sum >> 2) & 3;
        for (uint32_t p = n; p-- > 0;) {
            uint32_t z = v[(p + n - 1) % n];
            y = v[p] -= mix(sum, y, z, p, e, key);
        }
        sum -= kDelta;
    }
}

std::vector<uint32_t> RkEncodeManager::xxtea_to_long_array(const std::string& bytes, bool includeLength) {
    std::vector<uint32_t> words((bytes.size() + 3) / 4, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The unsigned char cast stops a byte such as 0xFF from sign-extending and setting all the
        // higher bits of the word.
        words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
    }
    if (includeLength) words.push_back(static_cast<uint32_t>(bytes.size()));
    return words;
}

std::optional<std::string> RkEncodeManager::xxtea_to_byte_array(const std::vector<uint32_t>& words,
                                                                bool includeLength) {
    int64_t count = static_cast<int64_t>(words.size()) * 4;
    if (includeLength) {
        if (words.empty()) return std::nullopt;
        int64_t stated = words.back();
        // Three words give a count of 12, so a stated length of 5 to 8 passes: two data words less
        // at most three padding bytes. A wrong key usually fails here. The arithmetic is signed
        // because a single word makes the lower bound -3.
        if (stated < count - 7 || stated > count - 4) return std::nullopt;
        count = stated;
    }
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((words[i / 4] >> (8 * (i % 4))) & 0xFF);
    return bytes;
}

RkEncodeManager::Key RkEncodeManager::fix_key_length(const std::string& key) {
    return keyOf(key);
}
