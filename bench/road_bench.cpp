// The game's typical road (players/RoadPlay.h) played headless from an empty writable folder, start-up to the
// road's end, without pictures. Counters: frames (of the last road), fps (frames per second of wall time),
// times_real_time (fps over the game's 60; the goal is over 200), steps (of the road reached) and
// peak_rss_mb (the process's peak resident memory so far; the goal is under 64 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/testing/TestDriver.h"
#include "game/AppDelegate.h"
#include "game/ProcessState.h"
#include "host/SimulatedHost.h"
#include "players/RoadPlay.h"

namespace {

// As a new process starts: no director and none of the game's stores.
void startAfresh() {
    eng::Director::reset();
    host::SimulatedHost::uninstall();
    ProcessState::forgetAll();
}

double peakResidentMegabytes() {
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_Road(benchmark::State& state) {
    char pattern[] = "/tmp/deadholm-roadbench-XXXXXX";
    const std::string writable = std::string(::mkdtemp(pattern)) + "/";
    eng::LogRecord::setEcho(false);
    long frames = 0;
    std::size_t steps = 0;
    double seconds = 0;
    long allFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startAfresh();
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        eng::FileUtils::getInstance()->setResourceRoot(DEADHOLM_RESOURCES_DIR);
        eng::FileUtils::getInstance()->setWritablePath(writable);
        host::SimulatedHost::install();
        eng::TestDriver::setAfterFrame([] { host::SimulatedHost::tick(); });
        eng::TestDriver::pinClock(1768046400.0);
        eng::TestDriver::pinRandomSeed(1);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        AppDelegate app;
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        RoadPlay road("", RoadPlay::Print());
        eng::TestDriver driver;
        eng::Director* director = eng::Director::getInstance();
        for (long n = 0; n < RoadPlay::longestRoad(); ++n) {
            driver.step();
            if (!road.step(director->getTotalFrames())) break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames = driver.getFramesStepped();
        allFrames += frames;
        steps = road.stepsDone();

        state.PauseTiming();
        eng::TestDriver::setAfterFrame(nullptr);
        eng::TestDriver::unpinClock();
        startAfresh();
        state.ResumeTiming();
    }
    const double fps = seconds > 0 ? static_cast<double>(allFrames) / seconds : 0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["fps"] = fps;
    state.counters["times_real_time"] = fps / 60.0;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_Road)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
