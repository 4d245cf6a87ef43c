// Timelines that outlive the node they animate, and steps far larger than a frame.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/RefContainers.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "support/StageFixture.h"

namespace {

using eng::DesignerLoader;
using eng::Node;
using eng::Timeline;

const char* kFile = R"({
  "root": { "type": "Node", "name": "popup", "children": [ { "type": "Node", "name": "board" } ] },
  "timeline": {
    "duration": 40,
    "clips": [ { "name": "in", "start": 0, "end": 20 }, { "name": "out", "start": 20, "end": 40 } ],
    "tracks": [ { "path": "board", "property": "position",
                  "frames": [ { "frame": 0, "value": [0, -400] }, { "frame": 20, "value": [0, 0] },
                              { "frame": 40, "value": [0, -400] } ] } ]
  }
})";

class TimelineLifetimeTest : public testsupport::StageFixture {
protected:
    static Node* build() { return DesignerLoader::createNodeFromData(std::string(kFile), "popup.csb"); }
    static Timeline* timeline() {
        return DesignerLoader::createTimelineFromData(std::string(kFile), "popup.csb");
    }
};

// A screen that holds a timeline (not as the node's user object) may still call it after the node it
// animated is gone: the tracks then animate nothing, and playing, callbacks and clip look-ups go on.
TEST_F(TimelineLifetimeTest, ATimelineOutlivingItsNodeKeepsPlayingWithoutTouchingIt) {
    eng::RefPtr<Timeline> held(timeline());
    Node* popup = build();
    scene->addChild(popup);
    popup->runAction(held.get());
    held->play("in", false);
    driver.step(20);
    EXPECT_EQ(popup->getChildByName("board")->getPositionY(), 0);
    EXPECT_EQ(held->getTrackTarget(), popup);

    popup->removeFromParent();
    driver.step();  // the node dies at the end of this frame
    EXPECT_EQ(held->getTrackTarget(), nullptr);
    int ends = 0;
    held->setLastFrameCallFunc([&ends] { ++ends; });
    held->play("out", false);
    held->gotoFrameAndPause(30);
    held->play("out", false);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(held.get());  // and run again elsewhere: the new node becomes the target
    driver.step(20);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(held->isPlaying());
    EXPECT_EQ(held->getTrackTarget(), other);
}

TEST_F(TimelineLifetimeTest, AnExplicitTrackTargetThatDiesIsForgottenToo) {
    eng::RefPtr<Timeline> held(timeline());
    Node* host = Node::create();
    scene->addChild(host);
    Node* target = build();
    held->setTrackTarget(target);  // autoreleased, never added: gone after the frame
    host->runAction(held.get());
    driver.step();
    EXPECT_EQ(held->getTrackTarget(), nullptr);
    held->play("in", true);
    driver.step(45);
    EXPECT_TRUE(held->isPlaying());
}

// Hiding a node (a pooled actor, an overlay's board) does not stop its timeline or its tracks.
TEST_F(TimelineLifetimeTest, AHiddenNodeKeepsPlayingItsTimeline) {
    Node* popup = build();
    scene->addChild(popup);
    Timeline* t = timeline();
    popup->runAction(t);
    popup->setVisible(false);
    int ends = 0;
    t->setAnimationEndCallFunc("in", [&ends] { ++ends; });
    t->play("in", false);
    driver.step(10);
    EXPECT_EQ(t->getCurrentFrame(), 10);
    EXPECT_EQ(popup->getChildByName("board")->getPositionY(), -200);
    driver.step(10);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(t->isPlaying());
}

// A step of minutes, or an absurd speed, must not walk millions of frames (a looped play would never
// finish the step): at most 100 000 frames are shown in one step and the rest is dropped. Plays that
// end inside that bound still end on their last frame.
TEST_F(TimelineLifetimeTest, HugeStepsAreBounded) {
    struct Case {
        const char* name;
        float speed;
        float dt;
        bool loop;
    };
    const Case cases[] = {
        {"an hour-long frame, looped", 1, 3600, true},
        {"an absurd speed, looped", 1e30f, 1.0f / 60, true},
        {"an infinite frame, looped", 1, std::numeric_limits<float>::infinity(), true},
        {"an hour-long frame, once", 1, 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* popup = build();
        scene->addChild(popup);
        Timeline* t = timeline();
        popup->runAction(t);
        int ends = 0;
        t->setLastFrameCallFunc([&ends] { ++ends; });
        t->setTimeSpeed(c.speed);
        t->play("in", c.loop);
        t->step(c.dt);
        if (c.loop) {
            EXPECT_TRUE(t->isPlaying());
            EXPECT_GE(ends, 1);
            EXPECT_LE(ends, 100000 / 20 + 1);
        } else {
            EXPECT_FALSE(t->isPlaying());
            EXPECT_EQ(ends, 1);
            EXPECT_EQ(t->getCurrentFrame(), 20);
        }
        t->setTimeSpeed(1);
        t->play("in", false);
        driver.step(20);  // back to frame-exact playing afterwards
        EXPECT_EQ(t->getCurrentFrame(), 20);
        EXPECT_FALSE(t->isPlaying());
        popup->removeFromParent();
    }
}

}  // namespace
