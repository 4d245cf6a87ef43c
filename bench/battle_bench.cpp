// Time per frame of the battle on the longest sample street (level 10): the hero walks in and on to the
// right through steady waves of zombies, past the villager and the boss, and cannot die. Goal: under 80 us
// a frame on this machine with twenty zombies, a boss and the villager.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "battle/ControlNode.h"
#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "battle/Villager.h"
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

const int kLongestLevel = 10;

bool bootRuns() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return true;
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<LayerWelcome*>(child)) return true;
    }
    return false;
}

// One booted game with the battle of the longest street built as the briefing's go builds it.
class LongestStreet {
public:
    LongestStreet() {
        char pattern[] = "/tmp/deadholm-battlebench-XXXXXX";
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
        layer = LayerGamePlay::create();
        layer->newGame(Level::create(kLongestLevel), false);
        layer->replaceScene();
        layer->start();
        driver.step(30);  // the fade into the battle
        eng::TestDriver::pinRandomSeed(1);
    }
    ~LongestStreet() {
        eng::Director::reset();
        host::SimulatedHost::uninstall();
        ProcessState::forgetAll();
        eng::TestDriver::unpinClock();
        std::filesystem::remove_all(writable);
    }
    MainGame* game() const { return layer->game; }
    void keepAlive() {
        if (Player* hero = game()->player) hero->hp = hero->maxHp = 1e9f;
        if (Villager* villager = game()->villager) villager->hp = villager->maxHp = 1e9f;
    }
    void holdRight() { driver.touchBegan(eng::TestDriver::worldCentre(layer->control->getRightMove()), 1); }

    std::string writable;
    AppDelegate app;
    eng::TestDriver driver;
    LayerGamePlay* layer = nullptr;
};

// The walk in and on along the street: camera, tiles, spawner, zombies, villager and boss as they come.
void BM_LongestStreetWalk(benchmark::State& state) {
    LongestStreet battle;
    battle.holdRight();
    double zombies = 0;
    long frames = 0;
    for (auto _ : state) {
        battle.keepAlive();
        battle.driver.step();
        zombies += static_cast<double>(battle.game()->zombies.size());
        ++frames;
    }
    state.counters["zombies"] = frames ? zombies / static_cast<double>(frames) : 0;
    state.counters["heroX"] = battle.game()->player ? battle.game()->player->node->getPositionX() : 0;
}
BENCHMARK(BM_LongestStreetWalk)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A held frame (the pause screen's case): what the controller costs when it does nothing.
void BM_HeldFrame(benchmark::State& state) {
    LongestStreet battle;
    battle.game()->player->hp = 0;
    for (auto _ : state) battle.driver.step();
}
BENCHMARK(BM_HeldFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
