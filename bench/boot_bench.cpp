// The boot of the sample pack, from the start-up call to the change of scene, on an empty writable folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/AppDelegate.h"
#include "core/ProcessState.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/testing/TestDriver.h"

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
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startAfresh();
        std::filesystem::remove(writable + "com_ra_vav.xml");
        state.ResumeTiming();
        AppDelegate app;
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        eng::TestDriver driver;
        eng::Scene* boot = eng::Director::getInstance()->getRunningScene();
        while (eng::Director::getInstance()->getRunningScene() == boot && driver.getFramesStepped() < 1000) {
            driver.step();
        }
        frames = driver.getFramesStepped();
    }
    state.counters["frames"] = frames;
    startAfresh();
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_BootToSceneChange)->Unit(benchmark::kMillisecond);

}  // namespace
