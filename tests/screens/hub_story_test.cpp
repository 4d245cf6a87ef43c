// The story scenes: the fresh start's two parts ("0", then "0_0") and the battle of level 1 after them,
// a later story ending on the level map, and a story without a file moving on at once.
#include <gtest/gtest.h>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "screens/LayerStory.h"
#include "screens/hub_fixture.h"

namespace {

class HubStoryTest : public hubtest::HubFixture {
protected:
    // The sample stories' "show" runs frames 0 to 120: 2 s, then the scene holds 1 s.
    static constexpr int kStoryFrames = 180;

    LayerStory* runningStory() {
        return dynamic_cast<LayerStory*>(runningScene()->getChildByName("LayerStory"));
    }
};

TEST_F(HubStoryTest, FreshStartPlaysBothPartsThenLevelOneWithoutABriefing) {
    bootGame();
    LayerStory* first = runningStory();
    ASSERT_NE(first, nullptr) << "an empty save boots into the story";
    // The boot set the flag of "0"; the story stored "0_0" as the version of level 0 as it started.
    EXPECT_TRUE(SaveLoadData::loadBool("con_me_no_chu_0", false));
    EXPECT_EQ(SaveLoadData::loadMapVersion(0, "0"), "0_0");
    EXPECT_FLOAT_EQ(first->getStoryLength(), 3.0f);
    EXPECT_FALSE(SaveLoadData::loadBool("con_me_no_chu_0_0", false));

    // bootGame waited 30 frames into the story; the second part replaces it at once when it ends.
    int frames = 30 + framesUntilSceneChange(400);
    EXPECT_EQ(frames, kStoryFrames);
    LayerStory* second = runningStory();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(SaveLoadData::loadBool("con_me_no_chu_0_0", false));
    EXPECT_EQ(MyData::getInstance()->story.at("0_0"), "cos/story/story_0_0.csb");
    EXPECT_NE(findBelow(second, "story_0_0"), nullptr);

    EXPECT_EQ(framesUntilSceneChange(400), kStoryFrames);
    auto* battle = dynamic_cast<LayerGamePlay*>(runningScene()->getChildByName("LayerGamePlay"));
    ASSERT_NE(battle, nullptr) << "no fade: the battle runs at once";
    ASSERT_NE(battle->game, nullptr);
    ASSERT_NE(battle->game->level, nullptr);
    EXPECT_EQ(battle->game->level->levelId, 1);
    EXPECT_EQ(battle->getChildByName("LayerMissionInfo"), nullptr);
}

TEST_F(HubStoryTest, WithALevelDoneTheStoryEndsOnTheLevelMap) {
    bootWith([] { SaveLoadData::saveTotalLevelComplete(1); });
    MyData::getInstance()->story["1"] = "cos/story/story_0.csb";
    LayerStory* story = LayerStory::create();
    ASSERT_NE(story, nullptr);
    story->replaceScene();
    EXPECT_EQ(SaveLoadData::loadMapVersion(0, "none"), "none") << "only a fresh start stores a version";
    EXPECT_EQ(framesUntilSceneChange(400), 1);
    EXPECT_EQ(framesUntilSceneChange(400), kStoryFrames);
    frames(30);
    EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
}

// A version with no story file, or a file that does not build, has nothing to show: the scene moves on in
// its first frame instead of standing still.
TEST_F(HubStoryTest, AStoryWithoutAFileMovesOnAtOnce) {
    eachOnAFreshStart({"", "cos/story/missing.csb"}, [&](const char* file) {
        SCOPED_TRACE(file);
        bootWith([] { SaveLoadData::saveTotalLevelComplete(2); });
        MyData::getInstance()->story["2"] = file;
        LayerStory* story = LayerStory::create();
        ASSERT_NE(story, nullptr);
        EXPECT_FLOAT_EQ(story->getStoryLength(), 0.0f);
        story->replaceScene();
        EXPECT_EQ(framesUntilSceneChange(5), 1);
        EXPECT_EQ(framesUntilSceneChange(5), 1);
        frames(30);
        EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
    });
}

}  // namespace
