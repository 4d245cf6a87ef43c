// The utilities service: value compression and base64, host alerts, rating, sharing and invitations.
#include "services/RkUtils.h"

#include <zlib.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/base/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sprites/Image.h"
#include "services/Config.h"
#include "services/RkPlatform.h"
#include "services/Rklog.h"

namespace {

const std::string kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kZlibChunk = 32768;
// A stored value never comes near this; a damaged or hostile stream must not exhaust memory.
constexpr std::size_t kMaxInflatedBytes = 16u * 1024u * 1024u;

eng::Value members(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    eng::ValueMap params;
    for (const auto& pair : pairs) params[pair.first] = eng::Value(pair.second);
    return eng::Value(params);
}

// A shared picture is named by the caller; it must name a file, never a path.
bool plainFileName(const std::string& name) {
    static const std::string separators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(separators) == std::string::npos;
}

std::string zlibError(int code, const char* message) {
    return "Exception during zlib compression: (" + std::to_string(code) + ") " + (message ? message : "");
}

// Feeds the whole input to a stream the caller has set up and appends its output a chunk at a time,
// while `run` (deflate or inflate with its flush mode) returns Z_OK and the output stays within `limit`.
// Returns the last result of `run`.
template <class Run>
int runStream(z_stream& stream, const std::string& input, std::string& out, std::size_t limit, Run run) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    char chunk[kZlibChunk];
    int result;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = run(&stream);
        out.append(chunk, sizeof chunk - stream.avail_out);
    } while (result == Z_OK && out.size() <= limit);
    return result;
}

// A reused deflate stream: deflateReset keeps the stream's level and buffers (about 256 KB at level 9),
// which deflateInit would allocate and clear again for every value, and gives the same bytes as a fresh
// stream. Compressions from several threads take turns.
class Deflater {
public:
    explicit Deflater(int memLevel) : _memLevel(memLevel) {}
    ~Deflater() {
        if (_ready) deflateEnd(&_stream);
    }

    std::string compress(const std::string& text, int level) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_ready && (_level != level || deflateReset(&_stream) != Z_OK)) close();
        if (!_ready) {
            _stream = z_stream{};
            if (deflateInit2(&_stream, level, Z_DEFLATED, MAX_WBITS, _memLevel, Z_DEFAULT_STRATEGY) != Z_OK)
                throw std::runtime_error("deflateInit failed while compressing.");
            _ready = true;
            _level = level;
        }
        std::string out;
        const int result = runStream(_stream, text, out, std::numeric_limits<std::size_t>::max(),
                                     [](z_stream* s) { return deflate(s, Z_FINISH); });
        if (result != Z_STREAM_END) {
            const std::string message = _stream.msg ? _stream.msg : "";
            close();  // a stream that failed is not reused
            throw std::runtime_error(zlibError(result, message.c_str()));
        }
        return out;
    }

private:
    void close() {
        deflateEnd(&_stream);
        _ready = false;
    }

    const int _memLevel;
    std::mutex _mutex;
    z_stream _stream{};
    bool _ready = false;
    int _level = 0;
};

// Stored values are mostly a few bytes, and a reset clears the stream's hash table: 64 KB at zlib's
// default memory level 8, 4 KB at level 4. For a text of up to kShortText bytes at level 9 the smaller
// table gives the very same bytes: hash collisions only add candidates that are compared and rejected,
// every earlier position of the text is still visited (level 9 walks at least 1024 chain entries, and
// distances stay far below the window), and the whole text fits one block of either stream's symbol
// buffer (1023 and 16383 symbols). Other texts and levels take the default stream.
constexpr std::size_t kShortText = 512;
constexpr int kShortMemLevel = 4;
constexpr int kDefaultMemLevel = 8;

std::string deflateText(const std::string& text, int level) {
    static Deflater standard(kDefaultMemLevel), compact(kShortMemLevel);
    if (level == Z_BEST_COMPRESSION && text.size() <= kShortText) return compact.compress(text, level);
    return standard.compress(text, level);
}

}  // namespace

std::string base64_encode(const unsigned char* bytes, uint32_t length) {
    std::string out;
    out.reserve((static_cast<std::size_t>(length) + 2) / 3 * 4);
    for (uint32_t i = 0; i < length; i += 3) {
        uint32_t rest = length - i;
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (rest > 1) group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (rest > 2) group |= bytes[i + 2];
        out += kBase64Alphabet[(group >> 18) & 63];
        out += kBase64Alphabet[(group >> 12) & 63];
        out += rest > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
        out += rest > 2 ? kBase64Alphabet[group & 63] : '=';
    }
    return out;
}

std::string base64_decode(const std::string& text) {
    std::string out;
    uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        int index = eng::base64Value(c);
        if (index < 0) break;
        group = (group << 6) | static_cast<uint32_t>(index);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    if (count >= 2) {
        group <<= 6 * (4 - count);
        out += static_cast<char>((group >> 16) & 0xFF);
        if (count == 3) out += static_cast<char>((group >> 8) & 0xFF);
    }
    return out;
}

RkUtils* RkUtils::m_sIntance = nullptr;

RkUtils* RkUtils::getInstance() {
    if (!m_sIntance) m_sIntance = new RkUtils();
    return m_sIntance;
}

void RkUtils::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

RkUtils::RkUtils() {
    std::srand(static_cast<unsigned>(eng::Clock::time()));
}

RkUtils::~RkUtils() = default;

std::string RkUtils::compress(const std::string& text) {
    std::string bytes = zLib_compress_string(text, Z_BEST_COMPRESSION);
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size()));
}

std::string RkUtils::deCompress(const std::string& text) {
    if (text.empty()) return "";
    return zLib_decompress_string(base64_decode(text));
}

std::string RkUtils::zLib_compress_string(const std::string& text, int level) {
    // zlib counts in 32 bits; a longer text would be cut silently, so it is a failure instead.
    if (text.size() > std::numeric_limits<uInt>::max())
        throw std::runtime_error(zlibError(Z_BUF_ERROR, "input too long"));
    return deflateText(text, level);
}

std::string RkUtils::zLib_decompress_string(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uInt>::max()) return "";
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return "";
    std::string out;
    const int result =
        runStream(stream, bytes, out, kMaxInflatedBytes, [](z_stream* s) { return inflate(s, Z_NO_FLUSH); });
    inflateEnd(&stream);
    if (result != Z_STREAM_END || out.size() > kMaxInflatedBytes) return "";
    return out;
}

std::string RkUtils::base64_compress_string(const std::string& text) {
    return base64_encode(reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<uint32_t>(text.size()));
}

std::string RkUtils::base64_decompress_string(const std::string& text) {
    if (text.empty()) return "";
    return base64_decode(text);
}

void RkUtils::alert(const std::string& title, const std::string& message) {
    MessageBridge::send("alert", members({{"title", title}, {"message", message}}));
}

void RkUtils::rateAlert(const std::string& title, const std::string& message) {
    MessageBridge::send("rateAlert", members({{"title", title}, {"message", message}}));
}

void RkUtils::shareThisScreen(const std::string& text, const std::string& fileName) {
    _shareText = text;
    eng::utils::captureScreen(
        [](bool succeeded, const std::string& fullPath) {
            if (succeeded)
                MessageBridge::send("shareIntend",
                                    members({{"image", fullPath}, {"text", getInstance()->_shareText}}));
        },
        fileName);
}

std::string RkUtils::sharedImagePath(const std::string& fileName) {
    if (!plainFileName(fileName)) {
        Rklog::e("share: refused file name %s", fileName.c_str());
        return "";
    }
    auto* files = eng::FileUtils::getInstance();
    std::string path = files->getWritablePath() + fileName;
    if (files->isFileExist(path)) return path;
    eng::Image image;
    if (!image.initWithImageFile(fileName) || !image.saveToFile(path)) {
        Rklog::e("share: cannot copy %s", fileName.c_str());
        return "";
    }
    return path;
}

void RkUtils::shareImage(const std::string& text, const std::string& fileName) {
    std::string path = sharedImagePath(fileName);
    if (!path.empty()) MessageBridge::send("shareIntend", members({{"image", path}, {"text", text}}));
}

void RkUtils::shareTwitter(const std::string& message, const std::string& fileName, const std::string& link) {
    std::string path = sharedImagePath(fileName);
    if (!path.empty())
        MessageBridge::send("shareTwitter", members({{"image", path}, {"text", message + link}}));
}

void RkUtils::shareFacebook() {
    MessageBridge::send(
        "shareFacebook",
        members({{"url", "https://play.google.com/store/apps/details?id=" + Config::GAME_PACKAGE_NAME},
                 {"text", ""}}));
}

void RkUtils::deleteAllLocalData() {
    MessageBridge::send("deleteAllLocalData");
}

void RkUtils::inviteFacebook(MessageBridge::Handler handler) {
    MessageBridge::addHandler("RkFacebook", "facebookSendRequestSuccess", std::move(handler), nullptr);
    MessageBridge::send("facebookSendRequest",
                        members({{"title", "You're Invited"},
                                 {"message", "CLICK HERE to play " + Config::APP_NAME + " with me!"},
                                 {"data", "invite"},
                                 {"to", ""}}));
}

void RkUtils::rateGame() {
    RkPlatform::getInstance()->rate();
}

void RkUtils::exitAlert() {}

bool RkUtils::isNetworkAvailable() {
    return RkPlatform::getInstance()->isNetworkAvailable();
}

std::string RkUtils::getDeviceId() {
    return RkPlatform::getInstance()->getDeviceId();
}

void RkUtils::setMyDeviceId(const std::string&) {}
