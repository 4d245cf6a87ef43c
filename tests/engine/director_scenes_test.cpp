// Scene changes: at once or through the fade, when they take effect, and input during the fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/testing/TestDriver.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;

// A scene that logs its stage handlers and counts the updates of a child.
class StageScene : public eng::Scene {
public:
    // Calls init() itself because it doesn't go through Scene::create(). The update is scheduled
    // before the scene is on stage, yet the count stays at 0 until it runs there, which the tests
    // below rely on.
    static StageScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = new StageScene();
        s->init();
        s->log = log;
        s->name = name;
        s->autorelease();
        s->scheduleUpdate();
        return s;
    }
    // All three stage handlers call the base first and log afterwards, so an entry means that the
    // engine's part of that stage is complete.
    void onEnter() override {
        eng::Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        eng::Scene::onEnterTransitionDidFinish();
        log->push_back(name + " shown");
    }
    void onExit() override {
        eng::Scene::onExit();
        log->push_back(name + " exit");
    }
    void update(float) override { ++updates; }
    std::vector<std::string>* log = nullptr;
    std::string name;
    int updates = 0;
};

class DirectorScenesTest : public ::testing::Test {
protected:
    // Builds its own stage instead of using the shared fixture, so that the first scene logs its
    // handlers too. No frame has run when a test body starts.
    void SetUp() override {
        Director::reset();
        first = StageScene::create(&log, "first");
        hold = first;
        Director::getInstance()->runWithScene(first);
    }
    void TearDown() override { Director::reset(); }
    static Director* director() { return Director::getInstance(); }

    // Declared before the scene reference so that it is destroyed after it: a scene still held at
    // the end keeps a valid log pointer.
    std::vector<std::string> log;
    StageScene* first = nullptr;
    // Keeps the first scene alive after it has been replaced, so tests can still read its update
    // count and running state.
    eng::RefPtr<StageScene> hold;
    eng::TestDriver driver;
};

TEST_F(DirectorScenesTest, RunWithSceneShowsTheFirstSceneAtOnce) {
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first shown"}));
    EXPECT_EQ(director()->getRunningScene(), first);
}

TEST_F(DirectorScenesTest, ReplacingAtOnceTakesEffectFromTheNextFrame) {
    StageScene* second = StageScene::create(&log, "second");
    // The lambda below captures a plain pointer, which keeps nothing alive; this reference does.
    eng::RefPtr<StageScene> keep(second);
    first->runAction(eng::CallFunc::create([second] { Director::getInstance()->replaceScene(second); }));
    driver.step();  // asked during this frame's actions: the old scene still updates in it
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0);
    EXPECT_EQ(director()->getRunningScene(), second);
    // In a change at once the old scene exits before the new one enters. In a fade the new scene
    // enters first and the old one exits at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "first shown", "first exit", "second enter",
                                             "second shown"}));
    driver.step();
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 1);
}

TEST_F(DirectorScenesTest, TheFadeKeepsTheOutgoingSceneRunningUntilItEnds) {
    Node* mover = Node::create();
    first->addChild(mover);
    // Ten seconds is far longer than the fade, so the action is still pending when the scene
    // leaves, and the zero count checked later comes from the clean-up, not from the move
    // finishing.
    mover->runAction(eng::MoveBy::create(10, Vec2(600, 0)));
    StageScene* second = StageScene::create(&log, "second");
    director()->replaceScene(eng::TransitionFade::create(0.4f, second));
    log.clear();
    driver.step();  // the fade starts in this frame's scene-change step
    EXPECT_EQ(log, (std::vector<std::string>{"second enter"}));
    EXPECT_EQ(director()->getRunningScene(), second);
    ASSERT_NE(director()->getActiveTransition(), nullptr);
    EXPECT_EQ(director()->getActiveTransition()->getOutScene(), first);

    driver.step(23);
    // The start frame updated only the first scene, since the change comes after the updates: 1
    // and 0. The next 23 frames update both, giving 24 and 23. The fade lasts 0.4 s, or 24 frames
    // after its start, so one is still to go.
    EXPECT_EQ(first->updates, 24);
    EXPECT_EQ(second->updates, 23);
    EXPECT_NEAR(mover->getPositionX(), 24, 1e-3);  // one pixel a frame, every frame of the fade so far
    EXPECT_TRUE(first->isRunning());
    driver.step();  // 0.4 s after the start
    EXPECT_EQ(log, (std::vector<std::string>{"second enter", "first exit", "second shown"}));
    EXPECT_EQ(director()->getActiveTransition(), nullptr);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);  // cleaned up with its scene
    driver.step();
    // The fade's last frame still updated both scenes, making 25 and 24. This one updates only the
    // second, so both stand at 25.
    EXPECT_EQ(first->updates, 25);
    EXPECT_EQ(second->updates, 25);
}

TEST_F(DirectorScenesTest, TouchesAreIgnoredDuringTheFadeAndTouchesInProgressAreCancelled) {
    StageScene* second = StageScene::create(&log, "second");
    eng::RefPtr<StageScene> keep(second);  // frames pass before it is handed to the director
    std::vector<std::string> touches;
    // The name is captured by value because the parameter is gone once this helper returns, while
    // the list outlives the listeners' use of it. Both listeners claim the touch by returning
    // true, so its later end or cancel is reported to them.
    auto listen = [&touches](Node* node, const std::string& name) {
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&touches, name](eng::Touch*, eng::Event*) {
            touches.push_back(name + " began");
            return true;
        };
        l->onTouchCancelled = [&touches, name](eng::Touch*, eng::Event*) {
            touches.push_back(name + " cancelled");
        };
        l->onTouchEnded = [&touches, name](eng::Touch*, eng::Event*) { touches.push_back(name + " ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    };
    listen(first, "first");
    listen(second, "second");
    // The finger stays down, so the touch is still in progress when the fade starts and has to be
    // cancelled.
    driver.touchBegan(Vec2(1, 1));
    driver.step();
    director()->replaceScene(eng::TransitionFade::create(0.4f, second));
    driver.step();
    EXPECT_EQ(touches, (std::vector<std::string>{"first began", "first cancelled"}));
    driver.tapAt(Vec2(1, 1));
    EXPECT_EQ(touches.size(), 2u);
    driver.step(22);  // the fade is over
    // The second scene's listener was registered before the fade but hears its first touch only
    // now. The first scene's listener has left the stage with its scene and adds nothing.
    driver.tapAt(Vec2(1, 1));
    EXPECT_EQ(touches,
              (std::vector<std::string>{"first began", "first cancelled", "second began", "second ended"}));
}

TEST_F(DirectorScenesTest, TheLastRequestBeforeTheChangeWins) {
    StageScene* loser = StageScene::create(&log, "loser");
    eng::RefPtr<StageScene> keep(loser);
    StageScene* winner = StageScene::create(&log, "winner");
    director()->replaceScene(eng::TransitionFade::create(0.4f, loser));
    // Replaces the pending fade before any frame has applied it, so the losing scene never enters
    // and never updates. The extra reference lets the test inspect it after its request is
    // dropped.
    director()->replaceScene(winner);
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), winner);
    EXPECT_FALSE(loser->isRunning());
    EXPECT_EQ(loser->updates, 0);
}

TEST_F(DirectorScenesTest, AChangeDuringAFadeFinishesTheFadeFirst) {
    StageScene* second = StageScene::create(&log, "second");
    eng::RefPtr<StageScene> keep(second);
    director()->replaceScene(eng::TransitionFade::create(0.4f, second));
    // The fade starts in the first of these frames and has run for only 4 of its 24 when the next
    // request arrives.
    driver.step(5);
    StageScene* third = StageScene::create(&log, "third");
    log.clear();
    director()->replaceScene(eng::TransitionFade::create(0.4f, third));
    driver.step();
    // The running fade is cut short in the same step: its old scene exits and its new one is
    // reported as shown before the third scene enters, so at most two scenes take part in a fade.
    EXPECT_EQ(log, (std::vector<std::string>{"first exit", "second shown", "third enter"}));
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());  // the outgoing scene of the new fade
    EXPECT_EQ(director()->getActiveTransition()->getOutScene(), second);
}

TEST_F(DirectorScenesTest, FadeValuesAndBadRequests) {
    // A missing scene or a negative duration yields no transition object. A null request to the
    // director leaves no change pending.
    EXPECT_EQ(eng::TransitionFade::create(0.4f, nullptr), nullptr);
    EXPECT_EQ(eng::TransitionFade::create(-1, first), nullptr);
    director()->replaceScene(nullptr);
    EXPECT_FALSE(director()->isSceneChangePending());
    director()->replaceScene(first);  // already running: ignored when applied
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), first);

    StageScene* second = StageScene::create(&log, "second");
    director()->replaceScene(eng::TransitionFade::create(0.4f, second));
    driver.step();
    eng::TransitionFade* fade = director()->getActiveTransition();
    ASSERT_NE(fade, nullptr);
    // No fade time has passed in the start frame, so nothing is covered and the outgoing scene is
    // still the one shown.
    EXPECT_EQ(fade->fadeAlpha(), 0);
    EXPECT_FALSE(fade->showsInScene());
    // Twelve frames are 0.2 s, half of the 0.4 s fade: the cover is at its full 255, and this is
    // where the shown scene switches.
    driver.step(12);
    EXPECT_EQ(fade->fadeAlpha(), 255);
    EXPECT_TRUE(fade->showsInScene());
}

}  // namespace
