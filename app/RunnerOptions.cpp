// The runner's command-line options: resource root, frame count, writable folder, quiet mode.
#include "app/RunnerOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool parseFrames(const std::string& text, long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || value > RunnerOptions::kMaxFrames) return false;
    out = value;
    return true;
}

}  // namespace

bool RunnerOptions::parse(const std::vector<std::string>& args, RunnerOptions& out, std::string& error) {
    RunnerOptions result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--quiet") {
            result.quiet = true;
            continue;
        }
        if (arg != "--resources" && arg != "--frames" && arg != "--writable") {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--resources") {
            result.resources = value;
        } else if (arg == "--writable") {
            result.writable = value;
        } else if (!parseFrames(value, result.frames)) {
            error = "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames);
            return false;
        }
    }
    if (result.writable.empty()) result.writable = defaultWritable();
    out = result;
    return true;
}

std::string RunnerOptions::defaultWritable() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state) return std::string(state) + "/deadholm/";
    return "/tmp/deadholm-" + std::to_string(static_cast<unsigned long>(getuid())) + "/";
}

const char* RunnerOptions::usage() {
    return "usage: deadholm [--resources DIR] [--frames N] [--writable DIR] [--quiet]\n"
           "                [--shot FILE.png] [--shot-at N:FILE.png]\n"
           "  --resources DIR  resource root (default ./resources)\n"
           "  --frames N       frames of 1/60 s to run (default 600)\n"
           "  --writable DIR   folder for saved data (default $XDG_STATE_HOME/deadholm or "
           "/tmp/deadholm-UID)\n"
           "  --quiet          no log echo and no scene reports\n";
}
