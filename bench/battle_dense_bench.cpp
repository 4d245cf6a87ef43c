// Time per frame of the densest sample street (level 11): twenty zombies around the hero, who cannot die.
// Goal: under 80 us a frame on this machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/AppDelegate.h"
#include "core/LayerWelcome.h"
#include "core/ProcessState.h"
#include "core/SaveLoadData.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "host/SimulatedHost.h"

namespace {

const int kDenseLevel = 11;
const std::size_t kZombies = 20;

bool bootRuns() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return true;
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<LayerWelcome*>(child)) return true;
    }
    return false;
}

// One booted game with the dense battle running, and everything it needs torn down afterwards.
class DenseBattle {
public:
    explicit DenseBattle(const std::string& guns) {
        char pattern[] = "/tmp/deadholm-densebench-XXXXXX";
        writable = std::string(::mkdtemp(pattern)) + "/";
        eng::LogRecord::setEcho(false);
        eng::Director::reset();
        ProcessState::forgetAll();
        eng::FileUtils::getInstance()->setResourceRoot(DEADHOLM_RESOURCES_DIR);
        eng::FileUtils::getInstance()->setWritablePath(writable);
        host::SimulatedHost::install();
        eng::TestDriver::pinClock(1768046400.0);
        eng::TestDriver::pinRandomSeed(1);
        app.initGLContextAttrs();
        app.applicationDidFinishLaunching();
        for (int n = 0; n < 1200 && bootRuns(); ++n) driver.step();
        driver.step(30);
        SaveLoadData::saveWeaponSelect(1, guns);
        layer = LayerGamePlay::create();
        layer->newGame(Level::create(kDenseLevel), false);
        layer->replaceScene();
        layer->start();
        driver.step(30);
        eng::TestDriver::pinRandomSeed(1);
    }
    ~DenseBattle() {
        eng::Director::reset();
        host::SimulatedHost::uninstall();
        ProcessState::forgetAll();
        eng::TestDriver::unpinClock();
        std::filesystem::remove_all(writable);
    }
    MainGame* game() const { return layer->game; }
    void keepHeroAlive() {
        if (Player* hero = game()->player) hero->hp = hero->maxHp = 1e9f;
    }
    // Steps the measured frames, keeping the hero alive; the mean number of zombies on the street.
    double run(benchmark::State& state) {
        double zombies = 0;
        long frames = 0;
        for (auto _ : state) {
            keepHeroAlive();
            driver.step();
            zombies += static_cast<double>(game()->zombies.size());
            ++frames;
        }
        return frames ? zombies / frames : 0;
    }
    // Runs the spawner until the street holds its cap of zombies.
    void fill() {
        for (int n = 0; n < 6000 && game()->zombies.size() < kZombies; ++n) {
            keepHeroAlive();
            driver.step();
        }
    }

    std::string writable;
    AppDelegate app;
    eng::TestDriver driver;
    LayerGamePlay* layer = nullptr;
};

// Twenty zombies walking in and striking an idle hero: steering, strikes, hit records, the blood flash.
void BM_DenseStreetIdleHero(benchmark::State& state) {
    DenseBattle battle("0,colt");
    battle.fill();
    state.counters["zombies"] = battle.run(state);
}
BENCHMARK(BM_DenseStreetIdleHero)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The same street with the AK held: shots, hit tests, kills, casings and blood drops; the spawner refills.
void BM_DenseStreetHeldFire(benchmark::State& state) {
    DenseBattle battle("0,ak");
    battle.fill();
    battle.game()->hud->setNumberBullet(1000000);
    ControlNode* controls = battle.layer->control;
    battle.driver.touchBegan(eng::TestDriver::worldCentre(controls->getFireButton()), 1);
    state.counters["zombies"] = battle.run(state);
    state.counters["kills"] = battle.game()->hud->killCount;
}
BENCHMARK(BM_DenseStreetHeldFire)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
