// The win screen: missions paid once, every result saved in one write, the score and best score, the
// count-up and the stars' pop-in, and its buttons (replay, menu and story, share, reward video).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "battle/LayerWinGame.h"
#include "battle/Missions.h"
#include "battle/Player.h"
#include "battle/ends_fixture.h"
#include "core/MyData.h"
#include "engine/sprites/Image.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerSelectLevel.h"
#include "screens/LayerStory.h"

namespace {

// battleOf stages a battle and sets its counters, win() opens the screen on them, and the tests
// then read its fields, boards and the store. Coins, stars and reward flags are settled while the
// screen opens; the count-up and the stars only show them later, as frames run. Flags and best
// scores stay in the store between two wins of one test, which is how later wins are tested. Tests
// that want no mission pay mark the missions of level 1 as rewarded before the win.
class WinTest : public endstest::EndsFixture {
protected:
    // A staged battle of the level with the HUD's counters as a battle would leave them; `picked` coins
    // on top of the balance the battle started with.
    MainGame* battleOf(int id, int startCoins, int picked, std::map<int, int> kills) {
        // Must come before startBattle, since the win's coins are the Hud's balance less the
        // balance at the start: 1120 - 1000 gives 120 picked up.
        SaveLoadData::saveTotalCoin(startCoins);
        LayerGamePlay* battle = startBattle(id);
        MainGame* game = battle->game;
        Hud* hud = game->hud;
        hud->coins = startCoins + picked;
        hud->killsByType = kills;
        // The total is kept apart from the table by type, so it is summed here to agree with it:
        // {1: 6, 2: 3} gives 9.
        hud->killCount = 0;
        for (const auto& k : kills) hud->killCount += k.second;
        // Below 200 on purpose, to show the lowest stock that the store reads back.
        hud->bullets = 180;
        return game;
    }

    LayerWinGame* win(MainGame* game) {
        // Sounds and messages from the battle's start are dropped, so the counts in the tests
        // cover only the win screen and what is pressed on it.
        eng::AudioEngine::clearCalls();
        host::SimulatedHost::clearMessages();
        game->openWinScreen();
        return dynamic_cast<LayerWinGame*>(runningScene()->getChildByName("LayerWinGame"));
    }

    // The win screen's rows in the order they were made (the template first).
    static std::vector<eng::Node*> rows(LayerWinGame* screen) {
        std::vector<eng::Node*> found;
        for (eng::Node* child : screen->missionBoard->getChildren()) {
            // The board also holds nodes that are no missions, such as the reward label; only rows
            // have a "missionText" child.
            if (child->getChildByName("missionText")) found.push_back(child);
        }
        return found;
    }
    static bool lit(eng::Node* row) { return row->getChildByName("star_on")->isVisible(); }

    static eng::ui::Widget* button(LayerWinGame* screen, const std::string& name) {
        return dynamic_cast<eng::ui::Widget*>(screen->board->getChildByName(name));
    }
    void press(LayerWinGame* screen, void (LayerWinGame::*handler)(eng::Ref*, eng::ui::TouchEventType)) {
        (screen->*handler)(nullptr, eng::ui::TouchEventType::ENDED);
    }
    // The alert is a child of the screen itself and not of its board.
    std::string alertText(LayerWinGame* screen) { return textAt(screen, "alertNode/panel/lbText"); }
};

TEST_F(WinTest, AFirstWinPaysTheMetMissionsAndSavesEveryResultInTheFile) {
    // Sample level 1: main reward 150, "d" 50 % for 40, "g" 1 house for 30, "j" 10 kills for 50.
    MainGame* game = battleOf(1, 1000, 120, {{1, 6}, {2, 3}});
    // "j" asks for 10 and is measured on hitKills, so 9 leaves it one short.
    game->hud->hitKills = 9;  // "j" missed
    game->hud->housesEntered = 1;
    // 80 percent is over the 50 that "d" asks for.
    game->player->hp = 0.8f * game->player->maxHp;
    game->level->unlockMaps = {{3, "3_1"}};
    int killedBefore = SaveLoadData::loadTotalEnemyKilled(0);

    LayerWinGame* screen = win(game);
    ASSERT_NE(screen, nullptr);
    // One star each for the main mission, "d" and "g"; none for the missed "j".
    EXPECT_EQ(screen->newStars, 3);
    EXPECT_EQ(screen->earnedCoins, 120 + 150 + 40 + 30);
    // A kill of type 1 scores 50 and one of type 2 scores 110: 300 + 330 = 630.
    EXPECT_EQ(screen->score, 50 * 6 + 110 * 3);
    EXPECT_EQ(textAt(screen->resultBoard, "lbBald"), "300");
    EXPECT_EQ(textAt(screen->resultBoard, "lbBucket"), "330");
    EXPECT_EQ(textAt(screen->resultBoard, "lbFat"), "0");
    // Shows the best score from before this win, not the 630 just reached.
    EXPECT_EQ(textAt(screen->resultBoard, "lbBest"), "0");
    EXPECT_EQ(textAt(screen->board, "menuBtn/text"), "Next");
    // The label starts at 0 and counts up later; the store already holds the full amount.
    EXPECT_EQ(textAt(screen->missionBoard, "reward"), "0");

    // From here on the values come from the file, so a result that was only kept in memory would
    // fail.
    reloadFromFile();
    // The Hud's balance of 1120 plus 220 for the three missions gives 1340.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1120 + 150 + 40 + 30);
    for (const char* key : {"a", "d", "g"}) EXPECT_TRUE(SaveLoadData::isReward("1", key, false)) << key;
    EXPECT_FALSE(SaveLoadData::isReward("1", "j", false));
    EXPECT_EQ(SaveLoadData::loadStarWithLevelMap("1", 0), 3);
    EXPECT_EQ(SaveLoadData::loadTotalStar(0), 3);
    EXPECT_EQ(SaveLoadData::loadInteger(LayerWinGame::bestScoreKey(1), 0), 630);
    // The total grows by what the level's best score gains; with no earlier best that is the whole
    // 630.
    EXPECT_EQ(SaveLoadData::loadTotalScore(0), 630);
    EXPECT_EQ(SaveLoadData::loadTotalEnemyKilled(0), killedBefore + 9);
    EXPECT_EQ(SaveLoadData::loadTotalLevelComplete(0), 1);
    EXPECT_EQ(SaveLoadData::loadcurrentLevel(0), 2);
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 200) << "the stock never reads below 200";
    // Only the 6 kills of type 1 count for the task, not all 9.
    EXPECT_EQ(SaveLoadData::loadTodayTask(0), 6) << "task_1 counts type 1";
    EXPECT_TRUE(SaveLoadData::canBuyWeapon("ak", false));
    EXPECT_TRUE(SaveLoadData::isMapUnlock("1", false));
    // The unlockMaps entry of the level has switched level 3 to the map version "3_1".
    EXPECT_EQ(SaveLoadData::loadMapVersion(3, "3"), "3_1");

    EXPECT_EQ(host::SimulatedHost::lastParams("submitScore").asValueMap().at("score").asInt(), 630);
    auto complete = host::SimulatedHost::lastParams("logEvent").asValueMap();
    EXPECT_EQ(complete.at("eventName").asString(), "Mission Complete");
    EXPECT_EQ(complete.at("vMap").asValueMap().at("stars").asInt(), 3);
}

TEST_F(WinTest, ALaterWinPaysOnlyNewMissionsAndRaisesTheTotalByTheImprovement) {
    // Two kills of type 1 make the first best score 100. The later wins score 50 and 110, one on
    // each side of it.
    MainGame* game = battleOf(1, 0, 0, {{1, 2}});
    win(game);
    ASSERT_EQ(SaveLoadData::loadTotalScore(0), 100);
    int stars = SaveLoadData::loadStarWithLevelMap("1", 0);
    // Sets level 3 back to its plain version, so that a switch made by the second win would be
    // seen.
    SaveLoadData::saveMapVersion(3, "3");

    // Lower score: the total stays, the old best shows, the unchanged total is still submitted.
    game = battleOf(1, SaveLoadData::loadTotalCoin(0), 10, {{1, 1}});
    game->level->unlockMaps = {{3, "3_1"}};
    LayerWinGame* screen = win(game);
    // The reward flags of the first win are still stored, so the missions pay neither a star nor
    // coins again and only the 10 picked up remain.
    EXPECT_EQ(screen->newStars, 0);
    EXPECT_EQ(screen->earnedCoins, 10) << "the main mission was paid by the first win";
    EXPECT_EQ(textAt(screen->resultBoard, "lbBest"), "100");
    EXPECT_EQ(textAt(screen->board, "menuBtn/text"), "Map") << "the designer's label stays";
    EXPECT_EQ(SaveLoadData::loadTotalScore(0), 100);
    EXPECT_EQ(host::SimulatedHost::countMessages("submitScore"), 1u);
    EXPECT_EQ(SaveLoadData::loadMapVersion(3, "3"), "3")
        << "map versions switch on the first completion only";
    EXPECT_EQ(SaveLoadData::loadStarWithLevelMap("1", 0), stars);

    // Higher score: the total rises by the difference.
    game = battleOf(1, SaveLoadData::loadTotalCoin(0), 0, {{2, 1}});
    screen = win(game);
    EXPECT_EQ(textAt(screen->resultBoard, "lbBest"), "100");
    // The best goes from 100 to 110 and the total by the same 10. Adding the full score of each
    // win would have given 260.
    EXPECT_EQ(SaveLoadData::loadInteger(LayerWinGame::bestScoreKey(1), 0), 110);
    EXPECT_EQ(SaveLoadData::loadTotalScore(0), 110);
}

TEST_F(WinTest, AScorelessWinKeepsTheBestAtZeroAndSubmitsNothing) {
    MainGame* game = battleOf(1, 0, 0, {{5, 4}});  // types from 5 on score nothing
    LayerWinGame* screen = win(game);
    EXPECT_EQ(screen->score, 0);
    EXPECT_EQ(SaveLoadData::loadInteger(LayerWinGame::bestScoreKey(1), 0), 0);
    EXPECT_EQ(host::SimulatedHost::countMessages("submitScore"), 0u) << "a total below 1 sends nothing";
    // Level 1 is already won here, but its best is still 0. The button reads "Next" again, unlike
    // after a win that left a best of 100.
    game = battleOf(1, 0, 0, {});
    screen = win(game);
    EXPECT_EQ(textAt(screen->board, "menuBtn/text"), "Next");
}

TEST_F(WinTest, UnderAnotherMapVersionStarsArePaidButNotStored) {
    SaveLoadData::saveMapVersion(1, "1_9");  // no such map: the level falls back to its plain one
    MainGame* game = battleOf(1, 0, 0, {});
    // With the optional goals switched off only the main mission is left: one star and its 150
    // coins.
    for (MissionGoal* goal : goals(*game->level)) *goal = MissionGoal();
    LayerWinGame* screen = win(game);
    EXPECT_EQ(screen->newStars, 1);
    EXPECT_EQ(screen->earnedCoins, 150);
    // The flag and the unlock are stored under "1_9" and leave "1" untouched, while stars are
    // stored under neither name. The star therefore shows on the screen but does not enter the
    // total.
    EXPECT_TRUE(SaveLoadData::isReward("1_9", "a", false));
    EXPECT_FALSE(SaveLoadData::isReward("1", "a", false));
    EXPECT_EQ(SaveLoadData::loadStarWithLevelMap("1_9", 0), 0);
    EXPECT_EQ(SaveLoadData::loadStarWithLevelMap("1", 0), 0);
    EXPECT_EQ(SaveLoadData::loadTotalStar(0), 0);
    EXPECT_TRUE(SaveLoadData::isMapUnlock("1_9", false));
}

TEST_F(WinTest, CoinsAndScoreCountUpForEightyFramesAfterThreeAndAHalfSeconds) {
    // With the sample level's missions already paid, the coins earned are exactly those picked up.
    for (const char* key : {"a", "d", "g", "j"}) Missions::setRewarded(1, key);
    MainGame* game = battleOf(1, 500, 400, {{1, 8}});  // 400 coins, score 400
    LayerWinGame* screen = win(game);
    ASSERT_EQ(screen->earnedCoins, 400);
    // 3.5 s are 210 frames, so at 205 nothing may have moved yet.
    frames(205);
    EXPECT_EQ(textAt(screen->missionBoard, "reward"), "0");
    EXPECT_EQ(plays("sfx/coin_adding_1.mp3"), 0);
    int first = -1;
    // Steps one frame at a time to the first change, so the checks after it count from the real
    // start and not from an assumed frame. If nothing changes within 10 frames, first stays -1 and
    // the check fails.
    for (int n = 0; n < 10 && first < 0; ++n) {
        frames(1);
        if (textAt(screen->missionBoard, "reward") != "0")
            first = std::stoi(textAt(screen->missionBoard, "reward"));
    }
    // 400 coins over 80 frames make 5 a frame.
    EXPECT_EQ(first, 5) << "5 coins a frame";
    EXPECT_EQ(plays("sfx/coin_adding_1.mp3"), 1);
    // One step is done; 78 more make 79 × 5 = 395, and the next frame reaches 400.
    frames(78);
    EXPECT_EQ(textAt(screen->missionBoard, "reward"), "395");
    frames(1);
    EXPECT_EQ(textAt(screen->missionBoard, "reward"), "400");
    EXPECT_EQ(textAt(screen->resultBoard, "lbScore"), "400");
    // Frames past the end must neither raise the number further nor play the sound again.
    frames(30);
    EXPECT_EQ(textAt(screen->missionBoard, "reward"), "400");
    EXPECT_EQ(plays("sfx/coin_adding_1.mp3"), 1);
}

TEST_F(WinTest, NothingEarnedShowsZeroAndPlaysNoCoinSound) {
    for (const char* key : {"a", "d", "g", "j"}) Missions::setRewarded(1, key);
    LayerWinGame* screen = win(battleOf(1, 500, 0, {}));
    // Well past the 290 frames that the wait and a full count-up would take.
    frames(300);
    EXPECT_EQ(textAt(screen->missionBoard, "reward"), "0");
    EXPECT_EQ(plays("sfx/coin_adding_1.mp3"), 0);
}

TEST_F(WinTest, NewStarsPopInOneAfterAnotherAndMissedRowsTakeNoTurn) {
    MainGame* game = battleOf(1, 0, 0, {});
    for (MissionGoal* goal : goals(*game->level)) *goal = MissionGoal();
    game->level->finishHealth = {50, 10};
    // 30 seconds against a limit of 5: this row stays dark, and the melee row after it moves up to
    // the third turn.
    game->level->finishUnderTime = {5, 10};
    game->level->killByMelee = {2, 10};
    game->player->hp = game->player->maxHp;
    game->hud->elapsedTime = 30;  // "f" missed
    game->hud->meleeKills = 2;
    LayerWinGame* screen = win(game);
    std::vector<eng::Node*> list = rows(screen);
    // The main mission and the three goals set above; goals that are switched off get no row.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(textAt(list[0], "missionText"), "Kill 8 Zombies");
    EXPECT_FLOAT_EQ(list[1]->getPositionY(), list[0]->getPositionY() - 60);
    // Pop-in at 3.8 s, 4.1 s and 4.4 s: frames 228, 246 and 264.
    struct Step {
        int frame;
        bool main, d, f, k;
    } steps[] = {{226, false, false, false, false}, {230, true, false, false, false},
                 {244, true, false, false, false},  {248, true, true, false, false},
                 {262, true, true, false, false},   {266, true, true, false, true}};
    // Steps hold absolute frames, so each round runs only the difference: 226 first, then 4, 14,
    // 4, 14 and 4. Each pop-in is looked at 2 frames before and 2 frames after it is due.
    int at = 0;
    for (const Step& step : steps) {
        frames(step.frame - at);
        at = step.frame;
        EXPECT_EQ(lit(list[0]), step.main) << step.frame;
        EXPECT_EQ(lit(list[1]), step.d) << step.frame;
        EXPECT_EQ(lit(list[2]), step.f) << step.frame;
        EXPECT_EQ(lit(list[3]), step.k) << step.frame;
    }
    // One sound for each new star, none for the missed row.
    EXPECT_EQ(plays("sfx/reward_1.mp3"), 3);
}

// 99.9 of 100 becomes 99: enough for a target of 99, too little for 100. 49.99 becomes 49 and
// misses 50. Reaching the target exactly is enough, although the row's text says "more than".
TEST_F(WinTest, HealthIsComparedInWholePercentTruncated) {
    struct Case {
        float hp;
        int target;
        bool met;
    } cases[] = {{99.9f, 99, true}, {99.9f, 100, false}, {100, 100, true}, {49.99f, 50, false}};
    for (const Case& c : cases) {
        MainGame* game = battleOf(1, 0, 0, {});
        game->level->finishHealth = {c.target, 1};
        // The maximum is set to 100 so that hp reads directly as a percentage.
        game->player->maxHp = 100;
        game->player->hp = c.hp;
        EXPECT_EQ(Missions::isMet(*game, "d"), c.met) << c.hp << " vs " << c.target;
    }
}

// At exactly 60 seconds both "under 60" and "longer than 60" are met, so a level with both goals
// can still pay both.
TEST_F(WinTest, TimeGoalsIncludeEquality) {
    MainGame* game = battleOf(1, 0, 0, {});
    game->level->finishUnderTime = {60, 1};
    game->level->surviveLonger = {60, 1};
    game->hud->elapsedTime = 60;
    EXPECT_TRUE(Missions::isMet(*game, "f"));
    EXPECT_TRUE(Missions::isMet(*game, "l"));
    // A target alone does not make these two count; level 1 has neither house nor villager to
    // measure, and a missing one must not pass as unharmed.
    game->level->dontLetInHouse = {3, 1};
    game->level->keepVillagerHealth = {50, 1};
    EXPECT_FALSE(Missions::isMet(*game, "s")) << "no house to defend: not met";
    EXPECT_FALSE(Missions::isMet(*game, "h")) << "no villager: not met";
}

TEST_F(WinTest, ReplayBuildsTheLevelAgainWithAnInterstitial) {
    LayerWinGame* screen = win(battleOf(2, 0, 0, {}));
    screen->retain();  // as a touch still queued for it would hold it
    press(screen, &LayerWinGame::replayBtnCallBack);
    press(screen, &LayerWinGame::replayBtnCallBack);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobInters"), 1u)
        << "one replay however often pressed";
    frames(30);
    LayerGamePlay* battle = runningChild<LayerGamePlay>();
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->getChildByName("LayerMissionInfo"), nullptr) << "level 2 shows its briefing first";
    // A press that reaches the screen after its battle is gone does nothing, and reads nothing of it.
    press(screen, &LayerWinGame::replayBtnCallBack);
    // Gives back the reference taken by retain() once the late press has been tried.
    screen->release();
    EXPECT_EQ(runningChild<LayerGamePlay>(), battle);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobInters"), 1u);

    // win() clears the messages, so this part does not add to the count checked above.
    screen = win(battleOf(1, 0, 0, {}));
    press(screen, &LayerWinGame::replayBtnCallBack);
    frames(30);
    ASSERT_NE(runningChild<LayerGamePlay>(), nullptr);
    EXPECT_EQ(runningChild<LayerGamePlay>()->getChildByName("LayerMissionInfo"), nullptr)
        << "level 1 at once";
}

TEST_F(WinTest, TheMenuOpensTheStoryOfTheHighestLevelOnceThenTheLevelMap) {
    // Stories are looked up by level number; after this first win the highest completed level is
    // 1.
    MyData::getInstance()->story["1"] = "cos/story/story_0.csb";
    press(win(battleOf(1, 0, 0, {})), &LayerWinGame::menuBtnCallBack);
    // The flag is stored on the press itself. It is what sends the second win straight to the
    // level map.
    EXPECT_TRUE(SaveLoadData::loadBool("con_me_no_chu_1", false));
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobInters"), 1u);
    frames(30);
    EXPECT_NE(runningChild<LayerStory>(), nullptr);

    press(win(battleOf(1, 0, 0, {})), &LayerWinGame::menuBtnCallBack);
    frames(30);
    EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
}

TEST_F(WinTest, ShareRendersThePictureIntoTheWritableFolderAndSharesIt) {
    struct Case {
        int stars;
        bool star2, star3;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {0, true, true}};
    for (const Case& c : cases) {
        // saveStarWithLevelMap adds its amount, so the difference to the stored stars is passed:
        // +1, +1, +1 and then 3 back to 0 with -3.
        SaveLoadData::saveStarWithLevelMap("1", c.stars - SaveLoadData::loadStarWithLevelMap("1", 0));
        // Missions already paid bring no new stars, so the number set above is still the one the
        // picture uses.
        for (const char* key : {"a", "d", "g", "j"}) Missions::setRewarded(1, key);
        LayerWinGame* screen = win(battleOf(1, 0, 0, {{1, 1}, {4, 2}}));
        // Removes the picture of the previous case; loading it below then proves that this press
        // wrote a new one.
        std::filesystem::remove(writable + "fb_zombie_image.png");
        press(screen, &LayerWinGame::shareBtnCallBack);
        EXPECT_EQ(screen->shareStars, c.stars);
        eng::Image* picture = new eng::Image();
        ASSERT_TRUE(picture->initWithImageFile(writable + "fb_zombie_image.png"));
        EXPECT_EQ(picture->getWidth(), 1200);
        EXPECT_EQ(picture->getHeight(), 628);
        picture->release();
        // The file is there already, but the share message goes out only in a later frame, so the
        // host is not pointed to a picture before it exists.
        EXPECT_EQ(host::SimulatedHost::countMessages("facebookShare"), 0u)
            << "shared once the file is written";
        frames(2);
        ASSERT_EQ(host::SimulatedHost::countMessages("facebookShare"), 1u);
        EXPECT_EQ(host::SimulatedHost::lastParams("facebookShare").asValueMap().at("imageUrl").asString(),
                  writable + "fb_zombie_image.png");
    }
}

TEST_F(WinTest, TheRewardVideoPaysTheWinsCoinsOnceAndASecondPressOnlyAlerts) {
    for (const char* key : {"a", "d", "g", "j"}) Missions::setRewarded(1, key);
    LayerWinGame* screen = win(battleOf(1, 300, 70, {}));
    // 300 + 70: the coins of the win are already in the balance, and the video pays the same 70 a
    // second time, which makes 440.
    int balance = SaveLoadData::loadTotalCoin(0);
    ASSERT_EQ(balance, 370);
    press(screen, &LayerWinGame::watchAdCallBack);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobReward"), 1u);
    // The host's reply does not come within the press, so frames must run before the reward and
    // the alert can be seen.
    frames(20);
    EXPECT_TRUE(screen->videoRewardTaken);
    EXPECT_EQ(alertText(screen), "You recieved 70 coin");
    reloadFromFile();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 440) << "a watched video is written at once";

    // videoRewardTaken is set by now, so the press ends in the alert and the balance stays at 440.
    press(screen, &LayerWinGame::watchAdCallBack);
    frames(20);
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobReward"), 1u)
        << "the ads service is not asked again";
    EXPECT_EQ(alertText(screen), "You have recieved coin!");
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 440);
    EXPECT_EQ(screen->getChildrenCount(), 2u) << "one alert box is reused";
}

TEST_F(WinTest, AVideoClosedEarlyOrNotReadyPaysNothing) {
    for (const char* key : {"a", "d", "g", "j"}) Missions::setRewarded(1, key);
    LayerWinGame* screen = win(battleOf(1, 0, 0, {}));
    // The video is shown but reported as not watched to its end.
    host::SimulatedHost::answers().videoCompletes = false;
    press(screen, &LayerWinGame::watchAdCallBack);
    frames(20);
    // The flag stays false, so closing a video early does not use up the reward and a later press
    // can still earn it.
    EXPECT_FALSE(screen->videoRewardTaken);
    EXPECT_EQ(alertText(screen), "You haven't recieved coin because closed video soon!");

    // With no video ready the button only shows an alert; the show message must not be sent at
    // all.
    host::SimulatedHost::answers().rewardAdReady = false;
    host::SimulatedHost::clearMessages();
    press(screen, &LayerWinGame::watchAdCallBack);
    frames(20);
    EXPECT_EQ(alertText(screen), "No free coin at this time, try again later");
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobReward"), 0u);

    host::SimulatedHost::answers().rewardAdReady = true;
    host::SimulatedHost::answers().videoCompletes = true;
    press(screen, &LayerWinGame::watchAdCallBack);
    frames(20);
    // Nothing was picked up and the missions were already paid, so the reward is 0, yet the video
    // is shown and answered as usual.
    EXPECT_EQ(alertText(screen), "You recieved 0 coin") << "a win that earned nothing pays 0";
}

}  // namespace
