// Skeletal armatures: the JSON data format, the bone tree and movement playback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/Armature.h"
#include "engine/effects/ArmatureDataManager.h"
#include "engine/effects/Bone.h"
#include "support/StageFixture.h"

using namespace eng;

namespace {

// Follows skeletal armatures from JSON text to moving bones. The walker below has a body with a
// leg hanging from it, a looping walk that swings the leg, and a die movement that plays once and
// lowers and fades the body. The fixture registers it with the data manager before each test; an
// armature created by name then builds its bones from that data, and its animation poses them as
// stage frames pass. Movement lengths, keyframes and blend times are counted in frames, one for
// each stage frame at normal speed. The last two tests give the manager data built in code and
// faulty text.
const char* kWalker = R"({
  "version": 1,
  "armatures": [ {
    "name": "walker",
    "bones": [
      { "name": "body", "position": [0, 40] },
      { "name": "leg", "parent": "body", "position": [0, -30], "zOrder": -1 } ],
    "movements": [
      { "name": "walk", "duration": 30, "loop": true,
        "tracks": [ { "bone": "leg", "frames": [ { "frame": 0, "rotation": -20 }, { "frame": 15, "rotation": 20 },
                                                 { "frame": 30, "rotation": -20 } ] } ] },
      { "name": "die", "duration": 20, "loop": false, "durationTo": 4,
        "tracks": [ { "bone": "body", "frames": [ { "frame": 0, "position": [0, 40] },
                                                  { "frame": 20, "position": [0, 0], "opacity": 0 } ] } ] } ] } ] })";

class ArmatureTest : public testsupport::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The manager is a singleton, so it is thrown away first; otherwise armatures registered
        // by an earlier test would still be there.
        ArmatureDataManager::destroyInstance();
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // walker.
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureJson(kWalker, error)) << error;
    }
    void TearDown() override {
        // The reverse of the set-up order: the stage goes down first, and the armature data after
        // it.
        StageFixture::TearDown();
        ArmatureDataManager::destroyInstance();
    }
    // Puts the walker into the running scene, since an animation only moves on while its armature
    // is on stage.
    Armature* onStage() {
        Armature* a = Armature::create("walker");
        scene->addChild(a);
        return a;
    }
};

TEST_F(ArmatureTest, BuildsTheBoneTreeFromRegisteredData) {
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    Armature* a = Armature::create("walker");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "walker");
    EXPECT_EQ(a->getArmatureName(), "walker");
    Bone* body = a->getBone("body");
    Bone* leg = a->getBone("leg");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(leg, nullptr);
    // The body is a direct child of the armature and the leg a child of the body, so getBone finds
    // a bone at either depth. The leg's position of (0, -30) is therefore relative to the body.
    EXPECT_EQ(a->getChildByName("body"), body);
    EXPECT_EQ(body->getChildByName("leg"), leg);
    EXPECT_EQ(leg->getLocalZOrder(), -1);
    EXPECT_EQ(leg->getPosition(), Vec2(0, -30));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 2);
}

TEST_F(ArmatureTest, LoopedMovementInterpolatesAndWraps) {
    Armature* a = onStage();
    std::vector<MovementEventType> events;
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string& id) {
            EXPECT_EQ(id, "walk");
            events.push_back(type);
        });
    a->getAnimation()->play("walk");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    Bone* leg = a->getBone("leg");
    // Without a blend, play sets the pose of the first keyframe at once, before a frame has
    // passed.
    EXPECT_NEAR(leg->getRotation(), -20, 1e-3);
    frames(15);
    EXPECT_NEAR(leg->getRotation(), 20, 1e-2);
    frames(10);
    // Frame 25 lies 10 of the 15 frames along the way from 20 back to -20, so the angle is 20 - 40
    // * 10 / 15 = -6.67.
    EXPECT_NEAR(leg->getRotation(), 20 - 40 * 10 / 15.0f, 1e-2);
    frames(10);  // frame 35 is frame 5 of the next round
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 5);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    // In 35 frames the 30-frame walk passes its end once. That reports one LOOP_COMPLETE, and no
    // COMPLETE because the movement goes on.
    EXPECT_EQ(events,
              (std::vector<MovementEventType>{MovementEventType::START, MovementEventType::LOOP_COMPLETE}));
}

TEST_F(ArmatureTest, OnceBlendsInThenCompletesOnItsLastFrame) {
    Armature* a = onStage();
    int completes = 0;
    a->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) ++completes;
    });
    Bone* body = a->getBone("body");
    body->setPositionY(100);  // the pose the blend starts from
    a->getAnimation()->play("die");
    // The die movement has a blend of 4 frames, so it starts from the present pose instead of
    // jumping to its first keyframe at 40.
    EXPECT_NEAR(body->getPositionY(), 100, 1e-3);
    frames(2);  // half of the 4 blend frames
    // Halfway through the blend the body is halfway between 100 and 40.
    EXPECT_NEAR(body->getPositionY(), 70, 1e-2);
    frames(2);
    EXPECT_NEAR(body->getPositionY(), 40, 1e-2);
    // Blend frames do not count towards the movement: its own frame index is still 0 when the
    // blend ends, and the 20 frames of die start from here.
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 0);
    // After 19 of the 20 frames the movement still plays; the next one reaches the last keyframe
    // and completes it.
    frames(19);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    frames(1);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_NEAR(body->getPositionY(), 0, 1e-3);
    EXPECT_EQ(body->getOpacity(), 0);
    // More frames after the end must not report COMPLETE a second time.
    frames(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(ArmatureTest, SpeedScaleLoopChoiceAndStageLife) {
    Armature* a = Armature::create("walker");
    // Held by hand, because the armature has to outlive ten frames in which no parent owns it.
    a->retain();
    a->getAnimation()->play("walk", 0, 0);  // once, although the movement loops by itself
    a->getAnimation()->setSpeedScale(0.5f);
    frames(10);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 0);  // off stage: no time passes
    scene->addChild(a);
    frames(10);
    // Ten frames at half speed are 5 frames of the movement.
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 5);
    a->getAnimation()->setSpeedScale(2);
    // Double speed would reach 5 + 13 * 2 = 31. Played once, the walk stops on its last frame, 30,
    // instead of wrapping round.
    frames(13);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 30);

    a->getAnimation()->setSpeedScale(-3);
    // A negative speed becomes 0; it does not play the movement backwards.
    EXPECT_EQ(a->getAnimation()->getSpeedScale(), 0);
    // An unknown name is ignored and leaves the current movement in place.
    a->getAnimation()->play("nothing");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "walk");
    // Movements are indexed from 0 in the order in which they were registered, so 1 is die.
    a->getAnimation()->playWithIndex(1);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "die");
    a->getAnimation()->pause();
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    a->getAnimation()->resume();
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    a->release();
}

TEST_F(ArmatureTest, DataBuiltInCodeIsCheckedAndCopied) {
    ArmatureData data;
    data.name = "coded";
    data.bones.push_back({"child", "root", BonePose(), 0, "", false, {0.5f, 0.5f}});
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureData(data));  // parent after the child
    // A bone's parent must come earlier in the list. Inserting root at the front, not appending
    // it, is what makes the same data acceptable.
    data.bones.insert(data.bones.begin(), BoneData{"root", "", BonePose(), 0, "", false, {0.5f, 0.5f}});
    MovementData idle;
    idle.name = "idle";
    data.movements.push_back(idle);
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureData(data));
    Armature* a = Armature::create("coded");
    ASSERT_NE(a, nullptr);
    // The armature must go on working after its data has left the manager, as playing idle below
    // shows. That movement has no tracks and can still be played.
    ArmatureDataManager::getInstance()->removeArmatureData("coded");
    EXPECT_EQ(a->getArmatureData().bones.size(), 2u);  // its own copy
    a->getAnimation()->play("idle");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "idle");
}

TEST_F(ArmatureTest, FaultyFilesRegisterNothing) {
    // Each reason is a piece of the message the manager should return, so a case fails if its text
    // is refused on other grounds. The last two inputs test size: brackets nested 100000 deep must
    // come back as an ordinary error, and the oversized text is one byte over the limit.
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    } cases[] = {
        {"not JSON", "{ \"armatures\": [", "bad JSON"},
        {"unknown key", R"({"armatures": [{"name": "a", "colour": 1}]})", "unknown key \"colour\""},
        {"version", R"({"version": 2, "armatures": []})", "\"version\" out of range"},
        {"parent after child",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "parent": "c"}, {"name": "c"}]}]})",
         "is not listed before"},
        {"duplicate bone", R"({"armatures": [{"name": "a", "bones": [{"name": "b"}, {"name": "b"}]}]})",
         "duplicate bone"},
        {"track of no bone", R"({"armatures": [{"name": "a", "movements": [{"name": "m", "duration": 5,
             "tracks": [{"bone": "x", "frames": [{"frame": 0}]}]}]}]})",
         "no bone \"x\""},
        {"frame past the end",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "movements": [{"name": "m",
             "duration": 5, "tracks": [{"bone": "b", "frames": [{"frame": 6}]}]}]}]})",
         "\"frame\" out of range"},
        {"frames out of order",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "movements": [{"name": "m",
             "duration": 5, "tracks": [{"bone": "b", "frames": [{"frame": 3}, {"frame": 3}]}]}]}]})",
         "increasing order"},
        {"huge coordinate",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b", "position": [1e300, 0]}]}]})",
         "out of range"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "not an object"},
        {"oversized", std::string(ArmatureDataManager::kMaxFileBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureJson(c.json, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // After all the refused texts the manager still knows just the walker from the fixture.
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureNames(), std::vector<std::string>{"walker"});

    // One bad armature in a file keeps its good neighbour out as well.
    std::string error;
    // The good armature is listed first, so nothing may be registered until the whole text has
    // been checked.
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureJson(
        R"({"armatures": [{"name": "good"}, {"name": ""}]})", error));
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("good"), nullptr);
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("no/such/file.json"));
}

}  // namespace
