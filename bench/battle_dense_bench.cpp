// Time per frame of the densest sample street (level 11): twenty zombies around the hero, who cannot die.
// Goal: under 80 us a frame on this machine.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/Hud.h"
#include "support/BattleSession.h"

namespace {

const int kDenseLevel = 11;
const std::size_t kZombies = 20;

// The dense battle, filled to its cap before the measured frames.
class DenseStreet : public testsupport::BattleSession {
public:
    explicit DenseStreet(const std::string& guns) : BattleSession(kDenseLevel, guns) {
        for (int n = 0; n < 6000 && game()->zombies.size() < kZombies; ++n) {
            keepHeroAlive();
            driver.step();
        }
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
};

// Twenty zombies walking in and striking an idle hero: steering, strikes, hit records, the blood flash.
void BM_DenseStreetIdleHero(benchmark::State& state) {
    DenseStreet street("0,colt");
    state.counters["zombies"] = street.run(state);
}
BENCHMARK(BM_DenseStreetIdleHero)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// The same street with the AK held: shots, hit tests, kills, casings and blood drops; the spawner refills.
void BM_DenseStreetHeldFire(benchmark::State& state) {
    DenseStreet street("0,ak");
    street.game()->hud->setNumberBullet(1000000);
    street.driver.touchBegan(eng::TestDriver::worldCentre(street.layer->control->getFireButton()), 1);
    state.counters["zombies"] = street.run(state);
    state.counters["kills"] = street.game()->hud->killCount;
}
BENCHMARK(BM_DenseStreetHeldFire)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
