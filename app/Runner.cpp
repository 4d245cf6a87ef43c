// The whole runner `deadholm` as main() runs it.
#include "app/Runner.h"

#include <cstdio>

#include "app/GameApplication.h"
#include "app/GameRunner.h"
#include "app/RoadRun.h"
#include "app/RunnerOptions.h"
#include "app/Shots.h"
#include "core/SaveXml.h"
#include "engine/platform/Director.h"
#include "engine/render/ScreenCapture.h"
#include "game/ProcessState.h"

namespace {

// What the run left undone once the game has stopped: the road's end, the pictures, the saves.
int finishRun(const RunnerOptions& options, int status) {
    if (finishRoad() != 0 && status == 0) status = 1;
    Shots::instance().finish();
    if (Shots::instance().getFailures() > 0) {
        reportRunError(Shots::instance().failureLine());
        if (status == 0) status = 1;
    }
    if (SaveXml::getFailedWrites() > 0) {
        reportRunError(std::to_string(SaveXml::getFailedWrites()) +
                       " change(s) of the saved progress could not be written to " + options.writable);
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace

int runDeadholm(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(RunnerOptions::usage(), stdout);
        return 0;
    }
    std::string error;
    RunnerOptions options;
    if (!RunnerOptions::parse(args, options, error)) {
        reportRunError(error);
        std::fputs(RunnerOptions::usage(), stderr);
        return 2;
    }
    registerGame();
    eng::utils::setPlaceholdersShown(options.placeholders);
    Shots::instance().configure(options);
    Shots::instance().install();
    installRoad(options);
    int status = runGame(options);
    // A run refused before the game started has nothing of the game to finish.
    if (status == 2) {
        dropRoad();
    } else {
        status = finishRun(options, status);
    }
    Shots::instance().reset();
    eng::utils::setPlaceholdersShown(false);
    eng::Director::reset();
    ProcessState::forgetAll();
    return status;
}
