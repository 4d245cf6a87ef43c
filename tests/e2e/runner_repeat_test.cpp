// The runner with a pinned seed and clock and a host script prints the same run twice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/GameApplication.h"
#include "app/GameRunner.h"
#include "engine/platform/Director.h"
#include "game/ProcessState.h"
#include "support/RunnerFolder.h"

namespace {

class RunnerRepeatTest : public runnertest::RunnerFolder<> {
protected:
    void TearDown() override {
        forget();
        RunnerFolder::TearDown();
    }
    // What one run leaves behind, forgotten as a new process would start.
    static void forget() {
        eng::Director::reset();
        ProcessState::forgetAll();
        forgetRunner();
    }
    // The scene reports of one run in a writable folder of its own.
    std::string run(const std::string& name, const RunnerOptions& base) {
        RunnerOptions options = base;
        options.writable = dir + name + "/";
        ::testing::internal::CaptureStdout();
        const int status = runGame(options);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        forget();
        return out;
    }
};

TEST_F(RunnerRepeatTest, TheSameSeedClockAndScriptPrintTheSameRun) {
    registerGame();
    const std::string script = dir + "replies.txt";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the runner reads it.
    std::ofstream(script) << "# nothing waits for this one\n90 ping {\"n\":1}\n";
    RunnerOptions options;
    options.resources = DEADHOLM_RESOURCES_DIR;
    options.frames = 240;
    options.hasSeed = true;
    options.seed = 7;
    options.hasClock = true;
    options.clockEpoch = 1768046400;
    options.hostScript = script;
    const std::string first = run("a", options);
    EXPECT_EQ(first.rfind("frame 1: eng::Scene [LayerWelcome]\n", 0), 0u) << first;
    EXPECT_NE(first.find("[LayerStory]"), std::string::npos) << first;
    EXPECT_EQ(run("b", options), first);

    options.hostScript = dir + "absent.txt";
    RunnerOptions bad = options;
    bad.writable = dir + "c/";
    // Called directly, because run() expects status 0.
    EXPECT_EQ(runGame(bad), 2);
}

}  // namespace
