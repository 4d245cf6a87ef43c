// Debug lines forwarded to the host's log while the build's log switch is on.
#include "services/Rklog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "services/Config.h"
#include "services/MessageBridge.h"

namespace {

constexpr std::size_t kMaxLineBytes = 16384;

// A line cut inside a multi-byte character would not be UTF-8 and would lose its whole text on the wire,
// so the cut steps back to the start of that character. The byte just past the limit tells whether the
// limit falls inside one.
void cutAtCharacter(std::string& line) {
    if (line.size() <= kMaxLineBytes) return;
    std::size_t end = kMaxLineBytes;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    line.resize(end);
}

void forward(const char* level, const char* format, va_list args) {
    // One byte past the limit, plus the terminating zero.
    char buffer[kMaxLineBytes + 2];
    int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (needed < 0) return;
    std::string line(buffer, std::min(static_cast<std::size_t>(needed), kMaxLineBytes + 1));
    cutAtCharacter(line);
    eng::ValueMap params;
    params["logType"] = eng::Value(level);
    params["logMessage"] = eng::Value(line);
    MessageBridge::send("myLog", eng::Value(params));
}

}  // namespace

#define RKLOG_LEVEL(fn, letter)               \
    void Rklog::fn(const char* format, ...) { \
        if (!Config::SHOW_LOG) return;        \
        va_list args;                         \
        va_start(args, format);               \
        forward(letter, format, args);        \
        va_end(args);                         \
    }

RKLOG_LEVEL(d, "d")
RKLOG_LEVEL(e, "e")
RKLOG_LEVEL(v, "v")
RKLOG_LEVEL(i, "i")
RKLOG_LEVEL(w, "w")

#undef RKLOG_LEVEL

void Rklog::setEnabled(bool enabled) {
    eng::ValueMap params;
    params["isEnabled"] = eng::Value(enabled);
    MessageBridge::send("setUp", eng::Value(params));
}
