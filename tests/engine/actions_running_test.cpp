// Actions: end states and frame counts, sequencing, repeats, easing, and changes made during an action step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "support/StageFixture.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Vec2;

// Runs actions on nodes of a live scene and checks them by counting frames, at 60 to the second:
// an action of 0.5 s must finish in frame 30. A test takes a node from freshNode(), starts actions
// on it, lets the fixture's frames() step them, and then reads the node's state and its number of
// running actions. The first test goes through a table of actions one by one; the later ones look
// at values midway, at timing inside sequences, and at callbacks that start, stop or remove things
// while a step is under way.
class ActionRunTest : public testsupport::StageFixture {
protected:
    // The start is off the origin so that absolute and relative moves end differently: MoveBy (60,
    // -30) must end at (70, -20), while MoveTo ends at its own point. The scene owns the node, so
    // a test that removes it and still reads it must hold a reference.
    Node* freshNode() {
        Node* node = Node::create();
        node->setPosition(Vec2(10, 10));
        scene->addChild(node);
        return node;
    }
};

TEST_F(ActionRunTest, EndStatesAndFrameCounts) {
    struct Case {
        const char* name;
        // A factory, not a ready action: each action is made just before it is run, since an
        // unowned one made with the table might not outlive the frames of the cases before it.
        std::function<eng::Action*()> make;
        int frames;  // the frame in which the action finishes
        // Sets the state the action starts from, so it has to run before runAction.
        std::function<void(Node*)> before;
        std::function<void(Node*)> check;
    };
    auto nothing = [](Node*) {};
    const Case cases[] = {
        {"MoveTo", [] { return eng::MoveTo::create(0.5f, Vec2(100, 50)); }, 30, nothing,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 50)); }},
        {"MoveBy", [] { return eng::MoveBy::create(1, Vec2(60, -30)); }, 60, nothing,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(70, -20)); }},
        {"JumpTo lands on the point", [] { return eng::JumpTo::create(0.4f, Vec2(50, 0), 30, 2); }, 24,
         nothing, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 0)); }},
        {"RotateBy", [] { return eng::RotateBy::create(0.3f, 90); }, 18, nothing,
         [](Node* n) {
             // A plain rotation has to turn both skew angles alike; if only one followed, the node
             // would be sheared.
             EXPECT_FLOAT_EQ(n->getRotationSkewX(), 90);
             EXPECT_FLOAT_EQ(n->getRotationSkewY(), 90);
         }},
        {"ScaleTo pop-in from 5", [] { return eng::ScaleTo::create(0.1f, 1); }, 6,
         [](Node* n) { n->setScale(5); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1);
             EXPECT_EQ(n->getScaleY(), 1);
         }},
        {"ScaleTo x/y", [] { return eng::ScaleTo::create(0.2f, 2, -1); }, 12, nothing,
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 2);
             EXPECT_EQ(n->getScaleY(), -1);
         }},
        {"FadeIn from 0", [] { return eng::FadeIn::create(1); }, 60, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [] { return eng::FadeOut::create(0.7f); }, 42, nothing,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [] { return eng::FadeTo::create(0.5f, 128); }, 30, nothing,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
        {"DelayTime", [] { return eng::DelayTime::create(0.8f); }, 48, nothing,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 10)); }},
        {"Eased move",
         [] { return eng::EaseQuadraticActionOut::create(eng::MoveTo::create(1, Vec2(110, 10))); }, 60,
         nothing, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 10)); }},
        {"empty Sequence", [] { return eng::Sequence::create(); }, 1, nothing,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 10)); }},
        {"Sequence of moves",
         [] {
             // The parts run one after the other, 30 + 30 frames, and both offsets add to the
             // start: (10 + 10, 10 + 10).
             return eng::Sequence::create(eng::MoveBy::create(0.5f, Vec2(10, 0)),
                                          eng::MoveBy::create(0.5f, Vec2(0, 10)));
         },
         60, nothing, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(20, 20)); }},
        {"Spawn ends with its longest part",
         [] {
             return eng::Spawn::create(eng::MoveBy::create(1, Vec2(60, 0)), eng::RotateBy::create(0.5f, 45));
         },
         60, nothing,
         [](Node* n) {
             // The turn is over after 30 frames and must keep its 45 degrees while the move goes
             // on to frame 60.
             EXPECT_EQ(n->getPosition(), Vec2(70, 10));
             EXPECT_FLOAT_EQ(n->getRotation(), 45);
         }},
        {"Repeat adds relative moves",
         [] { return eng::Repeat::create(eng::MoveBy::create(0.1f, Vec2(5, 0)), 3); }, 18, nothing,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 25); }},
        {"Repeat zero times", [] { return eng::Repeat::create(eng::MoveBy::create(0.1f, Vec2(5, 0)), 0); }, 1,
         nothing, [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 10); }},
        {"RemoveSelf", [] { return eng::RemoveSelf::create(); }, 1, nothing,
         [](Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = freshNode();
        // RemoveSelf takes the node from the scene, its owner, yet the checks below still read it.
        eng::RefPtr<Node> hold(node);
        c.before(node);
        eng::Action* action = c.make();
        ASSERT_NE(action, nullptr);
        node->runAction(action);
        // Stopping one frame short pins the end from both sides: for 0.5 s the action still runs
        // after frame 29 and is gone after frame 30. With a count of 1 this steps nothing, so even
        // an empty Sequence counts as running until its first step.
        frames(c.frames - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished early";
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not finished";
        c.check(node);
    }
}

TEST_F(ActionRunTest, InBetweenValues) {
    Node* eased = freshNode();
    // Easing out maps t to 1 - (1 - t)^2, so a quarter of the time covers 0.4375 of the way: x is
    // 53.75, where an even move would be at 35.
    eased->runAction(eng::EaseQuadraticActionOut::create(eng::MoveTo::create(1, Vec2(110, 10))));
    Node* jumper = freshNode();
    // The target is the start point, so any change in y comes from the hops alone. With two hops
    // in one second, t = 0.25 is halfway through the first.
    jumper->runAction(eng::JumpTo::create(1, Vec2(10, 10), 30, 2));
    Node* fader = freshNode();
    fader->runAction(eng::FadeTo::create(1, 0));
    frames(15);  // t = 0.25
    EXPECT_NEAR(eased->getPositionX(), 10 + 100 * (1 - 0.75f * 0.75f), 1e-3);
    EXPECT_NEAR(jumper->getPositionY(), 10 + 30, 1e-3);  // top of the first hop
    EXPECT_EQ(fader->getOpacity(), 191);                 // 255 - 63.75, truncated
}

TEST_F(ActionRunTest, SequencePartsRunWhenTheirTimeComesAndNullPartsAreSkipped) {
    Node* node = freshNode();
    std::vector<unsigned long long> calls;
    auto mark = [&calls] { calls.push_back(Director::getInstance()->getTotalFrames()); };
    const unsigned long long start = Director::getInstance()->getTotalFrames();
    node->runAction(eng::Sequence::create(eng::CallFunc::create(mark), eng::DelayTime::create(1),
                                          eng::CallFunc::create(mark), eng::DelayTime::create(0.3f),
                                          eng::CallFunc::create(mark), nullptr));
    frames(80);
    // The first callback takes no time from the delay after it: 1 s ends in frame 60 and 0.3 s
    // more in frame 78, and each callback runs in the frame its delay ends. Frames 79 and 80 must
    // add no call.
    EXPECT_EQ(calls, (std::vector<unsigned long long>{start + 1, start + 60, start + 78}));
}

TEST_F(ActionRunTest, RepeatForeverKeepsItsRhythmUntilStoppedByTag) {
    Node* node = freshNode();
    int ticks = 0;
    eng::Action* forever = eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([&ticks] { ++ticks; })));
    forever->setTag(232);
    node->runAction(forever);
    frames(60);
    // A round is 6 frames, so 60 frames give 10 ticks. If the callback cost a frame of its own,
    // rounds would last 7 and only 8 ticks would fit.
    EXPECT_EQ(ticks, 10);
    node->stopActionByTag(232);
    // Long enough for two more ticks if the action were still running.
    frames(12);
    EXPECT_EQ(ticks, 10);
}

TEST_F(ActionRunTest, ActionsStartedDuringAStepFirstMoveInTheNextFrame) {
    Node* node = freshNode();
    node->runAction(eng::CallFunc::create([node] { node->runAction(eng::MoveBy::create(1, Vec2(60, 0))); }));
    frames(1);
    // The one action left is the new move; the callback that started it has already finished.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getPositionX(), 10);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 11);
}

TEST_F(ActionRunTest, RemovalInsideASequenceStopsTheRestAndOtherNodesGoOn) {
    Node* leaving = freshNode();
    eng::RefPtr<Node> keep(leaving);  // removed nodes die with the frame otherwise
    Node* staying = freshNode();
    bool after = false;
    leaving->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::RemoveSelf::create(),
                                             eng::CallFunc::create([&after] { after = true; })));
    // Started after the sequence on purpose: in frame 6 the removal comes first and this move has
    // made only 5 steps, 10 + 5 = 15. Started before it, the move would get a sixth step.
    leaving->runAction(eng::MoveBy::create(1, Vec2(60, 0)));
    staying->runAction(eng::MoveBy::create(1, Vec2(60, 0)));
    frames(10);
    EXPECT_FALSE(after);
    EXPECT_EQ(leaving->getParent(), nullptr);
    EXPECT_EQ(leaving->getNumberOfRunningActions(), 0u);  // cleaned up: its move stopped too
    EXPECT_FLOAT_EQ(leaving->getPositionX(), 15);         // removed in frame 6 before its move stepped
    EXPECT_FLOAT_EQ(staying->getPositionX(), 20);
}

TEST_F(ActionRunTest, ACallbackStoppingItsOwnNodesActionsIsSafe) {
    Node* node = freshNode();
    int later = 0;
    // The callback removes the very sequence that is being stepped, so the sequence must survive
    // its own removal and still not go on to its second part.
    node->runAction(eng::Sequence::create(eng::CallFunc::create([node] { node->stopAllActions(); }),
                                          eng::CallFunc::create([&later] { ++later; })));
    node->runAction(eng::CallFunc::create([&later] { ++later; }));
    frames(2);
    EXPECT_EQ(later, 0);  // the node's other action was removed before its turn in the same step
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionRunTest, CloneAndReverse) {
    Node* node = freshNode();
    // This sequence is never run itself, only its clone and its reverse, so no node keeps it alive
    // over the 60 frames between them.
    eng::RefPtr<eng::Sequence> there(
        eng::Sequence::create(eng::MoveBy::create(0.5f, Vec2(10, 0)), eng::RotateBy::create(0.5f, 30)));
    node->runAction(there->clone());
    frames(60);
    // The reverse undoes the parts last to first: from (20, 10) and 30 degrees it turns back, then
    // moves back.
    node->runAction(there->reverse());
    frames(60);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
    // An absolute move does not know where it would return to, so it has no reverse, and one such
    // part leaves the whole sequence without one.
    EXPECT_EQ(eng::MoveTo::create(1, Vec2::ZERO)->reverse(), nullptr);
    EXPECT_EQ(eng::Sequence::create(eng::MoveTo::create(1, Vec2::ZERO))->reverse(), nullptr);
    EXPECT_NE(dynamic_cast<eng::FadeOut*>(eng::FadeIn::create(1)->reverse()), nullptr);
}

// Creation answers a bad duration or a missing inner action with null. Wrappers pass this on, so a
// Repeat around an action that could not be made is null too.
TEST_F(ActionRunTest, BadArgumentsGiveNoAction) {
    EXPECT_EQ(eng::DelayTime::create(-1), nullptr);
    EXPECT_EQ(eng::MoveBy::create(NAN, Vec2::ZERO), nullptr);
    EXPECT_EQ(eng::CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(eng::Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(eng::RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(eng::EaseQuadraticActionOut::create(nullptr), nullptr);
}

// A frame-counting action of the kind timelines are: its own clock, never done.
class FrameCounter : public eng::Action {
public:
    static FrameCounter* create() {
        auto* a = new FrameCounter();
        a->autorelease();
        return a;
    }
    // A clone starts counting from 0; the count so far is not copied.
    FrameCounter* clone() const override { return create(); }
    // Never being done, it ends only when it is stopped or its node is cleaned up.
    bool isDone() const override { return false; }
    void step(float) override { ++frames; }
    int frames = 0;
};

TEST_F(ActionRunTest, SubclassesWithTheirOwnClockRunUntilTheirNodeIsCleanedUp) {
    Node* node = freshNode();
    FrameCounter* counter = FrameCounter::create();
    // The counter is read after the node has let go of it.
    eng::RefPtr<FrameCounter> hold(counter);
    node->runAction(counter);
    frames(5);
    EXPECT_EQ(counter->frames, 5);
    // Hiding a node does not pause its actions, so the count goes on to 10.
    node->setVisible(false);
    frames(5);
    EXPECT_EQ(counter->frames, 10);
    // Nothing here holds the node, so it must not be used after this line; the checks go through
    // the counter only.
    node->removeFromParent();
    frames(5);
    EXPECT_EQ(counter->frames, 10);
    // A held action must not keep pointing at a node that may be gone.
    EXPECT_EQ(counter->getTarget(), nullptr);
}

}  // namespace
