// The scheduler: the order of node updates, keyed timers with interval, delay and repeat, changes made while
// it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/platform/Scheduler.h"
#include "engine/scene/Node.h"
#include "support/StageFixture.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Scheduler;

// The tests schedule node updates and keyed timers, step whole frames, and compare either the log
// of names or the frame numbers at which the callbacks ran. A frame is 1/60 s, so the 0.1 s
// interval used here is six frames.
class SchedulerTest : public testsupport::StageFixture {
protected:
    std::vector<std::string> log;
};

class Named : public Node {
public:
    static Named* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = new Named();
        n->log = log;
        n->setName(name);
        n->autorelease();
        return n;
    }
    void update(float) override {
        log->push_back(getName());
        // The optional hook runs after the name is logged, inside the scheduler's update pass,
        // which lets a test change the schedule while it is being walked.
        if (onUpdate) onUpdate();
    }
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderThenTheKeyedCallbacks) {
    Named* a = Named::create(&log, "a");
    Named* b = Named::create(&log, "b");
    Named* c = Named::create(&log, "c");
    for (Node* n : {a, b, c}) scene->addChild(n);
    // Scheduled first but logged last: keyed callbacks run after all node updates. Among those, -1
    // goes ahead of the default priority, and a and c keep their scheduling order.
    a->schedule([this](float) { log.push_back("timer"); }, "t");
    a->scheduleUpdate();
    b->scheduleUpdateWithPriority(-1);
    c->scheduleUpdate();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "timer"}));
}

TEST_F(SchedulerTest, ChangesMadeDuringTheUpdatesApplyFromTheRightFrame) {
    Named* first = Named::create(&log, "first");
    Named* second = Named::create(&log, "second");
    Named* late = Named::create(&log, "late");
    for (Node* n : {first, second, late}) scene->addChild(n);
    first->onUpdate = [&] {
        second->unscheduleUpdate();            // not run any more, even in this frame
        late->scheduleUpdateWithPriority(-5);  // first runs in the next frame
        first->onUpdate = nullptr;
    };
    first->scheduleUpdate();
    second->scheduleUpdate();
    driver.step(2);
    // Frame one logs only "first": the second node was dropped before its turn, and the late one
    // waits despite its priority. Frame two puts "late" ahead because -5 sorts first.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late", "first"}));
}

TEST_F(SchedulerTest, TimersKeepIntervalDelayAndRepeatCount) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<unsigned long long> every, limited;
    std::vector<float> gaps;
    auto now = [] { return Director::getInstance()->getTotalFrames(); };
    // Frames are counted from here, so any that ran earlier don't shift the expected numbers.
    const auto start = now();
    node->schedule(
        [&](float dt) {
            every.push_back(now() - start);
            gaps.push_back(dt);
        },
        0.1f, "every");
    // The repeat count of 2 comes on top of the first call, making three. The first call comes
    // when the 0.5 s delay ends, at frame 30, without a further interval; the others follow at 36
    // and 42, and then the timer removes itself.
    node->schedule([&](float) { limited.push_back(now() - start); }, 0.1f, 2, 0.5f, "limited");
    driver.step(60);
    EXPECT_EQ(every, (std::vector<unsigned long long>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    for (float gap : gaps) EXPECT_NEAR(gap, 0.1f, 1e-4);
    EXPECT_EQ(limited, (std::vector<unsigned long long>{30, 36, 42}));
    EXPECT_FALSE(node->isScheduled("limited"));
    EXPECT_TRUE(node->isScheduled("every"));
}

TEST_F(SchedulerTest, PausedTargetsStandStill) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule([&calls](float) { ++calls; }, 0.1f, "t");
    driver.step(3);
    node->pause();
    // If paused time counted, these 30 frames alone would add five calls.
    driver.step(30);
    node->resume();
    driver.step(3);
    EXPECT_EQ(calls, 1);  // frames 1-3 and 34-36 make one interval
}

TEST_F(SchedulerTest, RefusesEmptyKeysAndCallbacks) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Only the address is used, as the identity that timers are filed under.
    int target = 0;
    scheduler->schedule([](float) {}, &target, 0, false, "");
    scheduler->schedule(nullptr, &target, 0, false, "k");
    EXPECT_FALSE(scheduler->isScheduled("", &target));
    EXPECT_FALSE(scheduler->isScheduled("k", &target));
}

}  // namespace
