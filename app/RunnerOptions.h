// The runner's command-line options: resource root, frame count, writable folder, quiet mode, pictures,
// and the seed, clock and host replies that make a run repeatable.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct RunnerOptions {
    static constexpr long kMaxFrames = 100000000;

    std::string resources = "resources";
    long frames = 600;
    std::string writable;  // filled with defaultWritable() when not given
    bool quiet = false;    // no scene or road lines, no game log; warnings and errors still reach stderr
    // Pictures: after the last frame, and after chosen frames (counted as Director::getTotalFrames counts).
    std::vector<std::string> shots;
    std::vector<std::pair<unsigned long long, std::string>> shotsAt;
    // The pictures outline every node that has no picture (a touch area, a hit box, a missing sprite) with
    // its name, for debugging a screen; off, they show what a player sees.
    bool placeholders = false;
    // Reproducing a run: std::srand and the engine's random engine seeded with `seed` before the start-up
    // (the game reseeds from the clock as it goes, so pin both), the engine clock pinned at `clockEpoch`
    // (seconds since 1970 UTC) and moved 1/60 s a frame, and the simulated host's replies read from a
    // script (host/HostScript.h).
    bool hasSeed = false;
    unsigned int seed = 0;
    bool hasClock = false;
    double clockEpoch = 0;
    std::string hostScript;
    // A scripted player plays every battle (players/AutoPlayer.h) and the result is reported.
    bool autoplay = false;
    // Straight into the battle of this level once the boot is done (0: the boot's own next screen).
    int level = 0;
    // A scripted road through the game ("road", players/RoadPlay.h), and the folder for its pictures.
    std::string play;
    std::string shotsDir;
    bool framesGiven = false;  // --frames was given (else a road runs to its end)
    // The road goes on with the save already in the writable folder (else it wants an empty folder).
    bool continueSave = false;

    // Fills `out` from the arguments (without the program name). False, with a message, for an unknown
    // option, a missing value, a value out of its range, or a picture after a frame the run never reaches.
    static bool parse(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
    // $XDG_STATE_HOME/deadholm/ when that is set, else /tmp/deadholm-<uid>/.
    static std::string defaultWritable();
    // Every option with its help line, built from the same table that parse reads.
    static const char* usage();
};
