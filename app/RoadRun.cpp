// The runner's --play road.
#include "app/RoadRun.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Shots.h"
#include "engine/platform/Director.h"
#include "players/RoadPlay.h"

namespace {

// Holds the run's one road. It stays empty unless installRoad fills it, and finishRoad reads an
// empty pointer as no road asked for.
std::unique_ptr<RoadPlay>& road() {
    static std::unique_ptr<RoadPlay> r;
    return r;
}

bool& quietRoad() {
    static bool quiet = false;
    return quiet;
}

}  // namespace

void installRoad(RunnerOptions& options) {
    if (options.play != "road") return;
    if (!options.framesGiven) options.frames = RoadPlay::longestRoad();
    quietRoad() = options.quiet;
    road() = std::make_unique<RoadPlay>(options.shotsDir,
                                        options.quiet ? RoadPlay::Print() : RoadPlay::defaultPrint());
    registerFramePlayer([] { return road()->step(eng::Director::getInstance()->getTotalFrames()); });
}

int finishRoad() {
    if (!road()) return 0;
    int status = 0;
    if (!road()->isCompleted()) {
        // The road says where and why it stopped; without a reason the frames ran out first.
        const std::string& reason = road()->stopReason();
        reportRunError(reason.empty() ? std::string("the run ended before the road did (--frames)") : reason);
        status = 1;
    }
    const std::string sheet = road()->writeContactSheet();
    // Lost pictures fail the run with the runner's other pictures, in one line (app/Runner.cpp).
    for (const std::string& path : road()->failedPictures()) Shots::instance().addFailure(path);
    if (!road()->pictures().empty() && !quietRoad()) {
        std::printf("road: %zu pictures in %s, contact sheet %s\n", road()->pictures().size(),
                    std::filesystem::path(road()->pictures().front()).parent_path().c_str(),
                    sheet.empty() ? "not written" : sheet.c_str());
    }
    dropRoad();
    return status;
}

void dropRoad() {
    registerFramePlayer(nullptr);
    road().reset();
}
