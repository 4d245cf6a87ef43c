// saveAll of a store in which 1000 keys changed since the last save, and LoadAll of a 1000-key save file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace {

void BM_SaveAllChangedKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    char pattern[] = "/tmp/deadholm-savebench-XXXXXX";
    std::string writable = std::string(::mkdtemp(pattern)) + "/";
    eng::LogRecord::setEcho(false);
    eng::FileUtils::getInstance()->setWritablePath(writable);
    SaveXml::destroyInstance();
    SaveLoadData::reset();
    SaveLoadData::LoadAll();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int k = 0; k < keys; ++k)
            SaveLoadData::saveInteger("key_" + std::to_string(k), round * 1000 + k);
        state.ResumeTiming();
        SaveLoadData::saveAll();
    }
    state.SetItemsProcessed(state.iterations() * keys);
    SaveXml::destroyInstance();
    SaveLoadData::reset();
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_SaveAllChangedKeys)->Arg(1000)->Unit(benchmark::kMillisecond);

// The boot's first frame reads the whole file and decompresses every value.
void BM_LoadAllKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    char pattern[] = "/tmp/deadholm-loadbench-XXXXXX";
    std::string writable = std::string(::mkdtemp(pattern)) + "/";
    eng::LogRecord::setEcho(false);
    eng::FileUtils::getInstance()->setWritablePath(writable);
    SaveXml::destroyInstance();
    SaveLoadData::reset();
    for (int k = 0; k < keys; ++k) SaveLoadData::saveInteger("key_" + std::to_string(k), k);
    SaveLoadData::saveAll();
    for (auto _ : state) {
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
        benchmark::DoNotOptimize(SaveLoadData::loadInteger("key_0", -1));
    }
    state.SetItemsProcessed(state.iterations() * keys);
    SaveXml::destroyInstance();
    SaveLoadData::reset();
    std::filesystem::remove_all(writable);
}
BENCHMARK(BM_LoadAllKeys)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
