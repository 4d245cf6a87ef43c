// The runner's command-line options: resource root, frame count, writable folder, quiet mode.
#pragma once

#include <string>
#include <vector>

struct RunnerOptions {
    static constexpr long kMaxFrames = 100000000;

    std::string resources = "resources";
    long frames = 600;
    std::string writable;  // filled with defaultWritable() when not given
    bool quiet = false;

    // Fills `out` from the arguments (without the program name). False, with a message, for an unknown
    // option, a missing value or a frame count that is not a whole number in 0..kMaxFrames.
    static bool parse(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
    // $XDG_STATE_HOME/deadholm/ when that is set, else /tmp/deadholm-<uid>/.
    static std::string defaultWritable();
    static const char* usage();
};
