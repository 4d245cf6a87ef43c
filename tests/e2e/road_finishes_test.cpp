// The road reaches its end whatever the start clock and seed: the runner's `--play road`, in this process,
// from an empty writable folder, once per start. The clock reseeds the game, so it decides where the
// zombies come from; the starts are the first three days of 2026 hour by hour (where about one start in
// seven used to lose level 2 eight times over) and a day every fortnight through the year, each at its own
// hour and with its own seed. A road that stops early exits non-zero with its reason on stderr, which the
// failure shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/RunnerFolder.h"

namespace {

struct Start {
    long long clock;
    unsigned seed;
};

// 2026-01-01 00:00:00 UTC.
constexpr long long kNewYear = 1767225600;
constexpr long long kHour = 3600, kDay = 24 * kHour;

std::vector<Start> starts() {
    std::vector<Start> all;
    for (long long hour = 0; hour < 36; ++hour) all.push_back({kNewYear + hour * kHour, 1});
    // The starts of the second and third day that lost level 2 eight times over.
    for (long long hour : {48, 51, 52, 67}) all.push_back({kNewYear + hour * kHour, 1});
    for (unsigned i = 0; i < 24; ++i) {
        all.push_back({kNewYear + (3 + 15 * i) * kDay + (i * 7 % 24) * kHour + i * 61, 2 + i * 7919});
    }
    return all;
}

using RoadFinishes = runnertest::RunnerFolder<::testing::TestWithParam<Start>>;

// The road's own lines that say how a battle ended and where the road stopped.
std::string endings(const std::string& out) {
    std::istringstream lines(out);
    std::string line, said;
    while (std::getline(lines, line)) {
        if (line.find(": battle ") != std::string::npos || line.find("road ends") != std::string::npos) {
            said += line + "\n";
        }
    }
    return said;
}

TEST_P(RoadFinishes, FromAnEmptyFolderTheRoadReachesItsEnd) {
    const Start start = GetParam();
    const runnertest::Outcome run =
        runCaptured({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "save", "--play", "road",
                     "--seed", std::to_string(start.seed), "--clock", std::to_string(start.clock)});
    EXPECT_EQ(run.status, 0) << "--clock " << start.clock << " --seed " << start.seed << ":\n"
                             << endings(run.out) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Starts, RoadFinishes, ::testing::ValuesIn(starts()),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return "clock" + std::to_string(info.param.clock) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
