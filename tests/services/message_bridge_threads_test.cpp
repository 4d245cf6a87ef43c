// Replies delivered on another thread run their handlers, and the services' callbacks, on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServiceTestSupport.h"
#include "services/RkAdsManager.h"

namespace {

using host::SimulatedHost;

// Checks that a reply arriving on another thread is only queued there and that its handler runs
// when the main thread drains eng::MainQueue. The first test steps that path by hand with tick and
// drain, the second floods it from a worker while the main thread changes the handler registry,
// and the third follows it up to a service's own callback. Each handler compares thread ids, so a
// direct call on the delivering thread would be caught.
class BridgeThreadsTest : public ServiceTest {};

TEST_F(BridgeThreadsTest, AReplyFromAnotherThreadWaitsForTheMainThreadQueue) {
    std::thread::id ranOn;
    int runs = 0;
    MessageBridge::addHandler("G", "r", [&](eng::Node*, const eng::Value& v) {
        ranOn = std::this_thread::get_id();
        runs += v.asInt();
    });
    // The 1 in the timing makes the reply due on the first tick.
    SimulatedHost::reply("r", eng::Value(1), {1, SimulatedHost::Delivery::OtherThread});
    SimulatedHost::tick();
    // The tick has delivered the reply, but it waits as one queue entry until drain.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(eng::MainQueue::pending(), 1u);
    eng::MainQueue::drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(BridgeThreadsTest, ManyRepliesFromAWorkerWhileTheMainThreadUsesTheRegistry) {
    constexpr int kReplies = 200;
    std::atomic<int> handled{0};
    std::atomic<bool> offMain{false};
    const std::thread::id mainId = std::this_thread::get_id();
    MessageBridge::addHandler("G", "r", [&](eng::Node*, const eng::Value&) {
        if (std::this_thread::get_id() != mainId) offMain = true;
        ++handled;
    });
    std::thread worker([] {
        for (int i = 0; i < kReplies; ++i) MessageBridge::receive(R"({"calling_method_name":"r"})");
    });
    for (int i = 0; i < kReplies; ++i) {
        // Names cycle through x0 to x6, and the removal runs three names ahead: at i = 4 it adds
        // x4 and removes x0. Early removals name handlers that were not added yet.
        MessageBridge::addHandler("Other", "x" + std::to_string(i % 7), [](eng::Node*, const eng::Value&) {});
        MessageBridge::removeHandler("Other", "x" + std::to_string((i + 3) % 7));
        MessageBridge::send("tick");
        eng::MainQueue::drain();
    }
    worker.join();
    // Replies queued after the loop's last drain still wait here, so the join has to come before
    // this drain for the count to reach 200.
    eng::MainQueue::drain();
    EXPECT_EQ(handled.load(), kReplies);
    EXPECT_FALSE(offMain.load());
}

TEST_F(BridgeThreadsTest, ARewardedVideoAnsweredFromAnotherThreadPaysOnTheMainThread) {
    SimulatedHost::setDefaultTiming({2, SimulatedHost::Delivery::OtherThread});
    std::thread::id paidOn;
    int paid = 0;
    RkAdsManager::getInstance()->showRewardAd([&](bool completed, int value) {
        paidOn = std::this_thread::get_id();
        if (completed) paid += value;
    });
    frames(1);
    EXPECT_EQ(paid, 0);
    frames(1);
    EXPECT_EQ(paid, 25);
    EXPECT_EQ(paidOn, std::this_thread::get_id());
    EXPECT_FALSE(registered("RkAdsManager", "showRewardAdComplete"));
}

}  // namespace
