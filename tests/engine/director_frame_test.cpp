// The director's frame: the order of its steps, the main-thread queue, pause, stop and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/base/MainQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "support/StageFixture.h"

namespace {

using eng::Director;
using eng::Node;

// The tests register callbacks that append a word to one shared log from different steps of a
// frame, step the driver, then compare the whole log, so a missing, extra or misplaced entry
// fails. The helper nodes and the scene keep a plain pointer to this log and own nothing of it, so
// it has to outlive them.
class DirectorFrameTest : public testsupport::StageFixture {
protected:
    std::vector<std::string> log;
};

class Updating : public Node {
public:
    // Sets the log before returning, because update() uses it without a check. The new node's only
    // reference belongs to the pool, so a test adds it to the scene before the next frame drains
    // that pool.
    static Updating* create(std::vector<std::string>* log) {
        auto* n = new Updating();
        n->log = log;
        n->autorelease();
        return n;
    }
    void update(float) override { log->push_back("update"); }
    std::vector<std::string>* log = nullptr;
};

class EnteringScene : public eng::Scene {
public:
    static EnteringScene* create(std::vector<std::string>* log) {
        auto* s = new EnteringScene();
        s->init();
        s->log = log;
        s->autorelease();
        return s;
    }
    // The base handler runs first, so the entry is written once the engine's own enter work is
    // done.
    void onEnter() override {
        eng::Scene::onEnter();
        log->push_back("scene");
    }
    std::vector<std::string>* log = nullptr;
};

// The pool holds the only reference, so the destructor's entry marks the moment in the frame when
// the pool is drained.
struct Pooled : eng::Ref {
    explicit Pooled(std::vector<std::string>* log) : log(log) {}
    ~Pooled() override { log->push_back("pool"); }
    std::vector<std::string>* log;
};

// The set-up order differs on purpose from the expected one: the queue entry is posted after the
// action, the update and the touch are arranged, yet comes out first. The order therefore comes
// from the frame, not from registration.
TEST_F(DirectorFrameTest, StepsRunInTheDocumentedOrder) {
    Updating* node = Updating::create(&log);
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(eng::CallFunc::create([this] { log.push_back("action"); }));
    auto* touch = eng::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](eng::Touch*, eng::Event*) {
        log.push_back("input");
        return false;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, node);
    driver.touchBegan(eng::Vec2(1, 1));
    eng::MainQueue::post([this] { log.push_back("queue"); });
    // This only records a request. The old scene stays until the scene-change step, which is why
    // its node still logs "action" and "update" before "scene".
    Director::getInstance()->replaceScene(EnteringScene::create(&log));
    (new Pooled(&log))->autorelease();
    Director::getInstance()->addDrawHook([this] { log.push_back("draw"); });

    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "input", "action", "update", "scene", "pool", "draw"}));
}

TEST_F(DirectorFrameTest, WorkPostedDuringAFrameRunsFirstInTheNext) {
    Updating* node = Updating::create(&log);
    scene->addChild(node);
    node->scheduleUpdate();
    // The action fires after the first frame's queue step has passed, so its post waits: frame one
    // logs "update", frame two "posted" and then "update".
    node->runAction(
        eng::CallFunc::create([this] { eng::MainQueue::post([this] { log.push_back("posted"); }); }));
    driver.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "posted", "update"}));
}

TEST_F(DirectorFrameTest, PauseHoldsActionsAndUpdatesButNotTheQueue) {
    Updating* node = Updating::create(&log);
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(eng::CallFunc::create([this] { log.push_back("action"); }));
    Director::getInstance()->pause();
    eng::MainQueue::post([this] { log.push_back("queue"); });
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"queue"}));
    // The pause held the action back without dropping it, so it fires in the first frame after the
    // resume. "queue" isn't logged again, as posted work runs once.
    Director::getInstance()->resume();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "action", "update"}));
}

TEST_F(DirectorFrameTest, AStoppedAnimationRunsNoFrameAtAll) {
    Updating* node = Updating::create(&log);
    scene->addChild(node);
    node->scheduleUpdate();
    Director* director = Director::getInstance();
    const auto before = director->getTotalFrames();
    // Unlike pause(), this holds the main queue too. The posted work survives three skipped steps
    // and runs in the first frame after the restart, and the frame count rises by one, not four.
    director->stopAnimation();
    eng::MainQueue::post([this] { log.push_back("queue"); });
    driver.step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director->getTotalFrames(), before);
    director->startAnimation();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"queue", "update"}));
    EXPECT_EQ(director->getTotalFrames(), before + 1);
}

TEST_F(DirectorFrameTest, EndTakesTheSceneOffStageAndStopsTheLoop) {
    eng::RefPtr<Node> node(Node::create());  // outlives the dropped scene
    scene->addChild(node.get());
    Director* director = Director::getInstance();
    director->end();
    EXPECT_TRUE(node->isRunning());  // carried out in the frame's scene-change step
    driver.step();
    EXPECT_FALSE(node->isRunning());
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // Once the director has ended, further steps don't count as frames.
    const auto frames = director->getTotalFrames();
    driver.step();
    EXPECT_EQ(director->getTotalFrames(), frames);
}

TEST_F(DirectorFrameTest, DrawHooksCanBeRemovedAndRefusedValuesAreKept) {
    Director* director = Director::getInstance();
    int draws = 0;
    const int id = director->addDrawHook([&draws] { ++draws; });
    driver.step();
    director->removeDrawHook(id);
    driver.step();
    EXPECT_EQ(draws, 1);
    director->setAnimationInterval(1.0 / 30);
    // Zero and negative intervals are refused and leave the last good value, here 1/30, in place.
    director->setAnimationInterval(0);
    director->setAnimationInterval(-1);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
}

}  // namespace
