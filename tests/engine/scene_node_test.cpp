// The scene-graph node: tree look-ups, draw order, stage life, clean-up on removal and detaching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/platform/Director.h"
#include "engine/platform/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;

// Builds small node trees and steps Director frames by hand to check look-ups, draw order,
// entering and leaving the stage, and what happens to updates, actions, callbacks and listeners on
// removal. Tests about the tree alone work off stage; those about running nodes first call
// runScene(), because scheduled work only advances under a running scene. Probe nodes write their
// enter and exit events into the fixture's log. Objects made by create() are autoreleased, so a
// node that must outlast a frame needs a parent or a reference held by the test.
class SceneNodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
    // With this step, a MoveBy of 60 units in one second moves a node by 1 unit per frame, so
    // positions in the tests below count the frames in which the action ran.
    static void frame() { Director::getInstance()->mainLoop(1.0f / 60); }
    // The scene is on stage when this returns: children added straight afterwards enter without a
    // frame in between.
    static eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
    std::vector<std::string> log;  // outlives the scene, which exits in TearDown
};

// Records its stage handlers and counts its updates.
class Probe : public Node {
public:
    // The log is borrowed, not owned, and is written to again when the node exits, so it has to
    // outlive the node.
    static Probe* create(std::vector<std::string>* log, const std::string& name) {
        auto* p = new Probe();
        p->_log = log;
        p->setName(name);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        // Written before the base call, because Node::onEnter is what enters the children; a
        // parent is therefore logged ahead of them. onExit below keeps the same order.
        _log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        _log->push_back("exit " + getName());
        Node::onExit();
    }
    // Called only after scheduleUpdate() and while the node is on stage, so the count tells how
    // many frames reached it.
    void update(float) override { ++updates; }
    int updates = 0;

private:
    std::vector<std::string>* _log = nullptr;
};

TEST_F(SceneNodeTest, LooksUpDirectChildrenByNameAndTagIncludingTheEmptyName) {
    Node* root = Node::create();
    Node* named = Node::create();
    Node* unnamed = Node::create();
    Node* grandchild = Node::create();
    root->addChild(named, 0, "hud");
    // An integer third argument sets the tag and not the name, so this child keeps the empty name
    // that the look-up below finds.
    root->addChild(unnamed, 0, 7);
    named->addChild(grandchild, 0, "deep");

    EXPECT_EQ(root->getChildByName("hud"), named);
    EXPECT_EQ(root->getChildByName(""), unnamed);
    EXPECT_EQ(root->getChildByTag(7), unnamed);
    EXPECT_EQ(root->getChildByName("deep"), nullptr);  // direct children only
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    EXPECT_EQ(grandchild->getParent(), named);
    // No ancestor is a scene yet; once root joins one, the same call finds it two levels up.
    EXPECT_EQ(grandchild->getScene(), nullptr);

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(root);
    EXPECT_EQ(grandchild->getScene(), scene);
    EXPECT_EQ(scene->getScene(), scene);
}

TEST_F(SceneNodeTest, RefusesASecondParentAndCycles) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    // a is already above c through b, so accepting it would close the loop a, b, c, a.
    c->addChild(a);  // would make a cycle
    a->addChild(a);  // itself
    Node* other = Node::create();
    other->addChild(c);  // already has a parent
    a->addChild(nullptr);
    // Refused calls must leave both sides unchanged: a gains no parent, c stays with b, and
    // neither a nor other gains a child.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(c->getParent(), b);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(SceneNodeTest, DrawOrderSortsByZAndKeepsArrivalForEqualZ) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->addChild(a, 0);
    root->addChild(b, -1);
    root->addChild(c, 0);
    root->addChild(d, 1);
    // b comes first with z -1, then a and c share z 0 in the order they were added, then d with z
    // 1.
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{b, a, c, d}));
    a->setLocalZOrder(0);  // unchanged z keeps its place
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{b, a, c, d}));
    // Changing z counts as a new arrival at that level. Sorting by insertion order alone would put
    // a ahead of d again.
    a->setLocalZOrder(1);  // joins z 1 after d
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{b, c, d, a}));
    EXPECT_EQ(root->getChildren().at(0), a);  // the child list keeps insertion order
}

TEST_F(SceneNodeTest, VisitDrawsNegativeZThenSelfThenTheRestAndSkipsHiddenSubtrees) {
    // Records its name when drawn, so the vector ends up holding the order of the visit.
    struct Drawn : Node {
        static Drawn* make(std::vector<std::string>* out, const std::string& name) {
            auto* n = new Drawn();
            n->out = out;
            n->setName(name);
            n->autorelease();
            return n;
        }
        void draw(const eng::AffineTransform&) override { out->push_back(getName()); }
        std::vector<std::string>* out = nullptr;
    };
    std::vector<std::string> order;
    Drawn* root = Drawn::make(&order, "root");
    root->addChild(Drawn::make(&order, "front"), 2);
    root->addChild(Drawn::make(&order, "back"), -1);
    Drawn* hidden = Drawn::make(&order, "hidden");
    // This child is visible itself, so its absence from the result shows that a hidden parent cuts
    // off its whole subtree.
    hidden->addChild(Drawn::make(&order, "inHidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 1);
    root->addChild(Drawn::make(&order, "middle"), 0);
    root->visit(eng::AffineTransform::IDENTITY);
    // Root draws itself after the child with z -1 and before the one with z 0. The hidden node at
    // z 1 would have come between middle and front.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "middle", "front"}));
}

TEST_F(SceneNodeTest, AddingToARunningParentEntersBeforeAddChildReturns) {
    eng::Scene* scene = runScene();
    Probe* parent = Probe::create(&log, "parent");
    Probe* child = Probe::create(&log, "child");
    // The parent is still off stage, so attaching a child to it enters neither of them.
    parent->addChild(child);
    EXPECT_TRUE(log.empty());  // not on stage yet
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child"}));
    EXPECT_TRUE(child->isRunning());

    Probe* late = Probe::create(&log, "late");
    parent->addChild(late);
    EXPECT_EQ(log.back(), "enter late");
    EXPECT_TRUE(late->isRunning());

    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    // The parent logs first and then its children leave in order, child before late, which makes
    // late the last entry.
    EXPECT_EQ(log.back(), "exit late");
}

TEST_F(SceneNodeTest, OffStageNodesHoldTheirActionsAndUpdatesUntilTheyEnter) {
    eng::Scene* scene = runScene();
    // The node has no parent during the next two frames, so this reference is what keeps it alive
    // through them.
    eng::RefPtr<Probe> node(Probe::create(&log, "n"));  // off stage for a few frames
    node->scheduleUpdate();
    node->runAction(eng::MoveBy::create(1, Vec2(60, 0)));
    frame();
    frame();
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    scene->addChild(node.get());
    frame();
    // Frames spent off stage are not made up for: after three frames the count is 1 and the
    // position 1, not 3.
    EXPECT_EQ(node->updates, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);

    node->setVisible(false);  // hidden nodes keep running
    frame();
    EXPECT_EQ(node->updates, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);
}

TEST_F(SceneNodeTest, RemovalWithCleanupStopsTheWholeSubtree) {
    eng::Scene* scene = runScene();
    Probe* parent = Probe::create(&log, "parent");
    Probe* child = Probe::create(&log, "child");
    parent->addChild(child);
    scene->addChild(parent);
    int calls = 0, heard = 0;
    child->scheduleUpdate();
    child->schedule([&calls](float) { ++calls; }, "tick");
    child->runAction(eng::MoveBy::create(1, Vec2(60, 0)));
    // Held by the test so that the listener can still be asked whether it is registered after the
    // dispatcher has let go of it.
    eng::RefPtr<eng::EventListenerCustom> listener(
        eng::EventListenerCustom::create("ping", [&heard](eng::EventCustom*) { ++heard; }));
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), child);
    frame();
    // Proves that the work was running before the removal; otherwise the unchanged counts at the
    // end would say nothing.
    ASSERT_EQ(child->updates, 1);

    // Covers the gap between leaving the scene and joining it again, when no parent holds the
    // node. The release comes only after the scene owns it.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    // Being back on stage resumes paused work, so if the counts still do not grow, the work was
    // removed and not merely paused.
    scene->addChild(parent);  // back on stage, but cleaned
    parent->release();
    frame();
    scene->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(child->updates, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(listener->isRegistered());
    child->scheduleUpdate();  // a cleaned node can be scheduled again
    frame();
    EXPECT_EQ(child->updates, 2);
}

TEST_F(SceneNodeTest, RemovalWithoutCleanupPausesAndReentryResumes) {
    eng::Scene* scene = runScene();
    Probe* node = Probe::create(&log, "n");
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(eng::MoveBy::create(1, Vec2(60, 0)));
    frame();
    node->retain();
    // With false the update and the action stay attached and only pause, as the running-action
    // count of 1 below shows.
    node->removeFromParentAndCleanup(false);
    frame();
    EXPECT_EQ(node->updates, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    node->release();
    frame();
    EXPECT_EQ(node->updates, 2);
    // One unit from the frame before the removal and one from the frame after the return; the
    // frame off stage adds nothing.
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);
}

TEST_F(SceneNodeTest, ADetachedNodeSurvivesUntilTheFrameEndsSoItCanMove) {
    // Sets a flag owned by the test when destroyed, since the node itself cannot be asked once it
    // is gone.
    struct Mortal : Node {
        explicit Mortal(bool* dead) : dead(dead) {}
        ~Mortal() override { *dead = true; }
        bool* dead;
    };
    eng::Scene* scene = runScene();
    Node* from = Node::create();
    Node* to = Node::create();
    scene->addChild(from);
    scene->addChild(to);
    bool movedDead = false, droppedDead = false;
    auto* moved = new Mortal(&movedDead);
    auto* dropped = new Mortal(&droppedDead);
    from->addChild(moved);
    from->addChild(dropped);
    // new starts with one reference and addChild takes another; giving up the first leaves the
    // parent as the only owner.
    moved->release();
    dropped->release();

    moved->removeFromParent();
    dropped->removeFromParent();
    // Works without a retain because removal puts off the release to the end of the frame, by when
    // the new parent holds its own reference.
    to->addChild(moved);  // no retain by the caller
    EXPECT_FALSE(movedDead);
    EXPECT_FALSE(droppedDead);
    frame();
    EXPECT_FALSE(movedDead);
    // Nobody took this node before the frame ended, so the postponed release destroyed it.
    EXPECT_TRUE(droppedDead);
    EXPECT_EQ(moved->getParent(), to);
    moved->removeFromParent();  // dies while its flag is still in scope
    frame();
    EXPECT_TRUE(movedDead);
}

TEST_F(SceneNodeTest, RemoveAllChildrenAndByNameOrTag) {
    Node* root = Node::create();
    root->addChild(Node::create(), 0, "a");
    root->addChild(Node::create(), 0, 5);
    root->addChild(Node::create(), 0, "c");
    root->removeChildByName("a");
    root->removeChildByTag(5);
    // An unknown name removes nothing, so the child named "c" is the one left.
    root->removeChildByName("missing");
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren().at(0)->getName(), "c");
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(SceneNodeTest, UserObjectIsRetainedAndReplacedObjectsReleased) {
    Node* node = Node::create();
    auto* first = eng::BoxedInt::create(3);
    auto* second = eng::BoxedString::create("x");
    node->setUserObject(first);
    // One reference from creation and one held by the node. No frame runs in this test, so no
    // pending autorelease changes the count.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    node->setUserObject(second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(node->getUserObject(), second);
}

TEST_F(SceneNodeTest, ActionsByTagAndCounts) {
    eng::Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    auto* a = eng::DelayTime::create(1);
    auto* b = eng::DelayTime::create(1);
    a->setTag(232);
    b->setTag(232);
    node->runAction(a);
    node->runAction(b);
    node->runAction(eng::DelayTime::create(1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // Two actions share the tag, and the look-up returns the one started first; stopping by tag
    // below removes that same one, leaving b.
    EXPECT_EQ(node->getActionByTag(232), a);
    node->stopActionByTag(232);  // the first match only
    EXPECT_EQ(node->getActionByTag(232), b);
    node->stopAction(b);
    // What remains is the third delay, which has no tag and is not touched by the calls above.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

TEST_F(SceneNodeTest, KeyedCallbacksReplaceByKeyAndScheduleOnceFiresOnce) {
    eng::Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int first = 0, second = 0, once = 0;
    node->schedule([&first](float) { ++first; }, "k");
    // The same key replaces the first callback before any frame has run, so the first is expected
    // to stay at 0.
    node->schedule([&second](float) { ++second; }, "k");
    node->scheduleOnce([&once](float) { ++once; }, 0.05f, "once");
    // Ten frames are about 0.167 s, well past the 0.05 s delay, so a callback that repeated would
    // count more than one.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 10);
    EXPECT_EQ(once, 1);
    // A one-time callback gives up its key after it has fired.
    EXPECT_FALSE(node->isScheduled("once"));
    node->unschedule("k");
    frame();
    EXPECT_EQ(second, 10);
}

}  // namespace
