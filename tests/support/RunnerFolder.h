// A test that starts the whole runner in this process (runDeadholm, as main does) in a temporary folder of
// its own, and reads what the run printed. Base is ::testing::Test or a ::testing::TestWithParam.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/io/Log.h"
#include "engine/testing/TestDriver.h"
#include "host/SimulatedHost.h"

namespace runnertest {

// A run's exit status and what it printed.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

template <class Base = ::testing::Test>
class RunnerFolder : public Base {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/deadholm-runner-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
    }
    void TearDown() override {
        forgetRunner();
        std::filesystem::remove_all(dir);
    }

    // What the runner leaves set after a run: the simulated host, the pinned clock, the log's echo.
    static void forgetRunner() {
        host::SimulatedHost::uninstall();
        eng::TestDriver::unpinClock();
        eng::LogRecord::setEcho(false);
    }

    // Runs the runner with these options and gives what it printed on each stream.
    static Outcome runCaptured(const std::vector<std::string>& args) {
        Outcome o;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        o.status = runDeadholm(args);
        o.err = ::testing::internal::GetCapturedStderr();
        o.out = ::testing::internal::GetCapturedStdout();
        return o;
    }

    std::string dir;  // the test's own folder, with a trailing '/'
};

}  // namespace runnertest
