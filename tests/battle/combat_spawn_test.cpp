// Zombies brought into the street: the spawner's cadence and cap, a new zombie's lane and facing, and far
// zombies leaving the street without counting as kills.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/CombatFixture.h"

namespace {

using testsupport::CombatFixture;

class CombatSpawnTest : public CombatFixture {};

// Level 4: one spawn area ahead of the hero (intervals 1 to 2 s), a cap of four zombies.
TEST_F(CombatSpawnTest, SpawnerBringsZombiesOnItsScheduleAndStopsAtTheCap) {
    startBattle(4);
    hero()->hp = hero()->maxHp = 1e6f;  // strikes must not end the battle
    ASSERT_EQ(game()->level->maxZombieAtTime, 4);
    std::vector<int> spawnFrames;
    std::size_t alive = game()->zombies.size();
    ASSERT_EQ(alive, 0u);
    for (int frame = 1; frame <= 1200; ++frame) {
        frames(1);
        const std::size_t now = game()->zombies.size();
        ASSERT_LE(now, 4u) << "frame " << frame;
        ASSERT_GE(now, alive) << "a zombie left the street at frame " << frame;
        for (std::size_t i = alive; i < now; ++i) spawnFrames.push_back(frame);
        alive = now;
    }
    ASSERT_EQ(spawnFrames.size(), 4u);
    // The first timer is drawn in [0, 2] s and runs down 0.05 a body run, one run every fourth frame.
    EXPECT_LE(spawnFrames.front(), 41 * 4);
    for (std::size_t i = 1; i < spawnFrames.size(); ++i) {
        const int gap = spawnFrames[i] - spawnFrames[i - 1];
        EXPECT_EQ(gap % 4, 0) << "spawns come on the spawner's body runs";
        EXPECT_GE(gap, 20 * 4) << "restarted at 1 s at least";
        EXPECT_LE(gap, 41 * 4) << "restarted at 2 s at most";
    }
    // At the cap the area's timer keeps restarting; nothing more comes.
    const InfoAreaCreateEnemy* area = game()->level->spawnAreas.at(0);
    EXPECT_GT(area->timer, 0);
    EXPECT_EQ(hud()->killCount, 0);
}

TEST_F(CombatSpawnTest, NewZombieStandsOnALaneAndFacesTheHero) {
    startBattle(4);
    stopSpawner();
    Enemy* ahead = placeZombie(1, heroX() + 400);
    Enemy* behind = placeZombie(1, heroX() - 200);
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(ahead->node->getScaleX(), 1) << "faces left, towards the hero";
    EXPECT_EQ(behind->node->getScaleX(), -1) << "faces right, towards the hero";
    for (Enemy* zombie : {ahead, behind}) {
        const float y = zombie->node->getPositionY();
        const int z = zombie->node->getLocalZOrder();
        const bool upper = y == game()->groundY + 15 && z == 2;
        const bool lower = y == game()->groundY - 25 && z == 6;
        EXPECT_TRUE(upper || lower) << "y " << y << " z " << z;
        EXPECT_EQ(zombie->node->getParent(), game()->mapNode);
        EXPECT_EQ(zombie->hp, 30);
        EXPECT_EQ(zombie->maxHp, 30);
        EXPECT_EQ(zombie->coins, 10);
        EXPECT_TRUE(zombie->canStrike);
    }

    // A runner (speed override) walks at its own speed and never strikes.
    game()->addEnemy(game()->level->getInfoEnemy(2), heroX() + 500, 3);
    Enemy* runner = game()->zombies.back();
    EXPECT_EQ(runner->speed, 3);
    EXPECT_FALSE(runner->canStrike);

    // The cap of four: the fourth comes, a fifth does not; a missing record adds nothing.
    EXPECT_NE(placeZombie(1, heroX() + 600), nullptr);
    EXPECT_EQ(placeZombie(1, heroX() + 700), nullptr);
    game()->addEnemy(nullptr, heroX() + 700, 0);
    EXPECT_EQ(game()->zombies.size(), 4u);
}

// With the level's offset 2000, zombies up to 1.5 x 2000 away stay; farther ones go, uncounted.
TEST_F(CombatSpawnTest, FarZombiesLeaveBeyondOneAndAHalfOffsets) {
    startBattle(4);
    stopSpawner();
    ASSERT_EQ(game()->level->offsetCreateEnemy, 2000);
    struct Case {
        float distance;
        bool stays;
    };
    const Case cases[] = {{3000, true}, {3001, false}, {-3000, true}, {-3001, false}};
    for (const Case& c : cases) {
        Enemy* zombie = placeZombie(1, heroX() + c.distance);
        ASSERT_NE(zombie, nullptr);
        // Place the box's middle exactly at the distance from the hero's box's middle.
        const float off = c.distance - (zombie->boundingBox().getMidX() - hero()->boundingBox().getMidX());
        zombie->node->setPositionX(zombie->node->getPositionX() + off);
        ASSERT_EQ(zombie->boundingBox().getMidX() - hero()->boundingBox().getMidX(), c.distance);
        eng::RefPtr<Enemy> keep(zombie);
        game()->matchRemoveEnemyOutOfScene();
        EXPECT_EQ(game()->zombies.contains(zombie), c.stays) << c.distance;
        if (!c.stays) {
            EXPECT_EQ(zombie->node, nullptr) << "detached from its node";
        }
        game()->zombies.clear();
    }
    EXPECT_EQ(hud()->killCount, 0);
}

// The staggered check removes a far zombie within six frames; a zombie killed in the same frame is left
// for the frame loop to count.
TEST_F(CombatSpawnTest, FarCheckRunsInTheFrameAndSkipsFreshKills) {
    startBattle(4);
    stopSpawner();
    Enemy* far = placeZombie(1, heroX() + 3100);
    ASSERT_NE(far, nullptr);
    frames(6);
    EXPECT_TRUE(game()->zombies.empty());

    // A zombie that lost its node (a kill not yet counted) has an empty box and stays for the count.
    Enemy* killed = placeZombie(1, heroX() + 3100);
    ASSERT_NE(killed, nullptr);
    killed->hp = 0;
    killed->setSprite(nullptr);
    game()->matchRemoveEnemyOutOfScene();
    EXPECT_TRUE(game()->zombies.contains(killed));
    frames(1);
    EXPECT_TRUE(game()->zombies.empty());
    EXPECT_EQ(hud()->killCount, 1);
    EXPECT_EQ(hud()->killsByType[1], 1);
}

// Level 11, the dense street: four areas around the hero fill it to its cap of twenty and no further.
TEST_F(CombatSpawnTest, DenseStreetFillsToTwentyAndNoFurther) {
    startBattle(11);
    hero()->hp = hero()->maxHp = 1e6f;
    ASSERT_EQ(game()->level->maxZombieAtTime, 20);
    std::size_t most = 0;
    int full = -1;
    for (int frame = 1; frame <= 3000; ++frame) {
        frames(1);
        most = std::max(most, game()->zombies.size());
        if (full < 0 && game()->zombies.size() == 20) full = frame;
    }
    EXPECT_GT(full, 0) << "the street never held twenty";
    EXPECT_EQ(most, 20u);
    EXPECT_EQ(hud()->killCount, 0);
}

}  // namespace
