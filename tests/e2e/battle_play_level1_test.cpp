// Sample level 1 played through headless by the scripted player: from the start of the battle to the win
// screen's count-up, every saved key read back from the save file and the messages to the host; the same
// level lost; and the win as a golden run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/Hud.h"
#include "battle/LayerGameOver.h"
#include "battle/LayerGamePlay.h"
#include "battle/LayerWinGame.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Missions.h"
#include "battle/Player.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "e2e/golden_run.h"
#include "engine/ui/Text.h"
#include "players/AutoPlayer.h"
#include "support/GameFixture.h"

namespace {

// About four minutes of play at most.
const int kFrameLimit = 60 * 240;

// Builds a battle in the order the tests rely on: create the layer, give it a level, make it the
// running scene, then start. Tests that later leave the battle use the returned pointer only to
// compare addresses.
LayerGamePlay* startLevel(int id) {
    LayerGamePlay* battle = LayerGamePlay::create();
    battle->newGame(Level::create(id), false);
    battle->replaceScene();
    battle->start();
    return battle;
}

// The "eventName" of every "logEvent" message so far.
std::vector<std::string> loggedEvents() {
    // Names keep the order of sending and repeats stay in. A logEvent message without an eventName
    // makes at() throw and fails the test.
    std::vector<std::string> names;
    for (const auto& m : host::SimulatedHost::messages()) {
        if (m.name == "logEvent") names.push_back(m.params.asValueMap().at("eventName").asString());
    }
    return names;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class PlayLevel1Test : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        bootGame();
        // Messages sent while booting are dropped, so the counts below cover the battle and what
        // follows it.
        host::SimulatedHost::clearMessages();
    }
    // Plays until the win or game-over screen opens; the frames played, or -1.
    int playOut(AutoPlayer& player) {
        // Each frame runs before the player acts, so the player reacts to the state just computed.
        // Counting from 1 keeps a decided battle above 0, which is what callers check.
        for (int n = 1; n <= kFrameLimit; ++n) {
            frames(1);
            player.step();
            if (player.isDone()) return n;
        }
        return -1;
    }
    // Drops both the XML instance and the loaded save data before loading again, so later checks
    // see what reached the disk and not values still held in memory.
    void reloadFromFile() {
        SaveXml::destroyInstance();
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
    }
};

TEST_F(PlayLevel1Test, PlayedToAWinEveryResultIsInTheSaveFile) {
    LayerGamePlay* battle = startLevel(1);
    MainGame* game = battle->game;
    AutoPlayer player;
    ASSERT_GT(playOut(player), 0) << "the battle was not decided";
    ASSERT_EQ(player.result(), AutoPlayer::Result::Won);
    // The result is null both when the screen is missing and when a node of that name has another
    // type.
    auto* screen = dynamic_cast<LayerWinGame*>(runningScene()->getChildByName("LayerWinGame"));
    ASSERT_NE(screen, nullptr);

    // The count-up: 3.5 s, then 80 frames.
    frames(210 + 82);
    Hud* hud = game->hud;
    // Once the count-up is over, the shown numbers must have reached the exact totals.
    EXPECT_EQ(screen->coinText->getString(), std::to_string(screen->earnedCoins));
    EXPECT_EQ(screen->scoreText->getString(), std::to_string(screen->score));

    // What the battle left, as the win screen found it.
    int rewards = 0, stars = 0;
    std::vector<std::string> paid;
    for (const char* key : {"a", "s", "d", "f", "g", "h", "j", "k", "l"}) {
        const MissionGoal* goal = Missions::goal(*game->level, key);
        // Mission a counts as present without a look at its goal; the others need a goal with a
        // target above 0. That check also guards the goal->reward read below, since a missing goal
        // never gets that far.
        bool exists = std::string(key) == "a" || (goal && goal->target > 0);
        if (!exists || !Missions::isMet(*game, key)) continue;
        rewards += std::string(key) == "a" ? game->level->mainReward : goal->reward;
        // Each met mission is worth one star, whatever its reward.
        ++stars;
        paid.push_back(key);
    }
    // at() throws for a type that was never killed, so the count is checked first.
    const int k1 = hud->killsByType.count(1) ? hud->killsByType.at(1) : 0;
    const int k2 = hud->killsByType.count(2) ? hud->killsByType.at(2) : 0;
    // Copied now, as the values to hold against the save file once the stores are reloaded.
    const int coins = hud->coins, bullets = hud->bullets, kills = hud->killCount;
    ASSERT_GE(kills, 8) << "the level's kill goal";
    EXPECT_EQ(screen->newStars, stars);
    EXPECT_EQ(screen->earnedCoins, coins + rewards);
    // Each kill of type 1 gives 50 points and each of type 2 gives 110: six and two would make 300
    // + 220 = 520.
    EXPECT_EQ(screen->score, 50 * k1 + 110 * k2);

    reloadFromFile();
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), coins + rewards);
    for (const char* key : {"a", "s", "d", "f", "g", "h", "j", "k", "l"}) {
        // Compares in both directions: a met mission must be stored as paid, and an unmet one must
        // not be.
        EXPECT_EQ(SaveLoadData::isReward("1", key, false), contains(paid, key)) << key;
    }
    EXPECT_EQ(SaveLoadData::loadStarWithLevelMap("1", 0), stars);
    EXPECT_EQ(SaveLoadData::loadTotalStar(0), stars);
    EXPECT_EQ(SaveLoadData::loadInteger(LayerWinGame::bestScoreKey(1), 0), 50 * k1 + 110 * k2);
    // With a single level played, the total score equals that level's best score.
    EXPECT_EQ(SaveLoadData::loadTotalScore(0), 50 * k1 + 110 * k2);
    EXPECT_EQ(SaveLoadData::loadTotalLevelComplete(0), 1);
    EXPECT_EQ(SaveLoadData::loadcurrentLevel(0), 2);
    EXPECT_EQ(SaveLoadData::loadTotalEnemyKilled(0), kills);
    // Saved bullets never drop below 200: 150 left are stored as 200, while 260 stay 260.
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), std::max(200, bullets));
    EXPECT_EQ(SaveLoadData::loadTodayTask(0), k1) << "task_1 counts zombies of type 1";
    EXPECT_TRUE(SaveLoadData::canBuyWeapon("ak", false)) << "level 1 offers the AK";
    EXPECT_TRUE(SaveLoadData::isMapUnlock("1", false));
    EXPECT_EQ(SaveLoadData::loadTotalPlayerDead(0), 0);

    std::vector<std::string> events = loggedEvents();
    EXPECT_TRUE(contains(events, "Mission Start"));
    EXPECT_TRUE(contains(events, "Mission Complete"));
    EXPECT_EQ(host::SimulatedHost::countMessages("submitScore"), 1u);
    EXPECT_EQ(host::SimulatedHost::lastParams("submitScore").asValueMap().at("score").asInt(),
              50 * k1 + 110 * k2);

    // The reward video, by touch: the win's coins once more.
    ASSERT_TRUE(driver.tap("LayerWinGame/csbNode/Board/btn_watch"));
    frames(20);
    EXPECT_TRUE(screen->videoRewardTaken);
    // earnedCoins already includes the mission rewards, so the video doubles the whole win: 100
    // coins and 50 in rewards give 150, then 300.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), coins + rewards + screen->earnedCoins);

    ASSERT_TRUE(driver.tap("LayerWinGame/csbNode/Board/replayBtn"));
    EXPECT_EQ(host::SimulatedHost::countMessages("showAdmobInters"), 1u);
    frames(30);
    ASSERT_NE(runningChild<LayerGamePlay>(), nullptr);
    // A replay has to build a new battle layer, not show the old one again.
    EXPECT_NE(runningChild<LayerGamePlay>(), battle);
}

TEST_F(PlayLevel1Test, LostTheDeathCoinsBulletsAndKillsAreSaved) {
    LayerGamePlay* battle = startLevel(1);
    MainGame* game = battle->game;
    AutoPlayer player;
    player.fightRange = 0;  // never fires: the zombies or the people's clock win
    ASSERT_GT(playOut(player), 0);
    ASSERT_EQ(player.result(), AutoPlayer::Result::Lost);
    ASSERT_NE(runningScene()->getChildByName("LayerGameOver"), nullptr);
    // Read while the game-over screen is open, before anything replaces the battle.
    const int coins = game->hud->coins, bullets = game->hud->bullets, kills = game->hud->killCount;
    reloadFromFile();
    EXPECT_EQ(SaveLoadData::loadTotalPlayerDead(0), 1);
    // A loss keeps the coins gathered in the battle but adds no mission reward.
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), coins);
    // The floor of 200 bullets holds after a loss too.
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), std::max(200, bullets));
    EXPECT_EQ(SaveLoadData::loadTotalEnemyKilled(0), kills);
    EXPECT_FALSE(SaveLoadData::isReward("1", "a", false));
    EXPECT_TRUE(contains(loggedEvents(), "Mission Fail"));
}

TEST_F(PlayLevel1Test, PausedByTouchRestartedAndQuitToTheLevelMap) {
    LayerGamePlay* battle = startLevel(1);
    AutoPlayer player;
    // 400 frames are a little under 7 seconds at 60 frames a second, enough for a battle in
    // progress but cut off long before the frame limit.
    for (int n = 0; n < 400; ++n) {
        frames(1);
        player.step();
    }
    // The scripted player lets go of its input first, so that nothing it still holds mixes with
    // the taps that follow.
    player.releaseAll();
    frames(2);
    ASSERT_TRUE(driver.tap("LayerGamePlay/Hud/hud/Board/pauseBtn"));
    ASSERT_NE(runningScene()->getChildByName("LayerPause"), nullptr);
    EXPECT_TRUE(battle->game->isHeld());
    frames(25);  // the board slides in
    ASSERT_TRUE(driver.tap("LayerPause/layer_pause/Board/replayBtn"));
    frames(25);
    // Answering no closes the question alone: the pause screen stays open, and its replay button
    // is tapped again below.
    ASSERT_TRUE(driver.tap("LayerQuestion/layer_alert/Board/noBtn"));
    frames(25);
    EXPECT_EQ(runningScene()->getChildByName("LayerQuestion"), nullptr);
    ASSERT_TRUE(driver.tap("LayerPause/layer_pause/Board/replayBtn"));
    frames(25);
    ASSERT_TRUE(driver.tap("LayerQuestion/layer_alert/Board/yesBtn"));
    frames(60);
    // Looked up again because the restart replaces the scene; the old pointer no longer stands for
    // the running battle.
    LayerGamePlay* again = runningChild<LayerGamePlay>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, battle) << "the level starts again";

    frames(30);
    ASSERT_TRUE(driver.tap("LayerGamePlay/Hud/hud/Board/pauseBtn"));
    frames(25);
    // Leaving for the menu asks the same question as a restart, but yes now leads to the level
    // map.
    ASSERT_TRUE(driver.tap("LayerPause/layer_pause/Board/menuBtn"));
    frames(25);
    ASSERT_TRUE(driver.tap("LayerQuestion/layer_alert/Board/yesBtn"));
    frames(60);
    EXPECT_NE(runningScene()->getChildByName("LayerSelectLevel"), nullptr);
}

class GoldenBattle : public golden::GoldenRun {};

// The same seed, clock and scripted player give the same battle, frame for frame.
TEST_F(GoldenBattle, Level1PlayedToAWin) {
    // The whole run, boot included, sits in the lambda, so that expectGolden controls it from the
    // first frame.
    expectGolden("battle_level1_win", [this] {
        bootGame();
        startLevel(1);
        AutoPlayer player;
        // Keeps the order of playOut(), frame first and then the player. Reaching the limit is not
        // asserted here; an undecided battle would have to show as a difference from the
        // recording.
        for (int n = 0; n < kFrameLimit && !player.isDone(); ++n) {
            frames(1);
            player.step();
        }
        // 300 more frames outlast the win screen's count-up of 210 + 80 frames, so the run also
        // covers its final numbers.
        frames(300);
    });
}

}  // namespace
