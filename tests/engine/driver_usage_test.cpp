// The test driver: frames and seconds, node paths, tapping nodes, the pinned clock and the random seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

namespace {

using eng::Director;
using eng::Node;
using eng::TestDriver;
using eng::Vec2;

// Tries out the test driver on a small scene: looking nodes up by path, tapping them, stepping
// frames, and pinning the clock and the random seed. The fixture builds the stage in order, with a
// view on a fresh director first and then a running scene, and the driver's static lookups start
// from that scene. The pinned clock and the seed are global state, so a test that changes them
// affects whatever runs after it in the same process.
class TestDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        eng::GLView* view = eng::GLView::create("Deadholm");
        view->setFrameSize(960, 640);
        view->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_WIDTH);
        Director::getInstance()->setOpenGLView(view);
        scene = eng::Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        Director::reset();
        // Done here as well as in the clock test, so that a test which stops early cannot leave
        // later ones on pinned time.
        TestDriver::unpinClock();
    }
    eng::Scene* scene = nullptr;
    TestDriver driver;
};

TEST_F(TestDriverTest, FindsNodesByPathsOfChildNames) {
    Node* layer = Node::create();
    Node* unnamed = Node::create();
    Node* game = Node::create();
    scene->addChild(layer, 1, "LayerGamePlay");
    layer->addChild(unnamed);
    unnamed->addChild(game, 0, "MainGame");
    // The empty path stands for the running scene itself, from which the other paths start.
    EXPECT_EQ(TestDriver::findNode(""), scene);
    EXPECT_EQ(TestDriver::findNode("LayerGamePlay"), layer);
    // The empty part between the two slashes matches the child without a name. The list form below
    // is the same path already split.
    EXPECT_EQ(TestDriver::findNode("LayerGamePlay//MainGame"), game);
    EXPECT_EQ(TestDriver::findNode(std::vector<std::string>{"LayerGamePlay", "", "MainGame"}), game);
    EXPECT_EQ(TestDriver::findNode("LayerGamePlay/Missing/MainGame"), nullptr);
}

TEST_F(TestDriverTest, TapsANodeAtItsWorldCentre) {
    Node* board = Node::create();
    board->setPosition(Vec2(100, 50));
    board->setScale(0.5f);
    scene->addChild(board, 0, "Board");
    Node* button = Node::create();
    button->setPosition(Vec2(200, 100));
    button->setContentSize(eng::Size(80, 40));
    board->addChild(button, 0, "buyBtn");
    std::vector<Vec2> began, ended;
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&began](eng::Touch* t, eng::Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    l->onTouchEnded = [&ended](eng::Touch* t, eng::Event*) { ended.push_back(t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);

    EXPECT_TRUE(driver.tap("Board/buyBtn"));
    EXPECT_FALSE(driver.tap("Board/sellBtn"));
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    // The button's centre is (200 + 40, 100 + 20) = (240, 120) in the board's space; the board's
    // scale of 0.5 and its offset of (100, 50) turn that into (220, 110) in the world.
    EXPECT_NEAR(began[0].x, 100 + (200 + 40) * 0.5f, 1e-3);
    EXPECT_NEAR(began[0].y, 50 + (100 + 20) * 0.5f, 1e-3);
    // Two frames in total for both calls, the tap that landed and the one whose node does not
    // exist.
    EXPECT_EQ(driver.getFramesStepped(), 2);
}

TEST_F(TestDriverTest, AdvancesWholeFramesForSeconds) {
    EXPECT_EQ(TestDriver::framesFor(1.0), 60);
    EXPECT_EQ(TestDriver::framesFor(0.4), 24);
    // A part of a frame still counts as one: 0.001 s is 0.06 of a frame at 60 a second. Zero and
    // negative times give no frames.
    EXPECT_EQ(TestDriver::framesFor(0.001), 1);
    EXPECT_EQ(TestDriver::framesFor(0), 0);
    EXPECT_EQ(TestDriver::framesFor(-3), 0);
    const auto before = Director::getInstance()->getTotalFrames();
    driver.advance(0.5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 30);
}

TEST_F(TestDriverTest, APinnedClockMovesOnlyWithTheFrames) {
    TestDriver::pinClock(86400.0 * 59 + 3600);  // 1970-03-01 01:00 UTC
    const double steady = eng::Clock::steady();
    EXPECT_DOUBLE_EQ(eng::Clock::now(), 86400.0 * 59 + 3600);
    // Sixty frames of 1/60 s add up to one second on the wall clock and the steady clock alike;
    // the tolerance covers the rounding of that sum.
    driver.step(60);
    EXPECT_NEAR(eng::Clock::now(), 86400.0 * 59 + 3601, 1e-4);
    EXPECT_NEAR(eng::Clock::steady() - steady, 1, 1e-4);
    const std::tm utc = eng::Clock::utcTime();
    // Days of the year count from 0, so 1 March follows 31 + 28 = 59 days.
    EXPECT_EQ(utc.tm_yday, 59);
    EXPECT_EQ(utc.tm_hour, 1);
    EXPECT_EQ(eng::Clock::time(), static_cast<std::time_t>(86400 * 59 + 3601));
    eng::Clock::advance(-5);  // refused
    EXPECT_NEAR(eng::Clock::now(), 86400.0 * 59 + 3601, 1e-4);

    TestDriver::unpinClock();
    // The pinned time was about 5.1 million seconds, so a clock that is still pinned cannot pass
    // this bound.
    EXPECT_GT(eng::Clock::now(), 1.5e9);  // the real wall clock again
}

TEST_F(TestDriverTest, APinnedSeedRepeatsTheSequence) {
    TestDriver::pinRandomSeed(7);
    // The declarators are evaluated from left to right, so a is the first number after seeding and
    // b the second. Any other call of rand() in between would shift the sequence.
    const int a = std::rand(), b = std::rand();
    TestDriver::pinRandomSeed(7);
    EXPECT_EQ(std::rand(), a);
    EXPECT_EQ(std::rand(), b);
}

}  // namespace
