// Release and removal paths: nodes, actions, scenes and widgets that remove or stop themselves from inside
// their own callbacks must neither crash nor leak, and must be gone once the frame ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/platform/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/WeakNodePtr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "support/StageFixture.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;

// Counts its own destruction and calls a hook from its per-frame update.
class Watched : public Node {
public:
    // The caller gets a pointer it does not own: unless something such as addChild retains the
    // node, it dies when the autorelease pool is next cleared. The counter must outlive the node,
    // because the destructor writes to it.
    static Watched* create(int* deaths) {
        auto* node = new Watched();
        node->_deaths = deaths;
        node->autorelease();
        return node;
    }
    ~Watched() override { ++*_deaths; }
    void update(float) override {
        ++updates;
        // The count goes up first, so a hook that reads updates already sees the current frame
        // included.
        if (onUpdate) onUpdate();
    }
    // Hooks capture their node as a raw pointer; a counted reference stored here would keep the
    // node alive for good.
    std::function<void()> onUpdate;
    int updates = 0;

private:
    int* _deaths = nullptr;
};

class ReleasePathTest : public testsupport::StageFixture {
protected:
    // Each test runs on a new fixture object and so starts at 0; a test that loops over cases has
    // to set it back itself.
    int deaths = 0;
};

// Every way the game's code runs on a node's behalf, each removing that node (with clean-up) from
// inside: the node is alive until the frame ends, then destroyed, and nothing of it runs again.
TEST_F(ReleasePathTest, ANodeRemovingItselfFromInsideItsOwnCallbacksDiesAtTheFrameEnd) {
    const char* kFile = R"({ "root": { "type": "Node" },
        "timeline": { "duration": 4, "clips": [ { "name": "out", "start": 0, "end": 2 } ] } })";
    struct Case {
        const char* name;
        std::function<void(Watched*, int* calls)> arm;  // makes the node remove itself later
    };
    const std::vector<Case> cases = {
        {"action callback in a sequence",
         [](Watched* n, int* calls) {
             // The move after the callback is unfinished work that has to be dropped when the
             // callback removes the node.
             n->runAction(eng::Sequence::create(eng::DelayTime::create(0.05f),
                                                eng::CallFunc::create([n, calls] {
                                                    ++*calls;
                                                    n->removeFromParent();
                                                }),
                                                eng::MoveBy::create(1, Vec2(100, 0))));
         }},
        {"remove-self inside a sequence",
         [](Watched* n, int* calls) {
             // The first callback counts before the removal. If the sequence went on after
             // RemoveSelf, the last callback would raise the count to 2.
             n->runAction(eng::Sequence::create(eng::CallFunc::create([calls] { ++*calls; }),
                                                eng::RemoveSelf::create(),
                                                eng::CallFunc::create([calls] { ++*calls; })));
         }},
        {"repeating action",
         [](Watched* n, int* calls) {
             // Left alone this would fire again and again, so a final count of 1 shows that the
             // repeat ended with the node.
             n->runAction(eng::RepeatForever::create(
                 eng::Sequence::create(eng::DelayTime::create(0.05f), eng::CallFunc::create([n, calls] {
                                           ++*calls;
                                           n->removeFromParent();
                                       }))));
         }},
        {"per-frame update",
         [](Watched* n, int* calls) {
             // The function being run is a member of the node it removes, so the node must stay
             // alive until the call returns.
             n->onUpdate = [n, calls] {
                 ++*calls;
                 n->removeFromParent();
             };
             n->scheduleUpdate();
         }},
        {"keyed schedule",
         [](Watched* n, int* calls) {
             n->schedule(
                 [n, calls](float) {
                     ++*calls;
                     n->removeFromParent();
                 },
                 0.05f, "tick");
         }},
        {"timeline end callback",
         [kFile](Watched* n, int* calls) {
             eng::Timeline* timeline =
                 eng::DesignerLoader::createTimelineFromData(std::string(kFile), "t.csb");
             // The timeline's callback holds the node as a raw pointer, so the timeline must not
             // call it once the node is gone.
             n->runAction(timeline);
             n->setUserObject(timeline);  // dies with the node
             timeline->setLastFrameCallFunc([n, calls] {
                 ++*calls;
                 n->removeFromParent();
             });
             timeline->play("out", true);
         }},
        {"custom event listener",
         [](Watched* n, int* calls) {
             auto* l = eng::EventListenerCustom::create("boom", [n, calls](eng::EventCustom*) {
                 ++*calls;
                 n->removeFromParent();
             });
             // The listener is tied to the node, so removing the node has to unregister it; the
             // listener count checked below would otherwise stay above 0.
             dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
             // The node raises the event from its own action, so the removal happens inside a
             // dispatch that itself runs inside an action step.
             n->runAction(eng::RepeatForever::create(eng::Sequence::create(
                 eng::DelayTime::create(0.05f),
                 eng::CallFunc::create([] { dispatcher()->dispatchCustomEvent("boom"); }))));
         }},
        {"key listener",
         [](Watched* n, int* calls) {
             auto* l = eng::EventListenerKeyboard::create();
             l->onKeyReleased = [n, calls](eng::EventKeyboard::KeyCode, eng::Event*) {
                 ++*calls;
                 n->removeFromParent();
             };
             dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
             // Two releases are queued on purpose: the first removes the node, and the second must
             // then find no listener, or the count would reach 2.
             dispatcher()->queueKey(eng::EventKeyboard::KeyCode::KEY_BACK, false);
             dispatcher()->queueKey(eng::EventKeyboard::KeyCode::KEY_BACK, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deaths = 0;
        int calls = 0;
        Watched* node = Watched::create(&deaths);
        // From here the scene's reference keeps the node alive, and removal gives that reference
        // up.
        scene->addChild(node);
        c.arm(node, &calls);
        // Waits at most 30 frames and stops after the frame in which the callback first ran.
        for (int frame = 0; frame < 30 && calls == 0; ++frame) {
            driver.step();
            // Both numbers are 0 while waiting and both are 1 after the frame of the removal, so
            // one comparison covers each frame.
            EXPECT_EQ(deaths, calls) << "the removed node is released when its frame ends, not before";
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(deaths, 1);
        // Gives any leftover repeat, schedule or timeline time to fire again.
        driver.step(30);
        EXPECT_EQ(calls, 1) << "nothing of the node runs after its removal";
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    }
    // A listener left behind would run here with a pointer to a destroyed node.
    dispatcher()->dispatchCustomEvent("boom");  // nobody listens any more
}

TEST_F(ReleasePathTest, ANodeRemovingItsParentFromInsideItsCallbackTakesTheWholeBranch) {
    // All three nodes share one counter, so 3 deaths mean that the whole branch is gone.
    Watched* parent = Watched::create(&deaths);
    Watched* child = Watched::create(&deaths);
    Watched* sibling = Watched::create(&deaths);
    scene->addChild(parent);
    parent->addChild(child);
    parent->addChild(sibling);
    int childUpdates = 0, siblingUpdates = 0;
    // The test relies on the child updating before its sibling, so the child is scheduled first.
    child->scheduleUpdate();
    sibling->scheduleUpdate();  // would update after the removal in the same frame
    child->onUpdate = [parent, &childUpdates] {
        ++childUpdates;
        parent->removeFromParent();
    };
    sibling->onUpdate = [&siblingUpdates] { ++siblingUpdates; };
    driver.step();
    EXPECT_EQ(childUpdates, 1);
    EXPECT_EQ(siblingUpdates, 0) << "the clean-up unscheduled the rest of the branch at once";
    EXPECT_EQ(deaths, 3);
    // The count must stay at 3: a second release of the same node would show up here.
    driver.step(5);
    EXPECT_EQ(deaths, 3);
}

// Holders that must not own a node (it owns them) learn of its death instead of keeping a dangling pointer.
TEST_F(ReleasePathTest, WeakNodePointersTurnNullWhenTheirNodeDies) {
    Node* first = Node::create();
    Node* second = Node::create();
    // Nothing else retains the second node, so this reference is what carries it past the clearing
    // of the pool.
    eng::RefPtr<Node> keepSecond(second);
    eng::WeakNodePtr a(first);
    eng::WeakNodePtr copy(a);
    eng::WeakNodePtr assigned;
    assigned = copy;
    eng::WeakNodePtr moved(first);
    // Assigning a node must also end the watch on the previous one, or the first node's death
    // would reset this pointer.
    moved = second;  // no longer watches the first node
    {
        // Leaving the block destroys the pointer while its node still lives, so it has to take
        // itself off the node's list of watchers.
        eng::WeakNodePtr scoped(first);  // gone before the node: must not be written to later
    }
    // The pool held the only reference to the first node; clearing it directly avoids having to
    // run a frame.
    eng::AutoreleasePool::getInstance()->clear();  // the first node dies
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(assigned.get(), nullptr);
    EXPECT_EQ(moved.get(), second);
    // The pool's reference went with the clearing above, so this one is the last and the second
    // node dies here.
    keepSecond.reset();
    EXPECT_FALSE(moved);
}

TEST_F(ReleasePathTest, AnActionStoppingItselfOrEveryActionOfItsNodeIsSafe) {
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    // A repeating action that stops itself by tag on its third round.
    auto* repeat = eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(1.0f / 60), eng::CallFunc::create([node, &ticks] {
                                  // The stop arrives while the action with this tag is in the
                                  // middle of its own step.
                                  if (++ticks == 3) node->stopActionByTag(7);
                              })));
    // The tag goes on the outer repeat, so stopping by tag ends the whole loop and not just one of
    // its steps.
    repeat->setTag(7);
    node->runAction(repeat);
    driver.step(10);
    // Any round run after the stop would have pushed the count past 3.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A callback that stops everything on its node and starts a fresh action in its place.
    int restarted = 0;
    node->runAction(
        eng::Sequence::create(eng::CallFunc::create([node, &restarted] {
                                  // This also stops the sequence that is running this callback, so
                                  // the next callback in it must not run. The fresh action is
                                  // started afterwards; started before, it would be stopped too.
                                  node->stopAllActions();
                                  node->runAction(eng::CallFunc::create([&restarted] { ++restarted; }));
                              }),
                              eng::CallFunc::create([] { FAIL() << "stopped before its turn"; })));
    driver.step();
    EXPECT_EQ(restarted, 0) << "an action started during a step first runs in the next frame";
    driver.step();
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A scene change asked for inside an update takes effect in the scene-change step: every update of the
// frame still runs on the old scene, which is then released; a second request in the frame wins.
TEST_F(ReleasePathTest, ReplacingTheSceneFromInsideAnUpdateAppliesAfterTheUpdates) {
    int sceneDeaths = 0, earlyUpdates = 0, lateUpdates = 0;
    Watched* early = Watched::create(&deaths);
    Watched* late = Watched::create(&deaths);
    scene->addChild(early);
    scene->addChild(late);
    early->scheduleUpdate();
    late->scheduleUpdate();
    eng::Scene* loser = eng::Scene::create();
    eng::Scene* winner = eng::Scene::create();
    // Keeps the losing scene alive past the frame, so that it can still be asked below whether it
    // runs.
    eng::RefPtr<eng::Scene> keepLoser(loser);
    // This node has its own counter, which keeps deaths in the new scene apart from those in the
    // old one.
    Watched* probe = Watched::create(&sceneDeaths);
    winner->addChild(probe);
    early->onUpdate = [loser, winner, &earlyUpdates] {
        ++earlyUpdates;
        // This request is replaced by the next one before the scene-change step, so its fade never
        // starts.
        Director::getInstance()->replaceScene(eng::TransitionFade::create(0.4f, loser));
        Director::getInstance()->replaceScene(winner);
    };
    late->onUpdate = [&lateUpdates] { ++lateUpdates; };
    scene = nullptr;  // the director holds the only reference
    driver.step();
    EXPECT_EQ(earlyUpdates, 1);
    EXPECT_EQ(lateUpdates, 1) << "updates after the request still run in the same frame";
    // The winner is in place without a fade, since the transition belonged to the request that was
    // dropped.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), winner);
    EXPECT_EQ(deaths, 2) << "the old scene and its nodes are released when the frame ends";
    EXPECT_FALSE(loser->isRunning());
    EXPECT_TRUE(probe->isRunning());
    // One more frame shows that the director's reference, and not the pool, keeps the new scene
    // alive.
    driver.step();
    EXPECT_EQ(sceneDeaths, 0);
}

TEST_F(ReleasePathTest, ReplacingTheSceneFromATouchOrDuringAFadeIsSafe) {
    Watched* tapped = Watched::create(&deaths);
    scene->addChild(tapped);
    auto* l = eng::EventListenerTouchOneByOne::create();
    // Claims the touch, so that its end is delivered to this listener as well.
    l->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    l->onTouchEnded = [](eng::Touch*, eng::Event*) {
        Director::getInstance()->replaceScene(eng::TransitionFade::create(0.4f, eng::Scene::create()));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, tapped);
    // The scene is about to be replaced and released, so the fixture must not go on holding it.
    scene = nullptr;
    driver.tapAt(Vec2(10, 10));
    // The steps below rely on a fade being under way, so the test stops here if there is none.
    ASSERT_NE(Director::getInstance()->getActiveTransition(), nullptr);
    EXPECT_EQ(deaths, 0) << "the outgoing scene runs on during the fade";
    // A change asked for during the fade, from an update of the incoming scene.
    Watched* incoming = Watched::create(&deaths);
    // During the fade the running scene is already the incoming one.
    Director::getInstance()->getRunningScene()->addChild(incoming);
    incoming->scheduleUpdate();
    incoming->onUpdate = [incoming] {
        // Testing for exactly 3 makes the request once, while the 0.4 second fade is still going
        // on.
        if (incoming->updates == 3) Director::getInstance()->replaceScene(eng::Scene::create());
    };
    // The third step runs the third update and also applies the change requested in it.
    driver.step(3);
    EXPECT_EQ(Director::getInstance()->getActiveTransition(), nullptr) << "the new change finished the fade";
    // One death is the tapped node in the first scene, the other is the node added to the scene
    // that was fading in.
    EXPECT_EQ(deaths, 2) << "both earlier scenes are gone";
    // Lets the time of the interrupted fade run out, to show that its end does nothing more.
    driver.step(30);
    EXPECT_EQ(deaths, 2);
}

// A widget whose own touch callback removes it (or the overlay it sits on) stays usable for the rest of
// that call, is destroyed at the frame end, and the next tap reaches what lies beneath.
TEST_F(ReleasePathTest, AWidgetDestroyedInsideItsOwnTouchCallback) {
    using eng::ui::TouchEventType;
    struct Case {
        const char* name;
        // The touch event at which the action below is carried out.
        TouchEventType phase;
        std::function<void(eng::ui::Button*)> act;
    };
    const std::vector<Case> cases = {
        {"overlay removed on ended", TouchEventType::ENDED,
         [](eng::ui::Button* b) { b->getParent()->removeFromParent(); }},
        {"button removed on began", TouchEventType::BEGAN, [](eng::ui::Button* b) { b->removeFromParent(); }},
        {"touch switched off, then removed", TouchEventType::ENDED,
         [](eng::ui::Button* b) {
             // Switching touch off already detaches the button from touch handling, so the removal
             // that follows must cope with that having been done.
             b->setTouchEnabled(false);
             b->removeFromParentAndCleanup(true);
         }},
        {"callback replaced, then overlay removed", TouchEventType::ENDED,
         [](eng::ui::Button* b) {
             // Clears the very callback that is running, so the function has to stay alive until
             // it returns.
             b->addTouchEventListener(nullptr);
             b->getParent()->removeFromParent();
         }},
    };
    auto* beneath = eng::EventListenerTouchOneByOne::create();
    int beneathTouches = 0;
    // The count is raised before it is compared, so the result is true and the touch is both
    // counted and claimed.
    beneath->onTouchBegan = [&beneathTouches](eng::Touch*, eng::Event*) { return ++beneathTouches > 0; };
    // This listener stays for all the cases, which is why one remaining listener is expected at
    // the end of each round.
    dispatcher()->addEventListenerWithSceneGraphPriority(beneath, scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beneathTouches = 0;
        int overlayDeaths = 0;
        Watched* overlay = Watched::create(&overlayDeaths);
        // The higher order places the overlay above the scene's own listener, so the button is
        // offered the touch first.
        scene->addChild(overlay, 2);
        eng::ui::Button* button = eng::ui::Button::create();
        // Makes the button keep the size set on the next line instead of fitting itself to its
        // content; it has no image here.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(eng::Size(100, 50));
        button->setPosition(Vec2(200, 200));
        overlay->addChild(button);
        int clicks = 0;
        std::vector<TouchEventType> phases;
        // The captured list and case outlive the button, which is gone before the round ends.
        button->addTouchEventListener([&phases, &c](eng::Ref* sender, TouchEventType type) {
            // Recorded before the action runs, so the phase that removes the button is in the list
            // too.
            phases.push_back(type);
            if (type == c.phase) c.act(static_cast<eng::ui::Button*>(sender));
        });
        button->addClickEventListener([&clicks](eng::Ref*) { ++clicks; });
        driver.tapAt(Vec2(200, 200));
        // Guards the call to back() below, which needs at least one entry.
        ASSERT_FALSE(phases.empty());
        // For the button removed on began, the list must end with BEGAN although the tap goes on
        // to its release.
        EXPECT_EQ(phases.back(), c.phase) << "nothing reaches the widget after it left the stage";
        EXPECT_EQ(beneathTouches, 0) << "the widget swallowed its tap";
        // Where the callback removed the overlay, it has died by now and its pointer must not be
        // used. In the two cases that remove only the button, it is still in the scene and is
        // taken out here.
        if (overlayDeaths == 0) overlay->removeFromParent();  // only the button went
        driver.step();
        EXPECT_EQ(overlayDeaths, 1);
        EXPECT_EQ(dispatcher()->getListenerCount(), 1u) << "only the scene's own listener is left";
        // Taps the same point again; with the overlay gone, the touch has to reach the scene's
        // listener.
        driver.tapAt(Vec2(200, 200));
        EXPECT_EQ(beneathTouches, 1);
    }
}

}  // namespace
