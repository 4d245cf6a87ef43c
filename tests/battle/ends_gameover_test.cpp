// The game-over screen: the death counted, the battle's coins, bullets, kills and daily task kept and
// written, the read-only missions, the recommendations and the ways out.
#include <gtest/gtest.h>

#include "battle/LayerGameOver.h"
#include "battle/ends_fixture.h"
#include "screens/LayerSelectLevel.h"

namespace {

// The tests reach the screen in two ways: lose() ends a staged battle, while
// LayerGameOver::create() alone is enough where no battle figures matter. startBattle has to come
// before lose(), since the Hud counters a test sets are what the screen stores. What was stored is
// then read from SaveLoadData, what was shown from the node tree, and what was sent out from the
// simulated host's messages.
class GameOverTest : public endstest::EndsFixture {
protected:
    // Clearing the messages first makes later counts start with the opening of the screen, without
    // those of the battle's start. The result is null if the running scene has no layer of that
    // name.
    LayerGameOver* lose(MainGame* game) {
        host::SimulatedHost::clearMessages();
        game->openGameOverScreen();
        return dynamic_cast<LayerGameOver*>(runningScene()->getChildByName("LayerGameOver"));
    }
};

TEST_F(GameOverTest, ALossKeepsTheBattlesCoinsBulletsKillsAndCountsOneDeath) {
    SaveLoadData::saveTotalCoin(500);
    SaveLoadData::saveTotalLevelComplete(1);              // task_1 still open: it counts type 1
    SaveLoadData::saveTodayTaskComplete("task_1", true);  // now task_2 (type 2) is current
    MainGame* game = startBattle(1)->game;
    // The Hud counts the whole balance, not just this battle's share: 560 against the 500 saved
    // before the start gives the 60 shown on the screen.
    game->hud->coins = 560;
    game->hud->bullets = 230;
    game->hud->killCount = 7;
    game->hud->killsByType = {{1, 3}, {2, 4}};
    // Both totals are read before the loss, so the checks measure the change and do not depend on
    // what the store began with.
    int deaths = SaveLoadData::loadTotalPlayerDead(0);
    int killed = SaveLoadData::loadTotalEnemyKilled(0);

    LayerGameOver* screen = lose(game);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->coinText->getString(), "60");
    // Drops the values in memory, so the checks below pass only if the loss was written to the
    // file.
    reloadFromFile();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 560);
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 230);
    EXPECT_EQ(SaveLoadData::loadTotalEnemyKilled(0), killed + 7);
    EXPECT_EQ(SaveLoadData::loadTotalPlayerDead(0), deaths + 1);
    // Only the four kills of type 2 count for task_2; the three of type 1 do not.
    EXPECT_EQ(SaveLoadData::loadTodayTask(0), 4);
    EXPECT_FALSE(SaveLoadData::isReward("1", "a", false)) << "no mission is paid on a loss";
    EXPECT_EQ(SaveLoadData::loadTotalStar(0), 0);
    auto fail = host::SimulatedHost::lastParams("logEvent").asValueMap();
    EXPECT_EQ(fail.at("eventName").asString(), "Mission Fail");
    EXPECT_EQ(fail.at("vMap").asValueMap().at("missionId").asInt(), 1);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobBanner"), 1u);
}

// Neither screen is added to a scene, which shows that create() itself counts the death. Creating
// one just to look at it therefore changes the store.
TEST_F(GameOverTest, EachScreenCountsOneDeath) {
    int deaths = SaveLoadData::loadTotalPlayerDead(0);
    LayerGameOver::create();
    LayerGameOver::create();
    EXPECT_EQ(SaveLoadData::loadTotalPlayerDead(0), deaths + 2);
}

TEST_F(GameOverTest, TheRecommendationsOfTheMapVersionFillTheirRows) {
    LayerGameOver* screen = lose(startBattle(1)->game);
    EXPECT_EQ(textAt(screen->recommendBoard, "item1/note"), "Upgrade your colt in the shop");
    EXPECT_EQ(textAt(screen->recommendBoard, "item2/note"), "Take a first aid kit along");
    EXPECT_EQ(textAt(screen->recommendBoard, "item3/note"), "") << "rows beyond the list stay as designed";
    for (const char* row : {"item1", "item2"})
        EXPECT_TRUE(screen->recommendBoard->getChildByName(row)->getChildByName("image")->isVisible()) << row;
    EXPECT_FALSE(screen->recommendBoard->getChildByName("item3")->getChildByName("image")->isVisible());
}

TEST_F(GameOverTest, TheMissionListUsesTheOrderOfTheReadOnlyScreens) {
    Level* level = plainLevel(1);
    // release() gives up the reference from create(); the one held by the level's field keeps the
    // object alive.
    level->villagerInfo = InfoVillager::create();
    level->villagerInfo->release();
    level->houseMissionInfo = InfoHouseMission::create();
    level->houseMissionInfo->release();
    level->goInHouses = {2, 10};
    // With both a villager and a house to protect, the read-only order puts the house first; the
    // win screen would name the villager.
    LayerGameOver* screen = LayerGameOver::create();
    screen->addToCurrentScene();
    screen->loadMission(level);
    std::vector<std::string> texts;
    float first = 0;
    for (eng::Node* row : screen->missionBoard->getChildren()) {
        if (!row->getChildByName("missionText")) continue;
        if (texts.empty()) first = row->getPositionY();
        texts.push_back(textAt(row, "missionText"));
        // The size already includes this row, so the first is expected at first - 0 and the second
        // at first - 80.
        EXPECT_FLOAT_EQ(row->getPositionY(), first - 80 * (texts.size() - 1));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Protect the House", "Go in 2 houses"}));
}

TEST_F(GameOverTest, ReplayAndMenuLeaveWithAnInterstitial) {
    LayerGameOver* screen = lose(startBattle(1)->game);
    screen->retain();  // as a touch still queued for it would hold it
    screen->replayBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    // The replay press has already claimed the way out, so this one must neither send a second
    // advert nor change the target scene.
    screen->menuBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobInters"), 1u) << "the first press only";
    frames(30);
    ASSERT_NE(runningChild<LayerGamePlay>(), nullptr);
    // A press that reaches the screen after its battle is gone does nothing, and reads nothing of it.
    screen->replayBtnCallBack(nullptr, eng::ui::TouchEventType::BEGAN);
    screen->replayBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    // Balances the retain() above; until here the screen outlives its scene.
    screen->release();
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobInters"), 1u);

    // lose() clears the messages again, so the single interstitial counted below belongs to the
    // menu press alone.
    screen = lose(runningChild<LayerGamePlay>()->game);
    screen->menuBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    frames(30);
    EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobInters"), 1u);
}

}  // namespace
