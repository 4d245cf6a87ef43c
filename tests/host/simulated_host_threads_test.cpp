// Replies that the simulated host hands over from a thread of its own.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Log.h"
#include "host/HostClasses.h"
#include "host/NativeMethods.h"
#include "host/SimulatedHost.h"

namespace {

using host::SimulatedHost;

// Registers a native that records the id of the thread calling it, queues one reply per delivery
// kind and runs a single tick, then compares the recorded ids with the test's own thread.
TEST(SimulatedHostThreadsTest, AReplyForAnotherThreadReachesTheNativeFromThatThreadWithinTheTick) {
    eng::LogRecord::setEcho(false);
    SimulatedHost::install();
    std::mutex mutex;
    std::vector<std::thread::id> callers;
    host::NativeMethods::registerNative(host::kBridgeClass, host::kBridgeIncoming, host::kSigStringToVoid,
                                        [&](const host::HostArgs&) {
                                            // The two calls come from different threads, so the
                                            // shared vector is only touched under the lock.
                                            std::lock_guard<std::mutex> guard(mutex);
                                            callers.push_back(std::this_thread::get_id());
                                        });
    SimulatedHost::reply("away", eng::Value(), {1, SimulatedHost::Delivery::OtherThread});
    SimulatedHost::reply("here", eng::Value(), {1, SimulatedHost::Delivery::MainThread});
    SimulatedHost::tick();
    std::lock_guard<std::mutex> guard(mutex);
    // Nothing waits after the tick, so both calls must have finished before it returned; fewer
    // than two entries would make the indexing below invalid.
    ASSERT_EQ(callers.size(), 2u);
    EXPECT_NE(callers[0], std::this_thread::get_id());
    EXPECT_EQ(callers[1], std::this_thread::get_id());
    SimulatedHost::uninstall();
}

}  // namespace
