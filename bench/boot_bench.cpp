// The boot of the sample pack, from the start-up call to the change of scene, on an empty writable folder:
// the total, and the longest single frame of it (the start-up call counted as a frame of its own), which is
// what a player would see as a stall. Counters: frames, longest_frame_ms (the mean over the boots of each
// boot's longest frame) and longest_frame (which frame it was in the last boot; 0 is the start-up call).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/testing/TestDriver.h"
#include "game/AppDelegate.h"
#include "game/ProcessState.h"

namespace {

// As a new process starts: no director and none of the game's stores.
void startAfresh() {
    eng::Director::reset();
    ProcessState::forgetAll();
}

void BM_BootToSceneChange(benchmark::State& state) {
    char pattern[] = "/tmp/deadholm-bootbench-XXXXXX";
    std::string writable = std::string(::mkdtemp(pattern)) + "/";
    eng::LogRecord::setEcho(false);
    eng::FileUtils::getInstance()->setResourceRoot(DEADHOLM_RESOURCES_DIR);
    eng::FileUtils::getInstance()->setWritablePath(writable);
    using Clock = std::chrono::steady_clock;
    auto millisecondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    int frames = 0, longestFrame = 0;
    double longestSum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startAfresh();
        std::filesystem::remove(writable + "com_ra_vav.xml");
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        AppDelegate app;
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        double slowest = millisecondsSince(start);
        int slowestFrame = 0;
        eng::TestDriver driver;
        eng::Scene* boot = eng::Director::getInstance()->getRunningScene();
        while (eng::Director::getInstance()->getRunningScene() == boot && driver.getFramesStepped() < 1000) {
            start = Clock::now();
            driver.step();
            const double took = millisecondsSince(start);
            if (took > slowest) slowest = took, slowestFrame = driver.getFramesStepped();
        }
        frames = driver.getFramesStepped();
        longestSum += slowest;
        longestFrame = slowestFrame;
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] =
        longestSum / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["longest_frame"] = longestFrame;
    startAfresh();
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_BootToSceneChange)->Unit(benchmark::kMillisecond);

}  // namespace
