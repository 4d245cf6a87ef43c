// The slot machine and its reels: the outcome rule and its draws in order, the strip's random turn, a reel
// told to stop while its target is above the window, settling on the 180-pixel grid, the window's clipping,
// and the log lines of a wrong reel number and of missing handlers.
#include <gtest/gtest.h>

#include "engine/effects/ClippingNode.h"
#include "engine/io/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "screens/spin_fixture.h"

namespace {

class SpinMachineTest : public spintest::SpinFixture {
protected:
    void SetUp() override {
        SpinFixture::SetUp();
        if (HasFatalFailure()) return;
        bootToMap();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/slotmachine.plist");
    }

    // A reel of the default size with the eleven symbols, on the running scene.
    RKSlot* makeReel() {
        RKSlot* reel = RKSlot::create(eng::Size(150, 360));
        for (int k = 1; k <= 11; ++k)
            reel->addItem(eng::Sprite::createWithSpriteFrameName("sm_item" + std::to_string(k) + ".png"));
        reel->addToLayer(runningScene());
        reels.pushBack(reel);
        return reel;
    }

    // Spins the reel frame by frame until it settles; the frames taken, or -1.
    static int spinUntilSettled(RKSlot* reel, int limit = 600) {
        for (int n = 1; n <= limit; ++n) {
            reel->spin(1.0f / 60);
            if (reel->isSettled()) return n;
        }
        return -1;
    }

    eng::Vector<RKSlot*> reels;
};

TEST_F(SpinMachineTest, TheOutcomeTakesItsDrawsInOrder) {
    struct Case {
        const char* what;
        std::vector<int> draws;
        int i1, i2, i3, winner, left;
    };
    const Case cases[] = {
        {"an even first draw: all on the second", {4, 19, 99}, 8, 8, 8, 8, 1},
        {"an odd first draw: the third and fourth", {1, 3, 4, 5, 99}, 3, 4, 5, -1, 1},
        {"an odd first draw, equal values", {3, 2, 13, 24}, 2, 2, 2, 2, 0},
        {"two of three equal", {5, 7, 7, 8}, 7, 7, 8, -1, 0},
    };
    RKSlotMachine* machine = RKSlotMachine::getInstance();
    machine->initMachine();
    for (int k = 1; k <= 11; ++k) machine->addItem("sm_item" + std::to_string(k) + ".png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.clear();
        script(c.draws);
        int i1 = -9, i2 = -9, i3 = -9;
        EXPECT_EQ(machine->drawOutcome(i1, i2, i3), c.winner);
        EXPECT_EQ((std::vector<int>{i1, i2, i3}), (std::vector<int>{c.i1, c.i2, c.i3}));
        EXPECT_EQ(static_cast<int>(queue.size()), c.left);
    }
}

TEST_F(SpinMachineTest, StartTurnsTheStripByWholePitchesOneDrawPerTest) {
    struct Case {
        std::vector<int> draws;
        int turns;
    };
    // A dropped draw, then the loop runs while its count stays below a fresh draw.
    const Case cases[] = {{{5, 0}, 0},
                          {{5, 1, 2, 3, 0}, 3},
                          {{5, 4, 1}, 1},
                          {{5, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 0}, 12}};
    RKSlot* reel = makeReel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        queue.clear();
        script(c.draws);
        reel->start();
        EXPECT_TRUE(queue.empty());
        std::vector<float> expected;
        for (int k = 0; k < 11; ++k) expected.push_back(((k - c.turns % 11 + 11) % 11) * 180.0f);
        EXPECT_EQ(placesOf(reel), expected);
    }
}

TEST_F(SpinMachineTest, AReelRunsDownUntilItsTargetPassesBelowThenSettlesOnTheGrid) {
    RKSlot* reel = makeReel();
    for (int target : {0, 4, 10}) {
        for (int runFrames : {0, 7, 31}) {
            SCOPED_TRACE("target " + std::to_string(target) + " after " + std::to_string(runFrames) +
                         " frames");
            script({5, 0});
            reel->start();
            for (int n = 0; n < runFrames; ++n) reel->spin(1.0f / 60);
            eng::LogRecord::clear();
            const int turnsBack = plays("sfx/sounds_spin_out.mp3");
            reel->stopAtItem(target, 0);
            reel->stopped();
            EXPECT_GT(spinUntilSettled(reel), 0);
            EXPECT_TRUE(settledOn(reel, target));
            EXPECT_EQ(plays("sfx/sounds_spin_out.mp3"), turnsBack + 1);
            EXPECT_TRUE(eng::LogRecord::contains("stop at " + std::to_string(target)));
            // Settled: further frames change nothing.
            const std::vector<float> places = placesOf(reel);
            reel->spin(1.0f / 60);
            EXPECT_EQ(placesOf(reel), places);
        }
    }
}

TEST_F(SpinMachineTest, TheReelShowsOnlyThroughItsWindow) {
    RKSlot* reel = makeReel();
    EXPECT_EQ(reel->root->getContentSize(), eng::Size(150, 360));
    EXPECT_EQ(reel->root->getColor(), eng::Color3B(255, 255, 255));
    auto* clipper = dynamic_cast<eng::ClippingNode*>(reel->root->getChildByTag(1));
    ASSERT_NE(clipper, nullptr);
    EXPECT_EQ(clipper, reel->clipper);
    EXPECT_NE(clipper->getStencil(), nullptr);
    EXPECT_EQ(clipper->getPosition(), eng::Vec2(75, 180));
    EXPECT_EQ(clipper->getContentSize(), eng::Size(150, 360));
    for (eng::Sprite* sprite : reel->items) {
        EXPECT_EQ(sprite->getParent(), clipper);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width * sprite->getScaleX(), 150);
    }
}

TEST_F(SpinMachineTest, AWrongReelNumberAndMissingHandlersAreLogged) {
    RKSlotMachine* machine = RKSlotMachine::getInstance();
    machine->initMachine();
    eng::LogRecord::clear();
    for (int number : {0, 4, -1}) machine->setSlotPosition(number, eng::Vec2(1, 2));
    EXPECT_TRUE(eng::LogRecord::contains("number slot is wrong"));
    EXPECT_EQ(machine->getSlot(1)->root->getPosition(), eng::Vec2(0, 100));
    machine->clearCallBacks();
    machine->rightCallBack();
    machine->wrongCallBack();
    EXPECT_TRUE(eng::LogRecord::contains("not set up for right call back"));
    EXPECT_TRUE(eng::LogRecord::contains("not set up for wrong call back"));
    // Without symbols a spin cannot be decided: stop does nothing.
    machine->stop();
    EXPECT_EQ(machine->winningSymbol, -1);
    EXPECT_EQ(machine->getSlot(1)->target, -1);
}

}  // namespace
