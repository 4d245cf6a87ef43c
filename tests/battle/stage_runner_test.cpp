// The runner's --level: the boot runs, then the battle of that level opens as the briefing's go opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameRunner.h"
#include "app/RunnerOptions.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/AppDelegate.h"
#include "game/ProcessState.h"
#include "host/SimulatedHost.h"

namespace {

// Runs the whole game through its command-line options and looks at what is left in the director
// afterwards. SetUp makes a scratch save directory, clears process-wide state and registers a
// factory that installs the simulated host before the application is built. run() parses the
// arguments and hands them to runGame, whose return value the tests compare. TearDown undoes the
// global set-up, so one test's scene, clock or factory does not reach the next.
class StageRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/deadholm-runner-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        writable = std::string(pattern) + "/";
        eng::Director::reset();
        ProcessState::forgetAll();
        registerApplicationFactory([] {
            host::SimulatedHost::install();
            return std::unique_ptr<eng::Application>(new AppDelegate());
        });
    }
    void TearDown() override {
        eng::Director::reset();
        host::SimulatedHost::uninstall();
        ProcessState::forgetAll();
        eng::TestDriver::unpinClock();
        registerApplicationFactory(nullptr);
        std::filesystem::remove_all(writable);
    }
    int run(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--quiet",    "--resources", DEADHOLM_RESOURCES_DIR,
                                         "--writable", writable,      "--seed",
                                         "1",          "--clock",     "1768046400"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunnerOptions options;
        std::string error;
        EXPECT_TRUE(RunnerOptions::parse(args, options, error)) << error;
        return runGame(options);
    }
    std::string writable;
};

TEST_F(StageRunnerTest, LevelOpensItsBattleAfterTheBoot) {
    ASSERT_EQ(run({"--level", "2", "--frames", "400"}), 0);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    auto* battle = dynamic_cast<LayerGamePlay*>(scene->getChildByName("LayerGamePlay"));
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->game, nullptr);
    EXPECT_EQ(battle->game->level->levelId, 2);
    EXPECT_NE(battle->game->player, nullptr);
    EXPECT_TRUE(battle->game->started);
}

TEST_F(StageRunnerTest, LevelWithoutAMapIsAnError) {
    // The parser accepts 99, since run() expects parsing to succeed; the 2 comes from runGame.
    EXPECT_EQ(run({"--level", "99", "--frames", "400"}), 2) << "refused before the game runs";
    RunnerOptions options;
    std::string error;
    // 0 and 1001 are refused by the parser itself. The same options object serves the whole loop,
    // so a refused value must leave level at 0.
    for (const char* bad : {"0", "1001", "-2", "x"}) {
        EXPECT_FALSE(RunnerOptions::parse({"--level", bad}, options, error)) << bad;
        EXPECT_EQ(options.level, 0);
    }
}

}  // namespace
