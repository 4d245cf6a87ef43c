// Heap allocations per frame of steady battle play: the densest street (level 11, twenty zombies) with an
// idle hero and with the AK held, and the longest street (level 10) walked on to the right. Each case warms
// up first (the street filled, every clip, sound and effect of the scene seen once), then counts the calls
// of the global operator new over the measured frames. Goal: (near) zero allocations a frame. Beside them,
// what one zombie spawn costs when the pool of its designer file is empty, so that its node and timeline
// are built: the time and allocations of that spawn alone, and the designer-file parses it runs.
//
// This program replaces the global operator new and delete with counting ones that call malloc and free;
// no other program is affected. To find what allocates, set DEADHOLM_ALLOC_TRACE=N: the raw call stacks of
// the first N allocations of each case's measured frames go to stderr (addresses as module(+offset), for
// `addr2line -f -C -e <program> <offset>...`). heaptrack works too, the measured frames outnumbering the
// boot.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/Hud.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Villager.h"
#include "core/Factory.h"
#include "engine/designer/DesignerLoader.h"
#include "support/BattleSession.h"

namespace {

std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};
std::atomic<int> g_tracesLeft{0};
thread_local bool t_tracing = false;

void count(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    if (g_tracesLeft.load(std::memory_order_relaxed) <= 0 || t_tracing) return;
    t_tracing = true;
    if (g_tracesLeft.fetch_sub(1) > 0) {
        void* frames[32];
        const int n = ::backtrace(frames, 32);
        ::dprintf(STDERR_FILENO, "allocation of %zu bytes:\n", size);
        ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
    }
    t_tracing = false;
}

void* countedAlloc(std::size_t size) {
    count(size);
    return std::malloc(size ? size : 1);
}

void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    count(size);
    const std::size_t alignment = static_cast<std::size_t>(align);
    void* p = nullptr;
    return ::posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1) == 0
               ? p
               : nullptr;
}

void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

// GCC sees free() meet a pointer from operator new once the replaced operators are inlined; here both are
// malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    return orThrow(countedAlloc(size));
}
void* operator new[](std::size_t size) {
    return orThrow(countedAlloc(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return orThrow(countedAlignedAlloc(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return orThrow(countedAlignedAlloc(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

const int kDenseLevel = 11;
const int kLongestLevel = 10;
const std::size_t kZombies = 20;
const int kWarmUpFrames = 600;

// The allocations and bytes counted since it was made.
struct AllocationsSince {
    const long allocations = g_allocations.load();
    const long bytes = g_bytes.load();
    long newAllocations() const { return g_allocations.load() - allocations; }
    long newBytes() const { return g_bytes.load() - bytes; }
};

// The first N allocations counted from here on are traced, N from DEADHOLM_ALLOC_TRACE.
void traceFromHere() {
    const char* traces = std::getenv("DEADHOLM_ALLOC_TRACE");
    g_tracesLeft.store(traces ? std::atoi(traces) : 0);
}

// A running battle kept alive (the hero and the villager cannot die), stepped frame by frame.
class SteadyBattle : public testsupport::BattleSession {
public:
    SteadyBattle(int levelId, const std::string& guns) : BattleSession(levelId, guns) {}

    void frame() {
        keepHeroAlive();
        if (Villager* villager = game()->villager) villager->hp = villager->maxHp = 1e9f;
        driver.step();
    }
    // Fills the street up to the cap (bounded), then steps the warm-up frames.
    void warmUp(std::size_t zombies) {
        for (int n = 0; n < 6000 && game()->zombies.size() < zombies; ++n) frame();
        for (int n = 0; n < kWarmUpFrames; ++n) frame();
        void* frames[1];
        ::backtrace(frames, 1);  // loads what backtrace needs before the measured frames
    }
    // Steps the measured frames; counters: allocations and bytes a frame, the mean number of zombies.
    void measure(benchmark::State& state) {
        double zombies = 0;
        long frames = 0;
        const AllocationsSince start;
        traceFromHere();
        for (auto _ : state) {
            frame();
            zombies += static_cast<double>(game()->zombies.size());
            ++frames;
        }
        g_tracesLeft.store(0);
        const double n = frames ? static_cast<double>(frames) : 1;
        state.counters["allocs_per_frame"] = static_cast<double>(start.newAllocations()) / n;
        state.counters["bytes_per_frame"] = static_cast<double>(start.newBytes()) / n;
        state.counters["zombies"] = zombies / n;
    }
    // Each iteration steps a frame, takes the street's last zombie off it for good, empties the pool of
    // its designer file and spawns one of its type where it stood; only the spawn is timed and counted.
    // Counters: allocations, bytes and designer-file parses a spawn. Traces cover the first spawn.
    void measureSpawnsFromEmptyPool(benchmark::State& state) {
        long allocations = 0, bytes = 0, spawns = 0;
        std::uint64_t parses = 0;
        for (auto _ : state) {
            state.PauseTiming();
            frame();
            MainGame* battle = game();
            Enemy* last = battle->zombies.empty() ? nullptr : battle->zombies.back();
            eng::Node* node = last ? last->node : nullptr;
            if (!node) {
                state.ResumeTiming();
                continue;
            }
            InfoEnemy* record = battle->level->getInfoEnemy(last->type);
            const std::string file = last->fileName();
            const float x = node->getPositionX();
            last->setSprite(nullptr);
            node->removeFromParent();
            battle->zombies.erase(battle->zombies.size() - 1);
            Factory* factory = Factory::getInstance();
            while (factory->getStoreSize(file) > 0) factory->getNode(file)->removeFromParent();
            const std::size_t zombiesBefore = battle->zombies.size();
            if (spawns == 0) traceFromHere();
            state.ResumeTiming();
            const AllocationsSince spawn;
            const std::uint64_t parsesBefore = eng::DesignerLoader::getParseCount();
            battle->addEnemy(record, x, 0);
            parses += eng::DesignerLoader::getParseCount() - parsesBefore;
            allocations += spawn.newAllocations();
            bytes += spawn.newBytes();
            g_tracesLeft.store(0);
            spawns += battle->zombies.size() > zombiesBefore ? 1 : 0;
        }
        const double n = spawns ? static_cast<double>(spawns) : 1;
        state.counters["allocs_per_spawn"] = static_cast<double>(allocations) / n;
        state.counters["bytes_per_spawn"] = static_cast<double>(bytes) / n;
        state.counters["parses_per_spawn"] = static_cast<double>(parses) / n;
        state.counters["spawns"] = static_cast<double>(spawns);
    }
};

void BM_AllocDenseIdleHero(benchmark::State& state) {
    SteadyBattle battle(kDenseLevel, "0,colt");
    battle.warmUp(kZombies);
    battle.measure(state);
}
BENCHMARK(BM_AllocDenseIdleHero)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_AllocDenseHeldFire(benchmark::State& state) {
    SteadyBattle battle(kDenseLevel, "0,ak");
    battle.game()->hud->setNumberBullet(1000000);
    battle.driver.touchBegan(eng::TestDriver::worldCentre(battle.layer->control->getFireButton()), 1);
    battle.warmUp(kZombies);
    battle.measure(state);
    state.counters["kills"] = battle.game()->hud->killCount;
}
BENCHMARK(BM_AllocDenseHeldFire)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_AllocLongestStreetWalk(benchmark::State& state) {
    SteadyBattle battle(kLongestLevel, "");
    battle.driver.touchBegan(eng::TestDriver::worldCentre(battle.layer->control->getRightMove()), 1);
    battle.warmUp(0);
    battle.measure(state);
}
BENCHMARK(BM_AllocLongestStreetWalk)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_AllocSpawnFromEmptyPool(benchmark::State& state) {
    SteadyBattle battle(kDenseLevel, "0,colt");
    battle.warmUp(kZombies);
    battle.measureSpawnsFromEmptyPool(state);
}
BENCHMARK(BM_AllocSpawnFromEmptyPool)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
