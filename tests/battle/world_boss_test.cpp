// Bosses: the skill on its cooldown, the summoning and the area skills, strikes lost to a hit, the skill
// not interrupted, knock-back only while hurt, death.
#include <gtest/gtest.h>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "battle/Level.h"
#include "battle/Weapon.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

class BossTest : public WorldFixture {
protected:
    // An active boss of the type at x facing left, idle, 500 hit points.
    Boss* boss(int type, float skillCooldown = 5, int skillValue = 30, float x = 900) {
        Boss* b = keep(Boss::create());
        b->type = type;
        b->hp = b->maxHp = 500;
        b->speed = 1;
        b->damageMin = b->damageMax = 12;
        b->coins = 100;
        b->skillCooldown = skillCooldown;
        b->skillValue = skillValue;
        b->game = game;
        b->level = level;
        b->setActive(true);
        b->setSprite(place(b->fileName(), x, 1, 8));
        b->idle();
        return b;
    }
    // The frames (1-based) in which the boss enters its skill, over n updates.
    static std::vector<int> skillStarts(Boss* b, int n) {
        std::vector<int> starts;
        BossState before = b->state;
        for (int i = 1; i <= n; ++i) {
            b->update();
            if (b->state == BOSS_STATE_SKILL && before != BOSS_STATE_SKILL) starts.push_back(i);
            before = b->state;
        }
        return starts;
    }
    void SetUp() override {
        WorldFixture::SetUp();
        // The controller takes over this reference.
        level = Level::create(1);
        game->level = level;
    }
    Level* level = nullptr;
};

TEST_F(BossTest, SkillAtOnceOnWakingThenEveryCooldown) {
    Boss* b = boss(2, 5);
    const std::vector<int> starts = skillStarts(b, 700);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[0], 1);
    EXPECT_NEAR(starts[1] - starts[0], 300, 1);
    EXPECT_NEAR(starts[2] - starts[1], 300, 1);
    // Between skills it walks at the hero.
    EXPECT_EQ(b->state, BOSS_STATE_WALK);
}

TEST_F(BossTest, AStrikingBossUsesItsSkillOnlyOnceItStopsStriking) {
    Boss* b = boss(2, 5);
    b->skillTimer = 0.05f;
    b->attack();
    ASSERT_EQ(b->state, BOSS_STATE_ATTACK);
    for (int i = 0; i < 10; ++i) b->update();
    EXPECT_EQ(b->state, BOSS_STATE_ATTACK);
    b->walk();
    b->update();
    EXPECT_EQ(b->state, BOSS_STATE_SKILL);
}

TEST_F(BossTest, AreaSkillMakesOneRecordOfExactlyItsValue) {
    Boss* b = boss(2, 5, 30);
    const float clip = readClip(b->timeline, "skill").duration();
    // The skill starts in the first update, which already counts its delay down once.
    int updates = 0;
    while (game->enemyHits.empty() && updates < 120) {
        b->update();
        ++updates;
        EXPECT_EQ(b->state, BOSS_STATE_SKILL);
    }
    EXPECT_EQ(updates, framesOf(clip / 2));
    ASSERT_EQ(game->enemyHits.size(), 1u);
    MBullet* hit = game->enemyHits.at(0);
    EXPECT_FLOAT_EQ(hit->damageMin, 30);
    EXPECT_FLOAT_EQ(hit->damageMax, 30);
    EXPECT_FLOAT_EQ(hit->knockBack, 0);
    const eng::Rect skillBox = b->boundingBoxSkill();
    EXPECT_FLOAT_EQ(hit->area, skillBox.size.width);
    EXPECT_FLOAT_EQ(hit->rect.getMinX(), skillBox.getMinX());
    EXPECT_EQ(hit->direction, 1);
}

TEST_F(BossTest, SummoningBossCallsUpAZombieAtItsStrikeBoxUnlessTheCapIsReached) {
    Boss* b = boss(1, 5, 2);
    b->update();
    ASSERT_EQ(b->state, BOSS_STATE_SKILL);
    int frame = 1;
    while (game->zombies.empty() && frame < 30) {
        b->update();
        ++frame;
    }
    ASSERT_EQ(game->zombies.size(), 1u);
    EXPECT_NEAR(frame, 1 + framesOf(0.1f), 1);
    Enemy* called = game->zombies.at(0);
    EXPECT_EQ(called->type, 2);
    EXPECT_EQ(called->state, ENEMY_STATE_APPEAR);
    EXPECT_TRUE(called->canStrike);
    const eng::Rect strike = b->boundingBoxAttack();
    EXPECT_NEAR(called->node->getPositionX(), street->convertToNodeSpace(eng::Vec2(strike.getMidX(), 0)).x,
                0.01);

    // At the cap nobody comes.
    level->maxZombieAtTime = 1;
    b->skillTimer = 0;
    for (int i = 0; i < 40; ++i) b->update();
    EXPECT_EQ(game->zombies.size(), 1u);
}

// A zombie type the level does not describe calls up nobody, and the boss goes on.
TEST_F(BossTest, SummoningATypeTheLevelLacksCallsUpNobody) {
    ASSERT_EQ(level->getInfoEnemy(48), nullptr);
    Boss* b = boss(1, 5, 48);
    for (int i = 0; i < 60; ++i) b->update();
    EXPECT_TRUE(game->zombies.empty());
    EXPECT_EQ(b->state, BOSS_STATE_WALK);
}

TEST_F(BossTest, AHitLosesThePendingStrikeButNotTheSkill) {
    Boss* b = boss(2, 1000);
    b->skillTimer = 1000;
    b->attack();
    b->update();
    b->underAttack(hit(WEAPON_COLT, 20, -1, 0).get(), b->boundingBox().getMidX(), 0);
    EXPECT_EQ(b->state, BOSS_STATE_HURT);
    EXPECT_LT(b->attackDelay, 0);
    EXPECT_FLOAT_EQ(b->hp, 480);
    for (int i = 0; i < 120; ++i) b->update();
    EXPECT_EQ(game->enemyHits.size(), 0u);

    // During its skill it keeps going; the bar and hit points change; no push.
    b->skillTimer = 0;
    b->update();
    ASSERT_EQ(b->state, BOSS_STATE_SKILL);
    const float x = b->node->getPositionX();
    b->underAttack(hit(WEAPON_KATANA, 30, -1, 6).get(), b->boundingBox().getMidX(), 0);
    EXPECT_EQ(b->state, BOSS_STATE_SKILL);
    EXPECT_FLOAT_EQ(b->hp, 450);
    EXPECT_FLOAT_EQ(b->hpBarTimer, 1);
    b->update();
    EXPECT_FLOAT_EQ(b->node->getPositionX(), x);
}

TEST_F(BossTest, KnockBackWhileHurt) {
    Boss* b = boss(2, 1000);
    b->skillTimer = 1000;
    b->underAttack(hit(WEAPON_MACE, 10, -1, 6).get(), b->boundingBox().getMidX(),
                   b->boundingBox().getMidX() - 50);
    ASSERT_EQ(b->state, BOSS_STATE_HURT);
    std::vector<float> steps;
    for (int i = 0; i < 6; ++i) {
        const float before = b->node->getPositionX();
        b->update();
        steps.push_back(b->node->getPositionX() - before);
    }
    const std::vector<float> expected = {6, 4.5f, 3, 1.5f, 0, 0};
    EXPECT_EQ(steps, expected);
}

TEST_F(BossTest, AKilledBossKeepsItsNodeOnTheStreetOnItsDeathClip) {
    Boss* b = boss(1, 1000);
    eng::Node* node = b->node;
    b->underAttack(hit(WEAPON_BAZOOKA, 900, -1, 0).get(), 0, 0);
    EXPECT_EQ(b->state, BOSS_STATE_DEAD);
    EXPECT_EQ(b->node, nullptr);
    EXPECT_EQ(node->getParent(), street);
    EXPECT_TRUE(node->isVisible());
    const ActorClip dead = readClip(timelineOf(node), "dead");
    frames(eng::TestDriver::framesFor(dead.duration()) + 2);
    EXPECT_EQ(timelineOf(node)->getCurrentFrame(), dead.end);
    EXPECT_EQ(Factory::getInstance()->getStoreSize(b->fileName()), 0u);
}

}  // namespace
}  // namespace worldtest
