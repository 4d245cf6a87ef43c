// The frame loop against bad frame times, and a node that outlives its scene (a singleton layer that is
// cleaned up with every screen it sits on and added again to the next one).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefContainers.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/StageFixture.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;

class Counter : public Node {
public:
    static Counter* create() {
        auto* node = new Counter();
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = -1;
};

class DirectorEdgeTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        eng::LogRecord::clear();
        StageFixture::SetUp();
    }
};

// A host that hands in a broken frame time (a clock read gone wrong) must not poison every running
// action for good: the frame runs with dt 0 and the next good frames carry on.
TEST_F(DirectorEdgeTest, ABadFrameTimeCountsAsZero) {
    Counter* node = Counter::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(eng::MoveBy::create(0.1f, Vec2(60, 0)));
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -1.0f / 60};
    for (float dt : bad) {
        Director::getInstance()->mainLoop(dt);
        EXPECT_EQ(node->lastDt, 0.0f);
        EXPECT_EQ(Director::getInstance()->getDeltaTime(), 0.0f);
    }
    EXPECT_EQ(node->updates, 4);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_TRUE(eng::LogRecord::contains("taken as 0"));
    driver.step(6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The node keeps its own reference: each screen it sits on cleans it up when it goes, and the next
// screen adds it again and starts its update and actions afresh.
TEST_F(DirectorEdgeTest, ANodeKeptAcrossScenesRunsAgainWhenAddedAgain) {
    eng::RefPtr<Counter> machine(Counter::create());
    for (int screen = 0; screen < 3; ++screen) {
        SCOPED_TRACE(screen);
        eng::Scene* next = eng::Scene::create();
        Director::getInstance()->replaceScene(eng::TransitionFade::create(0.4f, next));
        driver.step();
        machine->updates = 0;
        next->addChild(machine.get());
        EXPECT_TRUE(machine->isRunning());
        machine->scheduleUpdate();
        int fired = 0;
        machine->runAction(eng::Sequence::create(eng::DelayTime::create(0.9f),
                                                 eng::CallFunc::create([&fired] { ++fired; })));
        driver.advance(0.9);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(machine->updates, 54);
        machine->runAction(eng::Sequence::create(eng::DelayTime::create(5), eng::CallFunc::create([] {
                                                     FAIL() << "a pending action outlived its screen";
                                                 })));
        machine->removeFromParent();  // the screen closes: with clean-up
        EXPECT_EQ(machine->getNumberOfRunningActions(), 0u);
    }
    const int updatesBefore = machine->updates;
    driver.advance(6);
    EXPECT_EQ(machine->updates, updatesBefore) << "off stage it stands still";
    EXPECT_EQ(machine->getReferenceCount(), 1u);
}

}  // namespace
