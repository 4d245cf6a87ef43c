// The engine log and the tagged system log, echoed to standard error and kept in a bounded record.
#include "engine/io/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {

// A long headless run logs every frame; keep the newest lines only so memory stays bounded.
constexpr std::size_t kMaxLines = 20000;
// Dropping half the record at once means the costly shift of the vector comes once in about ten
// thousand lines, not with each new line.
constexpr std::size_t kKeptLines = 10000;

// The one mutex guards both the lines and the echo flag.
struct Record {
    std::mutex mutex;
    std::vector<LogRecord::Line> lines;
    bool echo = true;
};

Record& record() {
    // Never deleted, so destructors of static objects can still log at exit.
    static Record* r = new Record();
    return *r;
}

std::string format(const char* fmt, va_list args) {
    // Measuring uses up an argument list, so it works on a copy and leaves args for the second
    // pass.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Covers an empty result as well as a formatting error, which vsnprintf reports as a negative
    // number.
    if (needed <= 0) return std::string();
    // One byte more for the terminating zero: "abc" needs 3, gets 4, and is cut back to 3 below.
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), fmt, args);
    text.resize(static_cast<std::size_t>(needed));
    return text;
}

const char* markOf(Severity severity) {
    switch (severity) {
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            return "error";
        case Severity::Info:
            break;
    }
    return "log";
}

void append(const std::string& tag, std::string text, Severity severity = Severity::Info) {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    if (r.echo || severity != Severity::Info) {
        if (tag.empty()) {
            std::fprintf(stderr, "%s: %s\n", markOf(severity), text.c_str());
        } else {
            std::fprintf(stderr, "%s: [%s] %s\n", markOf(severity), tag.c_str(), text.c_str());
        }
    }
    if (r.lines.size() >= kMaxLines) {
        // At 20000 lines the oldest 10000 go, and the new line makes 10001.
        r.lines.erase(r.lines.begin(), r.lines.end() - static_cast<std::ptrdiff_t>(kKeptLines));
    }
    r.lines.push_back(LogRecord::Line{tag, std::move(text), severity});
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    append("", format(fmt, args), Severity::Info);
    va_end(args);
}

void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    append("", format(fmt, args), Severity::Warning);
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    append("", format(fmt, args), Severity::Error);
    va_end(args);
}

void systemLog(const std::string& tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    // Passes no severity, so tagged lines count as Info and are not echoed while echo is off.
    append(tag, std::move(text));
}

namespace LogRecord {

const std::vector<Line>& lines() {
    return record().lines;
}

std::vector<Line> snapshot() {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    // The copy is complete before the guard releases the mutex.
    return r.lines;
}

bool contains(const std::string& fragment, const std::string& tag) {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    for (const Line& line : r.lines) {
        // The tag must match exactly, while the fragment may stand anywhere in the text; case
        // counts in both.
        if (line.tag == tag && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void clear() {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    // The echo setting stays as it was.
    r.lines.clear();
}

void setEcho(bool echo) {
    Record& r = record();
    std::lock_guard<std::mutex> guard(r.mutex);
    r.echo = echo;
}

}  // namespace LogRecord

}  // namespace eng
