// Hit records: how long a record is tested, and which zombies and bosses it selects, nearest first.
#include <gtest/gtest.h>

#include <vector>

#include "battle/Boss.h"
#include "battle/Enemy.h"
#include "hero_fixture.h"

namespace {

using herotest::HeroFixture;

class HeroHitsTest : public HeroFixture {
protected:
    void TearDown() override {
        zombies.clear();
        bosses.clear();
        HeroFixture::TearDown();
    }
    // A ready zombie whose box's middle is at x (its box is 60 px wide, from y 100).
    Enemy* zombieAt(float x) { return placeAt(Enemy::create(), x, zombies); }
    // A boss of type 1 placed the same way.
    Boss* bossAt(float x, bool active) {
        Boss* boss = placeAt(Boss::create(), x, bosses);
        boss->active = active;
        return boss;
    }
    // A new actor of type 1 on the street with its box's middle at x, held by the list.
    template <class Actor>
    Actor* placeAt(Actor* actor, float x, eng::Vector<Actor*>& list) {
        actor->type = 1;
        eng::Node* node = Factory::getInstance()->getNode(actor->fileName());
        street->addChild(node);
        actor->setSprite(node);
        node->setPosition(0, 100);
        node->setPositionX(x - actor->boundingBox().getMidX());
        list.pushBack(actor);
        actor->release();
        return actor;
    }
    // A record over x 100 ... 400 at the zombies' height.
    static MBullet* shot(int kind, int direction, float area = -1) {
        MBullet* record = MBullet::create();
        record->weaponType = kind;
        record->direction = direction;
        record->rect = eng::Rect(100, 120, 300, 40);
        record->area = area;
        return record;
    }
    eng::Vector<Enemy*> zombies;
    eng::Vector<Boss*> bosses;
};

TEST_F(HeroHitsTest, AGunRecordIsTestedInOneFrameAndAMeleeRecordInUpToSix) {
    // The controller drops a record whose life is 0 or less, else tests it and ages it by a frame.
    for (auto [life, tests] : {std::pair{0.01f, 1}, std::pair{0.09f, 6}}) {
        MBullet* record = MBullet::create();
        record->life = life;
        int tested = 0;
        while (record->life > 0 && tested < 100) {
            ++tested;
            record->update();
        }
        EXPECT_EQ(tested, tests) << life;
        record->release();
    }
}

TEST_F(HeroHitsTest, AColtHitsOnlyTheNearestAndABazookaHitsAllNearestFirst) {
    Enemy* at40 = zombieAt(140);
    Enemy* at25 = zombieAt(125);
    Enemy* at60 = zombieAt(160);
    MBullet* colt = shot(WEAPON_COLT, 2);
    EXPECT_EQ(colt->matchCollisionWithEnemy(zombies), (std::vector<Enemy*>{at25}));
    for (int kind : {WEAPON_BAZOOKA, WEAPON_KATANA, WEAPON_MACE, WEAPON_LASER, WEAPON_FIRE}) {
        MBullet* wide = shot(kind, 2);
        EXPECT_EQ(wide->matchCollisionWithEnemy(zombies), (std::vector<Enemy*>{at25, at40, at60})) << kind;
        wide->release();
    }
    // Facing left the reference edge is the box's right edge (400): the zombie at 160 is nearest.
    MBullet* left = shot(WEAPON_AK, 1);
    EXPECT_EQ(left->matchCollisionWithEnemy(zombies), (std::vector<Enemy*>{at60}));
    // Another direction value keeps the first candidate.
    MBullet* odd = shot(WEAPON_AK, 0);
    EXPECT_EQ(odd->matchCollisionWithEnemy(zombies), (std::vector<Enemy*>{at40}));
    // Equal distances keep the earlier zombie.
    Enemy* twin = zombieAt(125);
    EXPECT_EQ(colt->matchCollisionWithEnemy(zombies).front(), at25);
    (void)twin;
    colt->release();
    left->release();
    odd->release();
}

TEST_F(HeroHitsTest, AShotgunSplashAddsZombiesWhoseLeftEdgesLieWithinItOnce) {
    // Boxes are 60 wide: middles 130, 190, 250, 330 give left edges 100, 160, 220, 300.
    Enemy* nearest = zombieAt(130);
    Enemy* inside = zombieAt(190);
    Enemy* edge = zombieAt(230);  // left edge 200: exactly the splash width away
    Enemy* beyond = zombieAt(330);
    MBullet* record = shot(WEAPON_SHOTGUN, 2, 100);
    std::vector<Enemy*> hit = record->matchCollisionWithEnemy(zombies);
    EXPECT_EQ(hit, (std::vector<Enemy*>{nearest, inside, edge}));
    (void)beyond;
    record->area = 0;
    EXPECT_EQ(record->matchCollisionWithEnemy(zombies), (std::vector<Enemy*>{nearest}));
    // The list the caller keeps is cleared and filled the same way.
    std::vector<Enemy*> kept{beyond, beyond};
    record->area = 100;
    record->matchCollisionWithEnemy(zombies, kept);
    EXPECT_EQ(kept, hit);
    record->release();
}

TEST_F(HeroHitsTest, ZombiesNotReadyOutOfTheBoxAndInactiveBossesAreNeverSelected) {
    Enemy* appearing = zombieAt(150);
    appearing->state = ENEMY_STATE_APPEAR;
    Enemy* dead = zombieAt(160);
    dead->state = ENEMY_STATE_DEAD;
    Enemy* detached = zombieAt(170);
    detached->setSprite(nullptr);
    zombieAt(900);  // outside the box
    MBullet* record = shot(WEAPON_BAZOOKA, 2);
    EXPECT_TRUE(record->matchCollisionWithEnemy(zombies).empty());
    Enemy* ready = zombieAt(300);
    EXPECT_EQ(record->matchCollisionWithEnemy(zombies), (std::vector<Enemy*>{ready}));

    bossAt(200, false);
    EXPECT_TRUE(record->matchCollisionWithBoss(bosses).empty());
    Boss* met = bossAt(260, true);
    EXPECT_EQ(record->matchCollisionWithBoss(bosses), (std::vector<Boss*>{met}));
    record->release();
}

}  // namespace
