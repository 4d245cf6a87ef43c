// Soak of the front-end: seeded runs of random input (tests/support/RandomInput.h) on screens of three
// shapes, from the level map of a player some levels in, through whatever the touches open (pop-ups, the
// shop, the spin, briefings and the battles they start, the main menu, the story). Every frame must advance
// the director, and the save file must load after every run and in a new process.
//
// 24 runs of 40 s each; DEADHOLM_SOAK_SCREEN_RUNS=N plays N runs instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "engine/platform/Director.h"
#include "engine/testing/SceneDescription.h"
#include "screens/LayerSelectLevel.h"
#include "support/GameFixture.h"
#include "support/RandomInput.h"

namespace {

const int kDefaultRuns = 24;
const int kRunFrames = 40 * 60;

int runs() {
    if (const char* text = std::getenv("DEADHOLM_SOAK_SCREEN_RUNS")) {
        const int asked = std::atoi(text);
        if (asked > 0) return asked;
    }
    return kDefaultRuns;
}

class SoakScreensTest : public testsupport::GameFixture {};

TEST_F(SoakScreensTest, RandomInputOnTheScreensNeitherCrashesNorStallsNorLosesTheSave) {
    for (int run = 0; run < runs() && !HasFailure(); ++run) {
        const unsigned int seed = 7000u + static_cast<unsigned int>(run);
        newProcess();
        std::filesystem::remove(savePath());
        // Three levels done, funds for the shop, the spin and the pickers.
        earlierRun([] {
            SaveLoadData::saveTotalLevelComplete(3);
            SaveLoadData::savecurrentLevel(4);
            SaveLoadData::saveTotalCoin(20000);
            SaveLoadData::saveTotalMoney(30);
        });
        // One run in three on a 3:2 screen, one on a 4:3 screen (its own designer folder).
        const float sizes[3][2] = {{0, 0}, {960, 640}, {1024, 768}};
        bootGame(sizes[run % 3][0], sizes[run % 3][1]);
        LayerSelectLevel::create()->replaceScene();
        frames(30);
        eng::TestDriver::pinRandomSeed(seed);
        testsupport::RandomInput input(seed);
        input.touchChance = 120;
        eng::Director* director = eng::Director::getInstance();
        for (int n = 0; n < kRunFrames; ++n) {
            const unsigned long long total = director->getTotalFrames();
            frames(1);
            ASSERT_EQ(director->getTotalFrames(), total + 1)
                << "seed " << seed << " frame " << n << " (" << eng::describeRunningScene() << ")";
            input.step(driver);
        }
        input.releaseAll(driver);
        frames(60);
        if (std::getenv("DEADHOLM_SOAK_VERBOSE"))
            std::printf("  screens seed %u: %d touches, %d keys, %d replies, ends on %s\n", seed,
                        input.touches, input.keys, input.replies, eng::describeRunningScene().c_str());
        // As the next process finds it.
        SaveLoadData::saveAll();
        const std::size_t keys = SaveXml::LoadAll().size();
        newProcess();
        SaveLoadData::LoadAll();
        EXPECT_TRUE(SaveXml::getLastQuarantinePath().empty()) << "seed " << seed;
        EXPECT_EQ(SaveXml::LoadAll().size(), keys) << "seed " << seed;
        EXPECT_GT(keys, 0u) << "seed " << seed;
    }
}

}  // namespace
