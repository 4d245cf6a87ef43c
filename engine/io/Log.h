// The engine's console log and the tagged system log; both are kept in memory so tests can read them.
#pragma once

#include <string>
#include <vector>

namespace eng {

// printf-style line to the engine's log (standard error and the in-memory record).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for something that went wrong and that a person running the game should see even in a quiet
// run: a warning when the game goes on without it (a file it could not write, a sheet it could not find),
// an error when what was asked cannot be done.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line under a tag, as the platform's system log would hold it.
void systemLog(const std::string& tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

enum class Severity { Info, Warning, Error };

namespace LogRecord {
struct Line {
    std::string tag;  // "" for the engine's log
    std::string text;
    Severity severity = Severity::Info;
};
// The newest lines, oldest first (a long run keeps the last ten thousand or more). Read it from the
// main thread while no other thread logs; `snapshot` is the copy that is safe at any time.
const std::vector<Line>& lines();
std::vector<Line> snapshot();
// Whether any kept line of the given tag ("" for the engine's log) contains the fragment.
bool contains(const std::string& fragment, const std::string& tag = "");
void clear();
// Lines also go to standard error, each marked as what it is: "log: " before an ordinary line (with
// "[tag] " after it for a tagged one), "warning: " or "error: " before the others. Off (quiet runs, tests),
// only warnings and errors are echoed. On by default.
void setEcho(bool echo);
}  // namespace LogRecord

}  // namespace eng
