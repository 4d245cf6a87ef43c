// The desktop runner: plays the game headless on a resource folder.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameRunner.h"
#include "app/RoadRun.h"
#include "app/RunnerOptions.h"
#include "app/Shots.h"
#include "engine/platform/Director.h"
#include "game/ProcessState.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(RunnerOptions::usage(), stdout);
        return 0;
    }
    std::string error;
    RunnerOptions options;
    if (!RunnerOptions::parse(args, options, error)) {
        std::fprintf(stderr, "deadholm: %s\n%s", error.c_str(), RunnerOptions::usage());
        return 2;
    }
    registerGame();
    Shots::instance().configure(options);
    Shots::instance().install();
    installRoad(options);
    int status = runGame(options);
    const int roadStatus = finishRoad();
    if (status == 0) status = roadStatus;
    Shots::instance().finish();
    if (status == 0 && Shots::instance().getFailures() > 0) status = 1;
    eng::Director::reset();
    ProcessState::forgetAll();
    return status;
}
