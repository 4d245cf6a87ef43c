// Timelines, frame by frame through the director: clips once and looped, ranges, pauses, speed, end
// callbacks, missing clips, key-frame tracks, clones, pooled nodes and a timeline re-run on an overlay.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/io/Log.h"
#include "support/StageFixture.h"

namespace {

using eng::DesignerLoader;
using eng::Node;
using eng::Timeline;
using eng::Vec2;

// The clips leave gaps between them (21 to 29, 41 to 49), so a play that ran past its clip's end
// shows up as a frame number outside the clip. The empty path stands for the root itself, which
// its visible track hides from frame 45 on. The last track names a path with no node in this tree;
// the file must load and play all the same.
const char* kFile = R"({
  "root": { "type": "Node", "name": "actor",
            "children": [ { "type": "Node", "name": "body", "children": [ { "type": "Node", "name": "arm" } ] } ] },
  "timeline": {
    "duration": 100,
    "clips": [ { "name": "in", "start": 0, "end": 20 }, { "name": "walk", "start": 30, "end": 40 },
               { "name": "blink", "start": 50, "end": 50 } ],
    "tracks": [
      { "path": "body", "property": "position",
        "frames": [ { "frame": 0, "value": [0, 0] }, { "frame": 20, "value": [200, -100] } ] },
      { "path": "body/arm", "property": "rotation",
        "frames": [ { "frame": 30, "value": 0, "tween": "step" }, { "frame": 35, "value": 90 } ] },
      { "path": "", "property": "visible",
        "frames": [ { "frame": 0, "value": true }, { "frame": 45, "value": false } ] },
      { "path": "body", "property": "opacity",
        "frames": [ { "frame": 30, "value": 0 }, { "frame": 40, "value": 255 } ] },
      { "path": "nobody/here", "property": "scale", "frames": [ { "frame": 0, "value": 3 } ] }
    ]
  }
})";

// Each test starts with its own actor on the scene and a timeline already run on it, but with no
// clip playing yet. The tests then drive frames by hand and compare exact frame numbers.
class TimelineTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        // The record is static and outlives a test. ClipInfoAndMissingClips searches it for a
        // message and must not find one left by an earlier test.
        eng::LogRecord::clear();
        StageFixture::SetUp();
        actor = DesignerLoader::createNodeFromData(std::string(kFile), "actor.csb");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // actor.
        ASSERT_NE(actor, nullptr);
        scene->addChild(actor);
        timeline = newTimeline();
        actor->runAction(timeline);
        // The overlay test gets the timeline back through this user object after a cleanup has
        // stopped it on the actor.
        actor->setUserObject(timeline);
        timeline->setLastFrameCallFunc([this] { ++endCalls; });
    }

    // Tests play a clone of the loaded timeline, so clone() must carry over the clips, the tracks
    // and the duration for anything below to pass. A failed load is passed on as null.
    static Timeline* newTimeline() {
        Timeline* made = DesignerLoader::createTimelineFromData(std::string(kFile), "actor.csb");
        return made ? made->clone() : nullptr;
    }
    Node* body() const { return actor->getChildByName("body"); }

    Node* actor = nullptr;
    Timeline* timeline = nullptr;
    int endCalls = 0;
};

// A loop shows both ends of its range, so a lap lasts end - start + 1 frames. The walk, 30 to 40,
// takes 11: step 10 shows 40 and counts an end, step 11 shows 30, and step 21 shows 40 again with
// a second end. The range 30 to 39 takes 10, so step 10 is already back on 30.
TEST_F(TimelineTest, PlaysFrameExactly) {
    struct Case {
        const char* what;
        std::function<void(Timeline*)> start;
        // Frames stepped after `start`; 0 checks the state that the call itself leaves, before any
        // step.
        int frames;
        int frame;
        bool playing;
        int ends;
    } cases[] = {
        {"once, at the start", [](Timeline* t) { t->play("in", false); }, 0, 0, true, 0},
        {"once, one frame before the end", [](Timeline* t) { t->play("in", false); }, 19, 19, true, 0},
        {"once, on the end", [](Timeline* t) { t->play("in", false); }, 20, 20, false, 1},
        {"once, long after", [](Timeline* t) { t->play("in", false); }, 45, 20, false, 1},
        {"loop, on the end", [](Timeline* t) { t->play("walk", true); }, 10, 40, true, 1},
        {"loop, wrapped", [](Timeline* t) { t->play("walk", true); }, 11, 30, true, 1},
        {"loop, second lap", [](Timeline* t) { t->play("walk", true); }, 21, 40, true, 2},
        {"one-frame clip once", [](Timeline* t) { t->play("blink", false); }, 1, 50, false, 1},
        {"range from a frame", [](Timeline* t) { t->gotoFrameAndPlay(30, 40, 35, false); }, 5, 40, false, 1},
        {"range to the last frame", [](Timeline* t) { t->gotoFrameAndPlay(90, true); }, 10, 100, true, 1},
        {"looped range of end - 1", [](Timeline* t) { t->gotoFrameAndPlay(30, 39, true); }, 10, 30, true, 1},
        {"current clamped into range", [](Timeline* t) { t->gotoFrameAndPlay(30, 40, 7, false); }, 0, 30,
         true, 0},
        {"pause on a frame", [](Timeline* t) { t->gotoFrameAndPause(7); }, 10, 7, false, 0},
        {"speed 0.6, 5 frames",
         [](Timeline* t) {
             // 5 × 0.6 = 3 frames. The comparison is exact, so rounding in the float sum must not
             // leave the timeline on 2.
             t->setTimeSpeed(0.6f);
             t->play("in", false);
         },
         5, 3, true, 0},
        {"speed 0.6, 10 frames",
         [](Timeline* t) {
             t->setTimeSpeed(0.6f);
             t->play("in", false);
         },
         10, 6, true, 0},
        {"speed 0.6, to the end",
         [](Timeline* t) {
             // 33 steps reach 19.8, still short of the end; the 34th makes 20.4, which has to stop
             // on 20 and report one end.
             t->setTimeSpeed(0.6f);
             t->play("in", false);
         },
         34, 20, false, 1},
        {"speed 0 holds",
         [](Timeline* t) {
             // Speed 0 still counts as playing: the frame stands still and no end is reported.
             t->setTimeSpeed(0);
             t->play("in", false);
         },
         10, 0, true, 0},
        {"missing clip", [](Timeline* t) { t->play("nope", false); }, 10, 0, false, 0},
    };
    // All cases share one timeline, so speed, frame and playing state are put back first. The
    // missing clip case depends on it: the speed 0 case before it leaves the timeline playing,
    // while a refused play has to show the paused frame 0 set here. The counter is cleared last,
    // so nothing the reset does is counted.
    for (const Case& c : cases) {
        timeline->setTimeSpeed(1);
        timeline->gotoFrameAndPause(0);
        endCalls = 0;
        c.start(timeline);
        driver.step(c.frames);
        EXPECT_EQ(timeline->getCurrentFrame(), c.frame) << c.what;
        EXPECT_EQ(timeline->isPlaying(), c.playing) << c.what;
        EXPECT_EQ(endCalls, c.ends) << c.what;
    }
}

TEST_F(TimelineTest, ClipInfoAndMissingClips) {
    ASSERT_TRUE(timeline->getAnimationInfo("walk").has_value());
    EXPECT_EQ(timeline->getAnimationInfo("walk")->startIndex, 30);
    EXPECT_EQ(timeline->getAnimationInfo("walk")->endIndex, 40);
    EXPECT_FALSE(timeline->getAnimationInfo("nope").has_value());
    EXPECT_FALSE(timeline->IsAnimationInfoExists("nope"));
    EXPECT_EQ(timeline->getAnimationInfos().size(), 3u);
    // Three steps from 30 give 33. A refused play that reset the frame or stopped the walk would
    // fail the two checks after it.
    timeline->play("walk", true);
    driver.step(3);
    timeline->play("nope", true);  // no-op: the walk goes on
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 33);
    bool logged = false;
    for (const auto& line : eng::LogRecord::lines())
        logged |= line.text.find("no clip 'nope'") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TimelineTest, PauseResumeAndClipEndCallbacks) {
    int inEnds = 0;
    timeline->setAnimationEndCallFunc("in", [&] { ++inEnds; });
    timeline->play("in", false);
    driver.step(5);
    // Paused steps are not made up later: 5 frames, a pause of 10 steps, then 15 more end exactly
    // on 20.
    timeline->pause();
    driver.step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    timeline->resume();
    driver.step(15);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    // One end of the clip calls both its own callback and the general last-frame one, each once.
    EXPECT_EQ(inEnds, 1);
    timeline->resume();  // a finished play does not start again
    driver.step(5);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(endCalls, 1);

    // A callback that starts the next clip: that clip plays on.
    timeline->setLastFrameCallFunc([this] { timeline->play("walk", true); });
    timeline->play("in", false);
    driver.step(20);
    EXPECT_TRUE(timeline->isPlaying());
    // The walk starts inside the very step that ends the in clip, so after 20 steps it stands on
    // its first frame, 30, and not on 31.
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(inEnds, 1);  // the in clip's own callback is skipped once something else started
}

TEST_F(TimelineTest, TracksMoveTheNodesFoundByPath) {
    timeline->play("in", false);
    // play() applies the tracks for the first frame at once, before any step.
    EXPECT_EQ(body()->getPosition(), Vec2(0, 0));
    driver.step(10);
    // Frame 10 is halfway between the keys at 0 and 20, so the value is halfway to (200, -100).
    EXPECT_EQ(body()->getPosition(), Vec2(100, -50));
    driver.step(10);
    EXPECT_EQ(body()->getPosition(), Vec2(200, -100));
    Node* arm = body()->getChildByName("arm");
    timeline->gotoFrameAndPause(34);  // stepped: holds the frame-30 value
    // A linear tween would give 90 × 4 / 5 = 72 here.
    EXPECT_EQ(arm->getRotation(), 0);
    EXPECT_EQ(body()->getOpacity(), 102);  // 255 × 4 / 10, rounded
    timeline->gotoFrameAndPause(35);
    EXPECT_EQ(arm->getRotation(), 90);
    EXPECT_TRUE(actor->isVisible());
    timeline->gotoFrameAndPause(44);
    EXPECT_TRUE(actor->isVisible());  // visibility never interpolates
    timeline->gotoFrameAndPause(45);
    EXPECT_FALSE(actor->isVisible());
    EXPECT_EQ(body()->getPosition(), Vec2(200, -100));  // after the last key frame the last value holds
}

TEST_F(TimelineTest, ClonesAreFreshAndIndependent) {
    timeline->setTimeSpeed(2);
    timeline->play("walk", true);
    // Two steps at speed 2 move the original 4 frames, to 34, so a copy that took over the frame,
    // speed or playing state would differ from the fresh values checked next.
    driver.step(2);
    Timeline* copy = timeline->clone();
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->getCurrentFrame(), 0);
    EXPECT_EQ(copy->getTimeSpeed(), 1);
    EXPECT_EQ(copy->getDuration(), 100);
    EXPECT_EQ(copy->getTrackTarget(), nullptr);
    Node* other = DesignerLoader::createNodeFromData(std::string(kFile), "actor.csb");
    scene->addChild(other);
    // The copy has no target until it runs; running it makes this second tree the one its tracks
    // move.
    other->runAction(copy);
    copy->play("in", false);
    driver.step(10);
    EXPECT_EQ(other->getChildByName("body")->getPosition(), Vec2(100, -50));
    EXPECT_EQ(timeline->getCurrentFrame(), 32);  // 4 frames into the walk, then 20 more: 30 + (24 mod 11)
}

TEST_F(TimelineTest, PooledNodeKeepsItsTimelineState) {
    timeline->play("walk", true);
    driver.step(3);
    // Holds a reference while the actor has no parent, as a pool would; without it, leaving the
    // scene could destroy the node.
    eng::RefPtr<Node> keep(actor);
    actor->removeFromParentAndCleanup(false);  // into a pool: detached, hidden, not cleaned up
    actor->setVisible(false);
    // These five steps must not count. Without cleanup the timeline stays attached to the actor,
    // so it picks up at 33 and two more steps give 35.
    driver.step(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 33);  // off stage: paused
    scene->addChild(actor);
    actor->setVisible(true);
    driver.step(2);
    EXPECT_EQ(timeline->getCurrentFrame(), 35);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, RunningTheTimelineOnAnOverlayKeepsAnimatingTheOriginalNode) {
    // The pause screen's way: the pooled layout becomes a child of the overlay, and the layout's timeline
    // (its user object) is run on the overlay.
    Node* overlay = Node::create();
    scene->addChild(overlay, 10);
    eng::RefPtr<Node> keep(actor);
    actor->removeFromParentAndCleanup(true);  // cleanup stops the timeline on the layout node
    overlay->addChild(actor);
    // The cast relies on SetUp having stored the timeline, and nothing else, as the user object.
    auto* stored = static_cast<Timeline*>(actor->getUserObject());
    overlay->runAction(stored);
    stored->play("in", false);
    driver.step(10);
    EXPECT_EQ(body()->getPosition(), Vec2(100, -50));
    // The actor sits below the overlay, so the overlay does not take over as target. The paths are
    // still looked up from the actor, which is why its body moves.
    EXPECT_EQ(stored->getTrackTarget(), actor);

    // Running it again while it runs is refused by the action system and changes nothing.
    actor->runAction(stored);
    driver.step(10);
    EXPECT_EQ(stored->getCurrentFrame(), 20);
    EXPECT_EQ(body()->getPosition(), Vec2(200, -100));

    // A host that does not hold the track target does not move it.
    Node* stranger = Node::create();
    scene->addChild(stranger);
    // It has to be stopped first, because a timeline that is still running is refused by
    // runAction.
    overlay->stopAction(stored);
    stranger->runAction(stored);
    stored->gotoFrameAndPause(0);
    // Had the tracks been applied, frame 0 would have put the body back at (0, 0).
    EXPECT_EQ(body()->getPosition(), Vec2(200, -100));
}

}  // namespace
