// The runner's command-line options, read through one table of names, values and help lines.
#include "app/RunnerOptions.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Whole numbers of at most `digits` digits, no sign.
bool parseWhole(const std::string& text, std::size_t digits, unsigned long long& out) {
    // The digit check comes first because strtoull would also take leading spaces and a sign,
    // turning "-1" into a huge number. Leading zeros count towards the limit, so with four digits
    // "0007" reads as 7 and "00007" is refused.
    if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull reports overflow through errno and leaves it alone on success, so an older error
    // must be cleared first.
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

// A whole number from min to max for the named option; else false with the message.
bool wholeIn(const char* option, const std::string& text, unsigned long long min, unsigned long long max,
             unsigned long long& out, std::string& error) {
    // The width of max limits the text before its value is compared. On a refusal out may already
    // hold the bad number (1001 for a max of 1000), so callers must not use it after false.
    if (parseWhole(text, std::to_string(max).size(), out) && out >= min && out <= max) return true;
    error = std::string(option) + " needs a whole number from " + std::to_string(min) + " to " +
            std::to_string(max);
    return false;
}

bool wholeUpTo(const char* option, const std::string& text, unsigned long long max, unsigned long long& out,
               std::string& error) {
    return wholeIn(option, text, 0, max, out, error);
}

bool isPngName(const std::string& file) {
    // Four characters are the extension, so the name needs at least one more: "a.PNG" passes and
    // ".png" does not. The check also keeps size() - 4 below from wrapping on shorter text.
    if (file.size() < 5) return false;
    std::string ext = file.substr(file.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII; hence the cast through unsigned char.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

using Apply = bool (*)(const std::string& value, RunnerOptions& out, std::string& error);

// One row of the table, used by both parse and the usage text. apply gets an empty value for a
// flag, stores its result in the options being built, and must fill error before it returns false.
struct Option {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* help;
    Apply apply;
};

// To add an option: one row here and, when it keeps a value, one field in RunnerOptions.
const Option kOptions[] = {
    {"--resources", "DIR", "resource root (default ./resources)",
     [](const std::string& v, RunnerOptions& o, std::string&) {
         o.resources = v;
         return true;
     }},
    {"--frames", "N", "frames of 1/60 s to run (default 600)",
     [](const std::string& v, RunnerOptions& o, std::string& error) {
         unsigned long long n = 0;
         if (!wholeUpTo("--frames", v, RunnerOptions::kMaxFrames, n, error)) return false;
         // kMaxFrames bounds n, so the conversion to long loses nothing.
         o.frames = static_cast<long>(n);
         // Kept apart from the number because "--frames 600" equals the default yet must still
         // stop a road from choosing its own length.
         o.framesGiven = true;
         return true;
     }},
    {"--writable", "DIR", "folder for saved data (default $XDG_STATE_HOME/deadholm or /tmp/deadholm-UID)",
     [](const std::string& v, RunnerOptions& o, std::string&) {
         o.writable = v;
         return true;
     }},
    {"--quiet", nullptr, "no scene or road reports and no game log; warnings and errors still show",
     [](const std::string&, RunnerOptions& o, std::string&) {
         o.quiet = true;
         return true;
     }},
    {"--shot", "FILE.png", "a picture of the screen after the last frame (may be repeated)",
     [](const std::string& v, RunnerOptions& o, std::string& error) {
         if (!isPngName(v)) {
             error = "--shot " + v + ": the file must end in .png";
             return false;
         }
         // Pictures add up when the option is repeated; a repeated option with a single value
         // keeps the last one.
         o.shots.push_back(v);
         return true;
     }},
    {"--shot-at", "N:FILE.png", "a picture after frame N >= 1 (may be repeated)",
     [](const std::string& v, RunnerOptions& o, std::string& error) {
         // The first colon splits the value, so the file name may contain more: "12:a:b.png" gives
         // frame 12 and the file "a:b.png".
         const std::size_t colon = v.find(':');
         unsigned long long frame = 0;
         // The missing colon is tested first because the substr calls rely on its position.
         // Eighteen digits fit in an unsigned long long, so the frame number cannot overflow.
         if (colon == std::string::npos || !parseWhole(v.substr(0, colon), 18, frame) || frame < 1 ||
             !isPngName(v.substr(colon + 1))) {
             error = "--shot-at " + v + ": expected N:FILE.png with N >= 1";
             return false;
         }
         // The frame is not compared with the run's length here, since --frames may still follow;
         // parse does that after the last argument.
         o.shotsAt.emplace_back(frame, v.substr(colon + 1));
         return true;
     }},
    {"--placeholders", nullptr, "the pictures outline and name every node without a picture (for debugging)",
     [](const std::string&, RunnerOptions& o, std::string&) {
         o.placeholders = true;
         return true;
     }},
    {"--seed", "N", "seeds rand() and the engine's random engine before the start-up (0 to 4294967295)",
     [](const std::string& v, RunnerOptions& o, std::string& error) {
         unsigned long long n = 0;
         if (!wholeUpTo("--seed", v, 4294967295ull, n, error)) return false;
         o.hasSeed = true;
         o.seed = static_cast<unsigned int>(n);
         return true;
     }},
    {"--clock", "EPOCH", "pins the clock at EPOCH seconds since 1970 UTC; it moves 1/60 s a frame",
     [](const std::string& v, RunnerOptions& o, std::string& error) {
         unsigned long long n = 0;
         // Up to the end of the year 9999.
         if (!wholeUpTo("--clock", v, 253402300799ull, n, error)) return false;
         o.hasClock = true;
         // A double holds whole numbers of this size exactly, so no second is lost.
         o.clockEpoch = static_cast<double>(n);
         return true;
     }},
    {"--host-script", "FILE", "replies of the simulated host by frame (see docs/host.md)",
     [](const std::string& v, RunnerOptions& o, std::string&) {
         o.hostScript = v;
         return true;
     }},
    {"--level", "N",
     "once the boot is done, the battle of level N (1 to 1000) as the briefing's go starts it",
     [](const std::string& v, RunnerOptions& o, std::string& error) {
         unsigned long long n = 0;
         if (!wholeIn("--level", v, 1, 1000, n, error)) return false;
         // The lower bound of 1 leaves 0 free to mean that no level was asked for.
         o.level = static_cast<int>(n);
         return true;
     }},
    {"--autoplay", nullptr, "a scripted player plays the battles (walks right, fires, jumps into houses)",
     [](const std::string&, RunnerOptions& o, std::string&) {
         o.autoplay = true;
         return true;
     }},
    {"--play", "road", "a scripted player plays the game's typical road to its end (see README)",
     [](const std::string& v, RunnerOptions& o, std::string& error) {
         if (v != "road") {
             error = "--play " + v + ": the one road is \"road\"";
             return false;
         }
         o.play = v;
         return true;
     }},
    {"--shots", "DIR", "with --play: a picture of every screen passed and a contact sheet, into DIR",
     [](const std::string& v, RunnerOptions& o, std::string&) {
         o.shotsDir = v;
         return true;
     }},
    {"--continue", nullptr, "with --play: go on with the save already in the writable folder",
     [](const std::string&, RunnerOptions& o, std::string&) {
         o.continueSave = true;
         return true;
     }},
};

// A picture after a frame past the last one would never be taken. A road without --frames runs as long
// as it takes, so its frames are known only at its end.
bool checkShotFrames(const RunnerOptions& o, std::string& error) {
    // At this point frames still holds the default of 600, and installRoad replaces it later.
    // Checking against it would refuse a picture at frame 700 that the road may well reach;
    // Shots::finish reports those that did not come.
    if (!o.play.empty() && !o.framesGiven) return true;
    for (const auto& shot : o.shotsAt) {
        // The last frame itself is allowed: with 600 frames, 600 passes and 601 is refused. With
        // --frames 0 any --shot-at is refused.
        if (shot.first > static_cast<unsigned long long>(o.frames)) {
            error = "--shot-at " + std::to_string(shot.first) + ":" + shot.second +
                    ": the run ends at frame " + std::to_string(o.frames) + " (--frames)";
            return false;
        }
    }
    return true;
}

// Names must match exactly, so "--frames=10" is an unknown option.
const Option* find(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

std::string buildUsage() {
    std::string text = "usage: deadholm [option...]\n";
    for (const Option& option : kOptions) {
        std::string left = std::string("  ") + option.name;
        if (option.value) left += std::string(" ") + option.value;
        // Pads the left column to 26 characters so that the help texts line up; a longer entry
        // would keep its length and push its help to the right.
        if (left.size() < 26) left.resize(26, ' ');
        text += left + " " + option.help + "\n";
    }
    return text;
}

}  // namespace

bool RunnerOptions::parse(const std::vector<std::string>& args, RunnerOptions& out, std::string& error) {
    // Options are collected in a local copy, so a failed parse leaves the caller's out untouched.
    RunnerOptions result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option* option = find(args[i]);
        if (!option) {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
        std::string value;
        if (option->value) {
            // The next argument is taken as the value whatever it looks like: "--resources
            // --quiet" names a folder "--quiet". An empty argument counts as missing.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = std::string(option->name) + " needs a value";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option.
            value = args[++i];
        }
        if (!option->apply(value, result, error)) return false;
    }
    // Has to wait until the loop is over, because --shot-at may stand before --frames.
    if (!checkShotFrames(result, error)) return false;
    if (result.writable.empty()) result.writable = defaultWritable();
    out = result;
    return true;
}

std::string RunnerOptions::defaultWritable() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // An empty variable is treated like an unset one. The user id in the fallback gives each user
    // a separate folder under /tmp.
    if (state && *state) return std::string(state) + "/deadholm/";
    return "/tmp/deadholm-" + std::to_string(static_cast<unsigned long>(getuid())) + "/";
}

const char* RunnerOptions::usage() {
    // Built on the first call and kept for the rest of the program, so the returned pointer stays
    // valid.
    static const std::string text = buildUsage();
    return text.c_str();
}
