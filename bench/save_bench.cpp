// Saving the progress store: saveAll of a store whose every key changed since the last save, as the store
// grows, beside the per-key rewrite it replaces (each changed key compressed and written by parsing and
// rewriting the whole file once); and LoadAll of a 1000-key save file.
//
//   BM_SaveAll/N         saveAll of N changed keys in a file of N keys: one rewrite
//   BM_PerKeyRewrite/N   the same N changes written one key at a time: N rewrites (10 000 keys would take
//                        minutes, so it stops at 1000)
//   BM_LoadAll/1000      reading and decompressing a 1000-key file, as the boot's first frame does
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "services/RkUtils.h"

namespace {

// A save store on a fresh temporary writable folder for one benchmark, removed after.
struct Folder {
    std::string path;
    explicit Folder(const char* tag) {
        std::string pattern = std::string("/tmp/deadholm-") + tag + "-XXXXXX";
        path = std::string(::mkdtemp(&pattern[0])) + "/";
        eng::LogRecord::setEcho(false);
        eng::FileUtils::getInstance()->setWritablePath(path);
        SaveXml::destroyInstance();
        SaveLoadData::reset();
    }
    ~Folder() {
        SaveXml::destroyInstance();
        SaveLoadData::reset();
        std::filesystem::remove_all(path);
    }
};

std::string keyOf(int k) {
    return "key_" + std::to_string(k);
}

// Changes every key of the store (outside the timing) and saves them all at once.
void BM_SaveAll(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    Folder folder("savebench");
    SaveLoadData::LoadAll();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int k = 0; k < keys; ++k) SaveLoadData::saveInteger(keyOf(k), round * 100000 + k);
        state.ResumeTiming();
        SaveLoadData::saveAll();
    }
    state.SetItemsProcessed(state.iterations() * keys);
}

// The same changes, each compressed and written by its own parse and rewrite of the whole file.
void BM_PerKeyRewrite(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    Folder folder("perkeybench");
    SaveXml* file = SaveXml::getInstance();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < keys; ++k)
            file->setStringForKey(keyOf(k),
                                  RkUtils::getInstance()->compress(std::to_string(round * 100000 + k)));
    }
    state.SetItemsProcessed(state.iterations() * keys);
}

void BM_LoadAll(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    Folder folder("loadbench");
    for (int k = 0; k < keys; ++k) SaveLoadData::saveInteger(keyOf(k), k);
    SaveLoadData::saveAll();
    for (auto _ : state) {
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
        benchmark::DoNotOptimize(SaveLoadData::loadInteger("key_0", -1));
    }
    state.SetItemsProcessed(state.iterations() * keys);
}

BENCHMARK(BM_SaveAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerKeyRewrite)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAll)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
