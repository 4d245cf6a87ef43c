// The runner's --play road.
#include "app/RoadRun.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/GameRunner.h"
#include "engine/platform/Director.h"
#include "players/RoadPlay.h"

namespace {

std::unique_ptr<RoadPlay>& road() {
    static std::unique_ptr<RoadPlay> r;
    return r;
}

}  // namespace

void installRoad(RunnerOptions& options) {
    if (options.play != "road") return;
    if (!options.framesGiven) options.frames = RoadPlay::longestRoad();
    road() = std::make_unique<RoadPlay>(options.shotsDir,
                                        options.quiet ? RoadPlay::Print() : RoadPlay::defaultPrint());
    registerFramePlayer([] { return road()->step(eng::Director::getInstance()->getTotalFrames()); });
}

int finishRoad() {
    if (!road()) return 0;
    const int status = road()->endedWrong() ? 1 : 0;
    if (!road()->isOver()) std::printf("road: the run ended before the road did\n");
    const std::string sheet = road()->writeContactSheet();
    if (!road()->pictures().empty()) {
        std::printf("road: %zu pictures in %s, contact sheet %s\n", road()->pictures().size(),
                    std::filesystem::path(road()->pictures().front()).parent_path().c_str(),
                    sheet.empty() ? "not written" : sheet.c_str());
    }
    registerFramePlayer(nullptr);
    road().reset();
    return status;
}
