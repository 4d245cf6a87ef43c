// Time per frame of the battle on the longest sample street (level 10): the hero walks in and on to the
// right through steady waves of zombies, past the villager and the boss, and cannot die. Goal: under 80 us
// a frame on this machine with twenty zombies, a boss and the villager.
#include <benchmark/benchmark.h>

#include "battle/ControlNode.h"
#include "battle/LayerGamePlay.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "battle/Villager.h"
#include "support/BattleSession.h"

namespace {

const int kLongestLevel = 10;

void keepAlive(testsupport::BattleSession& battle) {
    battle.keepHeroAlive();
    if (Villager* villager = battle.game()->villager) villager->hp = villager->maxHp = 1e9f;
}

// The walk in and on along the street: camera, tiles, spawner, zombies, villager and boss as they come.
void BM_LongestStreetWalk(benchmark::State& state) {
    testsupport::BattleSession battle(kLongestLevel);
    battle.driver.touchBegan(eng::TestDriver::worldCentre(battle.layer->control->getRightMove()), 1);
    double zombies = 0;
    long frames = 0;
    for (auto _ : state) {
        keepAlive(battle);
        battle.driver.step();
        zombies += static_cast<double>(battle.game()->zombies.size());
        ++frames;
    }
    state.counters["zombies"] = frames ? zombies / static_cast<double>(frames) : 0;
    state.counters["heroX"] = battle.game()->player ? battle.game()->player->node->getPositionX() : 0;
}
BENCHMARK(BM_LongestStreetWalk)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A held frame (a dead hero; the pause screen's case too): what the controller costs doing nothing.
void BM_HeldFrame(benchmark::State& state) {
    testsupport::BattleSession battle(kLongestLevel);
    battle.game()->player->hp = 0;
    for (auto _ : state) battle.driver.step();
}
BENCHMARK(BM_HeldFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
