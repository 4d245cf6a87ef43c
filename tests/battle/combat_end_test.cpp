// The end of a battle: zombies that reach an idle hero strike him until he dies and the game-over screen
// opens one second later; the win is decided once; the arrow shows the way once the goals are met.
#include <algorithm>

#include "battle/Hud.h"
#include "battle/LayerGameOver.h"
#include "battle/LayerWinGame.h"
#include "battle/Villager.h"
#include "core/VisibleRect.h"
#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

class CombatEndTest : public CombatFixture {
protected:
    static bool sceneHas(const char* name) {
        eng::Scene* scene = runningScene();
        return scene && scene->getChildByName(name) != nullptr;
    }
};

TEST_F(CombatEndTest, IdleHeroIsStruckToDeathAndTheGameOverOpensOneSecondLater) {
    startBattle(4);
    // The spawner and the zombies do all the work: nobody touches the screen.
    const float fullHp = hero()->hp;
    ASSERT_GT(fullHp, 0);
    int deathFrame = -1;
    float lowest = fullHp;
    for (int n = 1; n <= 6000 && deathFrame < 0; ++n) {
        frames(1);
        lowest = std::min(lowest, hero()->hp);
        if (hero()->hp <= 0) deathFrame = n;
    }
    ASSERT_GT(deathFrame, 0) << "the zombies never killed the hero";
    EXPECT_TRUE(game()->ended);
    EXPECT_TRUE(hud()->ended);
    EXPECT_FALSE(sceneHas("LayerGameOver"));
    int opened = -1;
    for (int n = 1; n <= 120 && opened < 0; ++n) {
        frames(1);
        if (sceneHas("LayerGameOver")) opened = n;
    }
    EXPECT_GE(opened, 59);
    EXPECT_LE(opened, 61);
    EXPECT_FALSE(sceneHas("LayerWinGame"));
}

TEST_F(CombatEndTest, WinIsDecidedOnceAndOpensAfterItsDelay) {
    startBattle(4);
    stopSpawner();
    Enemy* zombie = placeZombie(1, heroX() + 300, true);
    ASSERT_NE(zombie, nullptr);
    frames(30);
    game()->showWinGame(0.5f);
    EXPECT_TRUE(game()->ended);
    EXPECT_TRUE(hud()->ended);
    EXPECT_EQ(hero()->attackState, PLAYER_ATTACK_NONE);
    game()->showWinGame(5.0f);  // changes nothing
    const float x = zombie->node->getPositionX();
    int opened = -1;
    for (int n = 1; n <= 60 && opened < 0; ++n) {
        frames(1);
        if (sceneHas("LayerWinGame")) opened = n;
    }
    EXPECT_GE(opened, 29);
    EXPECT_LE(opened, 31);
    EXPECT_EQ(zombie->node->getPositionX(), x) << "a decided battle freezes the zombies";
    frames(120);
    EXPECT_EQ(countNamed(runningScene(), "LayerWinGame"), 1);
}

// Level 4 asks for six kills: the arrow comes with the sixth, points right along the street, and the hero
// walking to within a quarter screen of the street's end wins 2.5 s after he starts walking off.
TEST_F(CombatEndTest, GoalsMetShowTheArrowAndTheWalkOffWins) {
    startBattle(4);
    stopSpawner();
    hero()->hp = hero()->maxHp = 1e6f;
    ASSERT_EQ(game()->level->killZombie, 6);
    hud()->plusEnemy(5);
    frames(2);
    EXPECT_EQ(game()->winArrow, nullptr);
    hud()->plusEnemy(1);
    frames(1);
    ASSERT_NE(game()->winArrow, nullptr);
    frames(1);
    EXPECT_EQ(game()->winArrow->getPosition(), VisibleRect::right());
    EXPECT_EQ(game()->winArrow->getRotation(), 0);
    EXPECT_EQ(game()->winArrow->getLocalZOrder(), game()->mapNode->getLocalZOrder() + 1);

    // Walk the hero near the end of the street.
    const float finish = game()->mapNode->getContentSize().width - VisibleRect::getVisibleWidth() * 0.25f;
    hero()->node->setPositionX(finish + 1);
    frames(1);
    EXPECT_TRUE(hero()->finished);
    EXPECT_TRUE(game()->ended);
    int opened = -1;
    for (int n = 1; n <= 200 && opened < 0; ++n) {
        frames(1);
        if (sceneHas("LayerWinGame")) opened = n;
    }
    EXPECT_GE(opened, 148);
    EXPECT_LE(opened, 151);
}

// A loss in the same frame as the goals wins over them; a loss after a win only idles the zombies.
TEST_F(CombatEndTest, LossComesBeforeTheGoalsAndNotAfterAWin) {
    startBattle(4);
    stopSpawner();
    hud()->plusEnemy(6);
    hero()->hp = 0;
    game()->matchEndGame();
    EXPECT_TRUE(game()->ended);
    EXPECT_EQ(game()->winArrow, nullptr);
    frames(61);
    EXPECT_TRUE(sceneHas("LayerGameOver"));
    EXPECT_FALSE(sceneHas("LayerWinGame"));
}

TEST_F(CombatEndTest, LossAfterAWinOpensNoGameOver) {
    startBattle(4);
    stopSpawner();
    game()->showWinGame(0.5f);
    hero()->hp = 0;
    game()->matchEndGame();
    frames(90);
    EXPECT_TRUE(sceneHas("LayerWinGame"));
    EXPECT_FALSE(sceneHas("LayerGameOver"));
}

// An escort: the goals wait for the villager to be safe; her death loses the battle at any time.
TEST_F(CombatEndTest, EscortWaitsForTheVillagerAndHerDeathLoses) {
    startBattle(4, [](Level* level) {
        addVillager(level, 500);
        level->killZombie = -1;
    });
    stopSpawner();
    hero()->hp = hero()->maxHp = 1e6f;
    ASSERT_NE(game()->villager, nullptr);
    frames(3);
    EXPECT_EQ(game()->winArrow, nullptr) << "she is not safe yet";
    game()->villager->safe = true;
    frames(2);
    EXPECT_NE(game()->winArrow, nullptr);
    game()->villager->hp = 0;
    frames(1);
    EXPECT_TRUE(game()->ended);
    frames(61);
    EXPECT_TRUE(sceneHas("LayerGameOver"));
}

// A stay-alive goal: the arrow comes when the countdown has run out.
TEST_F(CombatEndTest, StayAliveGoalShowsTheArrowWhenTheClockRunsOut) {
    startBattle(4, [](Level* level) {
        level->killZombie = -1;
        level->liveInSecond = 1;
    });
    stopSpawner();
    hero()->hp = hero()->maxHp = 1e6f;
    const float left = hud()->stayAliveLeft;  // the clock has run since play started
    ASSERT_GT(left, 0);
    int arrow = -1;
    for (int n = 1; n <= 120 && arrow < 0; ++n) {
        frames(1);
        if (game()->winArrow) arrow = n;
    }
    EXPECT_LE(hud()->stayAliveLeft, 0);
    EXPECT_NEAR(arrow, left * 60, 5) << "1/15 s every fourth frame";
}

}  // namespace
